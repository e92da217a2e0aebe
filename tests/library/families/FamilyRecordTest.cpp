/*
 * Covers what a family record does to its table, namely checking a typed code, saving, and
 * deleting a whole branch, then the drill-down list used to choose a family. Codes carry their own
 * hierarchy: a family belongs to another when its code begins with the other's, final dot
 * included. Several tests therefore use codes with wildcard or quote characters, which must be
 * matched literally when they end up in a condition.
 */
#include "library/families/FamilyDrillDown.h"
#include "library/families/FicheFamille.h"

#include "platform/dao/WriteFault.h"

#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

namespace {

class FamilyRecordTest : public SchemaCompanyTest {
protected:
    FamilyRecordTest() : SchemaCompanyTest({"FamilleArticle", "ElementArt"}) {}
    // The level is the number of dots, so codes must be given with their final dot: "01.02." is
    // stored at level 2.
    void family(const QString& code, const QString& libelle = QStringLiteral("Famille"))
    {
        add("FamilleArticle", {{"Code", code}, {"Niveau", code.count(QLatin1Char('.'))}, {"Libelle", libelle}});
    }
    QStringList codes()
    {
        QStringList found;
        auto rs = base->OpenRecordset("SELECT Code FROM FamilleArticle ORDER BY Code", dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            found << rs->Fields("Code").Value().toString();
        return found;
    }
};

// The answer carries the normalised code and a message, which is empty when the code is accepted.
// The code comes back normalised even when the parent is missing.
TEST_F(FamilyRecordTest, TypedCodeIsNormalisedAndNeedsItsParent)
{
    auto familles = table("FamilleArticle");
    CodeFamilleSaisi saisi = ControleCodeFamille(familles.get(), "01 02");
    EXPECT_EQ(saisi.code, "01.02.");
    EXPECT_EQ(saisi.message, "!#Pour créer cette famille, vous devez d'abord@définir la famille de niveau "
                             "supérieur : '01.'.");
    family("01.");
    EXPECT_TRUE(ControleCodeFamille(familles.get(), "01 02").message.isEmpty());

    // 16 letters are refused and 15 accepted, because the final dot brings the latter to 16.
    // Neither has a parent to look for, being of the first level.
    EXPECT_EQ(ControleCodeFamille(familles.get(), "ABCDEFGHIJKLMNOP").message,
              "!#Le code famille ne doit pas dépasser 15 caractères.");
    saisi = ControleCodeFamille(familles.get(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(saisi.code, "ABCDEFGHIJKLMNO.");
    EXPECT_TRUE(saisi.message.isEmpty());
}

TEST_F(FamilyRecordTest, ReplacingEditsTheExistingRow)
{
    family("01.", "Maçonnerie");
    auto familles = table("FamilleArticle");
    // 0 reports success, both for the edit of an existing row and for the addition of a new one;
    // the list of codes shows that "01." was not doubled.
    EXPECT_EQ(EnregistreFamille(familles.get(), "01.", "Gros oeuvre", "note"), 0);
    EXPECT_EQ(EnregistreFamille(familles.get(), "01.02.", "Briques", ""), 0);
    EXPECT_EQ(codes(), (QStringList{"01.", "01.02."}));
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = '01.'").toString(), "Gros oeuvre");
    EXPECT_EQ(value("SELECT Niveau FROM FamilleArticle WHERE Code = '01.02.'").toInt(), 2);
}

// The branch is recognised by its prefix with the dot, so deleting "01." takes "01.02." and
// "01.02.A." but spares "010.". The returned value is the number of families deleted.
TEST_F(FamilyRecordTest, DeletionTakesSubFamiliesOnlyAndLiterally)
{
    for (const char* code : {"01.", "01.02.", "01.02.A.", "010.", "02.", "0*.", "0*.1.", "0\".", "0\".1."})
        family(code);
    add("ElementArt", {{"Code", "BRIQUE"}, {"Famille", "01.02."}});
    EXPECT_EQ(SupprimeFamilleEtSousFamilles(*base, "FamilleArticle", "01."), 3);
    EXPECT_EQ(codes(), (QStringList{"0\".", "0\".1.", "0*.", "0*.1.", "010.", "02."}));
    EXPECT_EQ(value("SELECT Famille FROM ElementArt").toString(), "01.02.") << "articles keep their family";

    // Taken as a wildcard, the star would also match "010." and "02.", which have to survive. The
    // quote must likewise not end the text of the condition.
    EXPECT_EQ(SupprimeFamilleEtSousFamilles(*base, "FamilleArticle", "0*."), 2);
    EXPECT_EQ(SupprimeFamilleEtSousFamilles(*base, "FamilleArticle", "0\"."), 2);
    EXPECT_EQ(codes(), (QStringList{"010.", "02."}));
}

// The deletion is all or nothing: when one write fails, the result is -1 and the three families
// are still there.
TEST_F(FamilyRecordTest, FailedDeletionLeavesEveryFamily)
{
    for (const char* code : {"01.", "01.02.", "01.02.A."})
        family(code);
    MessageRecorder messages;
    {
        dao::faults::WriteFault fault(2);
        EXPECT_EQ(SupprimeFamilleEtSousFamilles(*base, "FamilleArticle", "01."), -1);
    }
    EXPECT_EQ(codes().size(), 3);
    EXPECT_FALSE(messages.texts.isEmpty());
}

// The Like characters *, ?, # and [ are put in brackets to lose their special meaning, and a quote
// is doubled inside the quoted text. The star after the final dot stays bare, since it is what
// brings in the sub-families.
TEST_F(FamilyRecordTest, FamilyConditionMatchesOnlyItsTree)
{
    struct Case {
        const char* code;
        const char* condition;
    };
    for (const Case& c : {Case{"01.", "Famille Like \"01.*\""},
                          Case{"0*.", "Famille Like \"0[*].*\""},
                          Case{"0?#[.", "Famille Like \"0[?][#][[].*\""},
                          Case{"0\".", "Famille Like \"0\"\".*\""}})
        EXPECT_EQ(ConditionFamille(QString::fromUtf8(c.code)), QString::fromUtf8(c.condition)) << c.code;

    for (const char* code : {"A1", "A2", "A3", "A4"})
        add("ElementArt", {{"Code", code}});
    base->Execute("UPDATE ElementArt SET Famille = '0*.1.' WHERE Code = 'A1'");
    base->Execute("UPDATE ElementArt SET Famille = '01.' WHERE Code = 'A2'");
    base->Execute("UPDATE ElementArt SET Famille = '0\".' WHERE Code = 'A3'");
    base->Execute("UPDATE ElementArt SET Famille = '0X.' WHERE Code = 'A4'");
    auto matching = [&](const QString& code) {
        QStringList found;
        auto rs = base->OpenRecordset("SELECT Code FROM ElementArt WHERE " + ConditionFamille(code) + " ORDER BY Code",
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            found << rs->Fields("Code").Value().toString();
        return found;
    };
    // Without the brackets, "0*.*" would also match "01.", "0X." and the code with a quote.
    EXPECT_EQ(matching("0*."), QStringList{"A1"});
    EXPECT_EQ(matching("0\"."), QStringList{"A3"});
}

// Adds a small tree to the table: "01." with two children, one of which has a child of its own,
// and "02." without any. The recordset is a member because FamilyDrillDown receives a bare pointer
// to it and reads it during the whole test.
class FamilyRecordTreeTest : public FamilyRecordTest {
protected:
    void SetUp() override
    {
        FamilyRecordTest::SetUp();
        family("01.", "Maçonnerie");
        family("01.02.", "Briques");
        family("01.02.A.", "Pleines");
        family("01.03.", "Parpaings");
        family("02.", "Plâtrerie");
        familles = table("FamilleArticle");
    }
    // Writes each item as text, indent and image number. In the expected lists, image 0 is a
    // closed family with children, 1 an open one and 2 a leaf.
    QStringList shown(const FamilyDrillDown& arbre)
    {
        QStringList items;
        for (const auto& e : arbre.elements())
            items << QStringLiteral("%1|%2|%3").arg(e.texte).arg(e.retrait).arg(int(e.image));
        return items;
    }
    std::unique_ptr<dao::Recordset> familles;
};

// The list shows the open path and the children of its last item, so opening "01." hides "02.".
// Each call returns the index of the item to be current afterwards.
TEST_F(FamilyRecordTreeTest, DrillsDownAndBack)
{
    FamilyDrillDown arbre(familles.get());
    ASSERT_TRUE(arbre.remplitPremierNiveau());
    EXPECT_EQ(shown(arbre), (QStringList{"01. Maçonnerie|1|0", "02. Plâtrerie|1|2"}));

    EXPECT_EQ(arbre.choisit(1), 1) << "a leaf does nothing";
    EXPECT_EQ(arbre.choisit(0), 0);
    EXPECT_EQ(shown(arbre), (QStringList{"01. Maçonnerie|1|1", "02. Briques|2|0", "03. Parpaings|2|2"}));

    EXPECT_EQ(arbre.plus(1), 1);
    EXPECT_EQ(shown(arbre), (QStringList{"01. Maçonnerie|1|1", "02. Briques|2|1", "A. Pleines|3|2"}));
    // The text shows the last part of the code, "A.", so the full code has to be asked for by
    // index.
    EXPECT_EQ(arbre.codeExistant(2), "01.02.A.");

    // The list itself does not change here; the current item moves from the leaf to its parent at
    // index 1.
    EXPECT_EQ(arbre.moins(2), 1) << "'-' on a leaf collapses to its parent";
    EXPECT_EQ(shown(arbre), (QStringList{"01. Maçonnerie|1|1", "02. Briques|2|1", "A. Pleines|3|2"}));
    // "01." stays open while the level opened beneath it closes, which brings "03." back.
    EXPECT_EQ(arbre.moins(0), 0);
    EXPECT_EQ(shown(arbre), (QStringList{"01. Maçonnerie|1|1", "02. Briques|2|0", "03. Parpaings|2|2"}));
    EXPECT_EQ(arbre.choisit(0), 0) << "the only open item goes back to the first level";
    EXPECT_EQ(shown(arbre), (QStringList{"01. Maçonnerie|1|0", "02. Plâtrerie|1|2"}));
}

// The list is filled once and can be older than the table. codeExistant therefore looks the family
// up again and returns an empty code when it has gone, although the item is still displayed.
TEST_F(FamilyRecordTreeTest, FamilyDeletedElsewhereIsNotChosen)
{
    FamilyDrillDown arbre(familles.get());
    arbre.remplitPremierNiveau();
    QString libelle;
    EXPECT_EQ(arbre.codeExistant(1, &libelle), "02.");
    EXPECT_EQ(libelle, "Plâtrerie");
    base->Execute("DELETE FROM FamilleArticle WHERE Code = '02.'");
    EXPECT_TRUE(arbre.codeExistant(1).isEmpty());

    base->Execute("DELETE FROM FamilleArticle");
    // An empty table is reported by false, and the items of the earlier filling are cleared.
    EXPECT_FALSE(arbre.remplitPremierNiveau());
    EXPECT_TRUE(arbre.elements().isEmpty());
}

} // namespace
