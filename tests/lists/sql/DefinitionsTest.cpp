/*
 * Checks the text rules behind the lists: how a button bar string is split into entries, how the
 * French confirmation question is worded, and which definition a list type and mode produce. None
 * of it opens a window or a database; each test passes strings and flags and compares the result.
 * The bar strings found in the definitions use the same notation that the first tests split.
 */
#include "QtPrinters.h"
#include "lists/sql/ButtonBar.h"
#include "lists/sql/DeleteQuestion.h"
#include "lists/sql/ListDefinition.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

TEST(DefinitionsButtonBarTest, ReadsButtonsCheckBoxesAndGaps)
{
    // Semicolons separate the entries, and an empty one is a gap. A button reads index, caption,
    // key label, key code and a last part in which a resource may follow a colon.
    const QList<BarEntry> e = splitButtons(QStringLiteral("0,&Fermer,Ech,27,2;;25,&Trop,F3,114,0:Pic;3,Coche,1,0;13,F&amille,F4,115,0:2000,1"));
    ASSERT_EQ(e.size(), 5);
    EXPECT_EQ(e[0].kind, BarEntry::Button);
    EXPECT_EQ(e[0].caption, QStringLiteral("&Fermer"));
    EXPECT_EQ(e[0].keyCode, 27);
    EXPECT_EQ(e[1].kind, BarEntry::Gap);
    // The index written as 25 comes back as 20.
    EXPECT_EQ(e[2].index, 20);
    EXPECT_EQ(e[2].resource, QStringLiteral("Pic"));
    EXPECT_EQ(e[3].kind, BarEntry::CheckBox);
    // In a check box entry the third value is a lone 1, and it is kept in the key label.
    EXPECT_EQ(e[3].keyLabel, QStringLiteral("1"));
    EXPECT_EQ(e[4].resource, QStringLiteral("2000"));
    // The ,1 after the resource sets this flag and is not part of the resource, which stays 2000.
    EXPECT_TRUE(e[4].modifies);
}

TEST(DefinitionsButtonBarTest, ClosingOnlyBars)
{
    EXPECT_TRUE(isCloseOnlyBar(splitButtons(QStringLiteral("0,&Fermer,Ech,27,2"))));
    // A validate button beside the close button still counts as close only, whatever their
    // indexes; a print button or a check box does not.
    EXPECT_TRUE(isCloseOnlyBar(splitButtons(QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1"))));
    EXPECT_FALSE(isCloseOnlyBar(splitButtons(QStringLiteral("0,&Fermer,Ech,27,2;1,&Imprimer,F3,114,3"))));
    EXPECT_FALSE(isCloseOnlyBar(splitButtons(QStringLiteral("0,&Fermer,Ech,27,2;3,Coche,1,0"))));
}

// One wording case. With selected at 0 the question is about the current record, unless all is
// set, which makes it about the whole list.
struct QuestionCase {
    const char* action;
    const char* noun;
    bool feminine;
    int selected;
    bool all;
    const char* text;
};

class DefinitionsQuestionsTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(DefinitionsQuestionsTest, AgreeInNumberAndGender)
{
    const QuestionCase c = GetParam();
    // The literal true says that the list has rows; the test on the empty list passes false there.
    const DeleteQuestion q = makeDeleteQuestion(QString::fromUtf8(c.action), QString::fromUtf8(c.noun), c.feminine, c.selected, true, c.all);
    EXPECT_TRUE(q.possible);
    EXPECT_EQ(q.texte, QString::fromUtf8(c.text));
}

// The cases cover one, several, current and all, in both genders. They also pin the elision before
// a vowel (l'article, l'état), capitals lowered inside the sentence, and the plurals: journal
// gives journaux, bureau gives bureaux, prix does not change, and both words of fiche client take
// an s.
INSTANTIATE_TEST_SUITE_P(
    French, DefinitionsQuestionsTest,
    ::testing::Values(
        QuestionCase{"suppression", "article", false, 3, false, "?#Confirmez-vous la suppression@des 3 articles sélectionnés ?"},
        QuestionCase{"suppression", "article", false, 1, false, "?#Confirmez-vous la suppression@de l'article sélectionné ?"},
        QuestionCase{"suppression", "client", false, 0, false, "?#Confirmez-vous la suppression@du client courant ?"},
        QuestionCase{"suppression", "lettre", true, 0, false, "?#Confirmez-vous la suppression@de la lettre courante ?"},
        QuestionCase{"Suppression", "Lettre", true, 2, false, "?#Confirmez-vous la suppression@des 2 lettres sélectionnées ?"},
        QuestionCase{"suppression", "journal", false, 2, false, "?#Confirmez-vous la suppression@des 2 journaux sélectionnés ?"},
        QuestionCase{"suppression", "prix", false, 2, false, "?#Confirmez-vous la suppression@des 2 prix sélectionnés ?"},
        QuestionCase{"suppression", "bureau", false, 4, false, "?#Confirmez-vous la suppression@des 4 bureaux sélectionnés ?"},
        QuestionCase{"suppression", "état", false, 1, false, "?#Confirmez-vous la suppression@de l'état sélectionné ?"},
        QuestionCase{"impression", "fiche client", true, 0, true,
                     "?#Confirmez-vous la impression@de toutes les fiches clients de la liste ?"}));

TEST(DefinitionsQuestionsTest, EmptyListRefusesAndAddedTextFollows)
{
    // With no rows the question becomes a refusal: it starts with ! instead of ?, and the action
    // opens the sentence with a capital.
    DeleteQuestion q = makeDeleteQuestion(QStringLiteral("suppression"), QStringLiteral("devis"), false, 0, false);
    EXPECT_FALSE(q.possible);
    EXPECT_EQ(q.texte, QStringLiteral("!#Suppression impossible : la liste est vide..."));
    EXPECT_EQ(q.titre, QStringLiteral("Suppression"));
    q = makeDeleteQuestion(QStringLiteral("suppression"), QStringLiteral("devis"), false, 1, true, false, QStringLiteral("Attention."));
    // The added text follows the question after two carriage returns.
    EXPECT_EQ(q.texte, QStringLiteral("?#Confirmez-vous la suppression@du devis sélectionné ?\r\rAttention."));
}

TEST(DefinitionsListDefinitionsTest, ModesAndFamilyRule)
{
    // The type is given in lower case here and in capitals below, and both find the same list.
    DefListe d = listDefinition(QStringLiteral("elemart"), QStringLiteral("Recherche"));
    EXPECT_EQ(d.boutons, QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1;;13,F&amille,F4,115,0:2000;;10,Fourniture,0;11,M.O.,0;12,Matériels,0"));
    EXPECT_FALSE(d.boutonsHoriz);
    EXPECT_EQ(d.table, QStringLiteral("ElementArt"));
    EXPECT_EQ(d.helpContext, 585);
    // The last argument drops the three check boxes 10, 11 and 12, while the family button stays.
    d = listDefinition(QStringLiteral("ELEMART"), QStringLiteral("Recherche"), false, true);
    EXPECT_EQ(d.boutons, QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1;;13,F&amille,F4,115,0:2000"));
    d = listDefinition(QStringLiteral("LETTYP"), QStringLiteral("Complet"));
    EXPECT_EQ(d.boutons, QStringLiteral("0,&Fermer,Ech,27,2;;1,&Créer,Ins,45,13;2,&Modifier,Ent,13,14;3,&Suppr.,Sup,46,15;5,C&opier,F5,116,16"));
    EXPECT_TRUE(d.multiSelect);
    d = listDefinition(QStringLiteral("SUIVI"), QStringLiteral("Complet"));
    // In the same mode this list stops at the delete button, without the copy button that LETTYP
    // has.
    EXPECT_TRUE(d.boutons.endsWith(QStringLiteral("3,&Suppr.,Sup,46,15")));
    // A bar string passed in place of a mode name is used as it stands, and the rest of the
    // definition still comes from the type.
    d = listDefinition(QStringLiteral("CLIENT"), QStringLiteral("0,&Fermer,Ech,27,2"));
    EXPECT_EQ(d.boutons, QStringLiteral("0,&Fermer,Ech,27,2"));
    EXPECT_TRUE(d.multiSelect);
    EXPECT_TRUE(d.boutonsHoriz);
    d = listDefinition(QStringLiteral("FAMART"), QStringLiteral("FAMART"), true);
    // With the third argument true, Enter (13) moves to the Appliquer button and Valider answers
    // to F2 instead.
    EXPECT_EQ(d.boutons, QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,F2,113,1;3,&Appliquer,Ent,13,1"));
    d = listDefinition(QStringLiteral("DEVIS"), QString());
    EXPECT_TRUE(d.boutons.startsWith(QStringLiteral("0,&Fermer,Ech,27,2;;2,&Modifier")));
    EXPECT_EQ(d.helpContext, 699);
    EXPECT_TRUE(d.gestionTotaux);
    d = listDefinition(QStringLiteral("ELEMARTDF"), QStringLiteral("Info"));
    EXPECT_EQ(d.largBouton, 77);
    EXPECT_TRUE(d.reuseWithoutAsking);
    EXPECT_TRUE(d.boutons.endsWith(QStringLiteral(";;9,&Permanente,0")));
    d = listDefinition(QStringLiteral("INCONNU"), QStringLiteral("Info"));
    // An unknown type still returns a definition; its empty table name is what tells the caller
    // that nothing was found.
    EXPECT_TRUE(d.table.isEmpty());
}

} // namespace
