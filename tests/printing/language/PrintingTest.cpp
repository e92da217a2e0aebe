/*
 * Prints small editions and compares the blocks that come out, in order, with what the script
 * should give. Each block's formula sends its name and values to the recording form, so
 * form.printed is the trace of the edition. The tests cover change groups, loops, block options,
 * refused printing and statements with side effects. One test reads block options without printing
 * anything.
 */
#include "PrintingFixture.h"

#include "platform/dao/Recordset.h"
#include "printing/language/BlockChange.h"

#include <gtest/gtest.h>

using namespace languagetest;

namespace {

class PrintingTest : public PrintingFixture {
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        // Two customers share Lyon, so one group holds more than one line.
        addCustomer(QStringLiteral("C1"), QStringLiteral("Martin"), QStringLiteral("Lyon"));
        addCustomer(QStringLiteral("C2"), QStringLiteral("Bernard"), QStringLiteral("Lyon"));
        addCustomer(QStringLiteral("C3"), QStringLiteral("Blanc"), QStringLiteral("Nantes"));
        addCustomer(QStringLiteral("C4"), QStringLiteral("Petit"), QStringLiteral("Paris"));
        addBlock(QStringLiteral("Ville"), QStringLiteral("_ Ville Clients.Ville"));
        addBlock(QStringLiteral("Ligne"), QStringLiteral("_ Ligne Clients.Code"));
        addBlock(QStringLiteral("Total"), QStringLiteral("_ Total Clients.Ville"));
        // With no value after its name, this block is recorded as plain "RECAP".
        addBlock(QStringLiteral("Recap"), QStringLiteral("_ Recap"));
    }
};

TEST_F(PrintingTest, ChangeGroupsPrintTheirBlocksOnTheFirstRecordAndOnEachChange)
{
    // The first record counts as a change, so Ville is printed before C1. C2 has the same town and
    // adds only its line; Nantes and Paris each bring the block back.
    print(QStringLiteral("Clients = LISTE Client CLASSEE PAR Ville\r"
                         "POUR CHAQUE Clients\r"
                         "  SI CHANGEMENT Clients.Ville ALORS IMPRIMER Ville\r"
                         "  IMPRIMER Ligne\r"
                         "BOUCLER\r"
                         "IMPRIMER Recap"));
    EXPECT_EQ(form.printed, (QStringList{"VILLE:Lyon", "LIGNE:C1", "LIGNE:C2", "VILLE:Nantes", "LIGNE:C3",
                                         "VILLE:Paris", "LIGNE:C4", "RECAP"}));
}

TEST_F(PrintingTest, AGroupRegisteredInALoopClosesOnTheNextChangeAndWhenTheLoopEnds)
{
    // "Ville...Total" prints Ville at once and holds Total back until the group closes. When C3
    // brings Nantes, the closing block still prints "TOTAL:Lyon", the town of the group that ends,
    // and comes before the new Ville. No further change follows Paris, so the end of the loop
    // closes that group, ahead of Recap.
    print(QStringLiteral("Clients = LISTE Client CLASSEE PAR Ville\r"
                         "POUR CHAQUE Clients\r"
                         "  SI CHANGEMENT Clients.Ville ALORS IMPRIMER Ville...Total\r"
                         "  IMPRIMER Ligne\r"
                         "BOUCLER\r"
                         "IMPRIMER Recap"));
    EXPECT_EQ(form.printed, (QStringList{"VILLE:Lyon", "LIGNE:C1", "LIGNE:C2", "TOTAL:Lyon", "VILLE:Nantes",
                                         "LIGNE:C3", "TOTAL:Nantes", "VILLE:Paris", "LIGNE:C4", "TOTAL:Paris",
                                         "RECAP"}));
}

TEST_F(PrintingTest, AnEmptyListAndAStoppedLoopPrintWhatTheyShould)
{
    // With C4 gone, C1, C2 and C3 remain.
    base->Execute(QStringLiteral("DELETE * FROM Client WHERE Ville = \"Paris\""));
    // No customer lives in Rome, so the first loop never enters its body. ARRETER at C3 leaves
    // only its own loop, before the line is printed, and the script goes on to Recap.
    print(QStringLiteral("Vide = LISTE \"SELECT * FROM Client WHERE Ville = 'Rome'\"\r"
                         "POUR CHAQUE Vide\r"
                         "  IMPRIMER Ville\r"
                         "BOUCLER\r"
                         "Clients = LISTE Client\r"
                         "POUR CHAQUE Clients\r"
                         "  SI Clients.Code = \"C3\" ALORS ARRETER\r"
                         "  IMPRIMER Ligne\r"
                         "BOUCLER\r"
                         "IMPRIMER Recap"));
    EXPECT_EQ(form.printed, (QStringList{"LIGNE:C1", "LIGNE:C2", "RECAP"}));
}

TEST_F(PrintingTest, PrintingIsRefusedInsideAFormulaAndStopsTheEdition)
{
    MessageRecorder messages;
    // The forbidden instruction sits in the block's formula, so it is met only while that block is
    // being printed.
    addBlock(QStringLiteral("Mauvais"), QStringLiteral("IMPRIMER Recap"));
    print(QStringLiteral("IMPRIMER Mauvais\rIMPRIMER Recap"));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Utilisation de l'instruction IMPRIMER interdite dans une formule.")});
    // Recap is missing too: the error ends the whole edition, not just the faulty block.
    EXPECT_TRUE(form.printed.isEmpty()) << form.printed.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(printEngine().ImpressionArretee());
}

TEST_F(PrintingTest, BlockChangesHideEmptyAndComeBackWhenTemporary)
{
    // "C" hides Ligne, so its first print records nothing, and "-C" brings it back for the last
    // line. "TEMP V" empties Ville for one print only: the first IMPRIMER Ville is silent and the
    // second gives "VILLE:Lyon".
    print(QStringLiteral("Clients = LISTE Client\r"
                         "LITPREMIER Clients\r"
                         "MODIFBLOC Ligne \"C\"\r"
                         "IMPRIMER Ligne\r"
                         "MODIFBLOC Ligne \"-C\"\r"
                         "MODIFBLOC Ville \"TEMP V\"\r"
                         "IMPRIMER Ville\r"
                         "IMPRIMER Ville\r"
                         "IMPRIMER Ligne"));
    // The empty block asks nothing; the next print has its values again.
    EXPECT_EQ(form.printed, (QStringList{"VILLE:Lyon", "LIGNE:C1"}));
}

TEST(PrintingBlockChangesTest, LettersAreReadCaseSensitivelyAfterTheWords)
{
    struct Case {
        const char* options;
        BlockChange expected;
    };
    // An option that is not mentioned stays unset, which differs from the false given by a leading
    // minus. Whole words are read before single letters: "sav" sets one option and is not taken as
    // an S and a V. Words and letters may follow each other without a space, as in "SAP-B".
    const Case cases[] = {
        {"C", {std::nullopt, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"-c", {std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"sav", {std::nullopt, std::nullopt, true, std::nullopt, std::nullopt, std::nullopt}},
        {"SAP-B", {std::nullopt, std::nullopt, std::nullopt, true, false, std::nullopt}},
        {"TEMP V -SAV", {true, std::nullopt, false, std::nullopt, std::nullopt, true}},
        {"s", {std::nullopt, std::nullopt, std::nullopt, true, std::nullopt, std::nullopt}},   // upper-cased first
    };
    for (const Case& c : cases) {
        const BlockChange b = readBlockChange(QString::fromUtf8(c.options));
        EXPECT_EQ(b.temporary, c.expected.temporary) << c.options;
        EXPECT_EQ(b.hidden, c.expected.hidden) << c.options;
        EXPECT_EQ(b.breakBefore, c.expected.breakBefore) << c.options;
        EXPECT_EQ(b.breakAfter, c.expected.breakAfter) << c.options;
        EXPECT_EQ(b.atBottom, c.expected.atBottom) << c.options;
        EXPECT_EQ(b.empty, c.expected.empty) << c.options;
    }
}

TEST_F(PrintingTest, StatementsWithEffects)
{
    MessageRecorder messages(2);   // "&Arrêter" at the first "VOIR"
    // The global made inside EVAL is still there for VOIR, and the DELETE leaves three customers,
    // hence "7/3". EJECTEPAGE comes before the stop and so ends one page, while Recap comes after
    // it and is not printed.
    print(QStringLiteral("EVAL \"GLOBAL g : g = 7\"\r"
                         "EXECUTE \"DELETE * FROM Client WHERE Code = 'C4'\"\r"
                         "Clients = LISTE Client\r"
                         "n = NOMBRE Clients\r"
                         "EJECTEPAGE\r"
                         "VOIR g & \"/\" & n\r"
                         "IMPRIMER Recap"));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("7/3")});
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Voir")});
    EXPECT_TRUE(form.printed.isEmpty());
    EXPECT_EQ(form.pageEnds, 1);
}

TEST_F(PrintingTest, AnalysisChangesNoDataAndAsksNothing)
{
    MessageRecorder messages;
    language.setAnalysis(true);
    // The DELETE and the VOIR must have no effect, yet the list still opens and Recap is still
    // printed.
    print(QStringLiteral("EXECUTE \"DELETE * FROM Client\"\r"
                         "VOIR 1\r"
                         "Clients = LISTE Client\r"
                         "IMPRIMER Recap"));
    language.setAnalysis(false);
    EXPECT_TRUE(messages.texts.isEmpty());
    // The count is read straight from the database, not through a list of the interpreter, so it
    // shows what is really stored.
    auto rs = base->OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Client"));
    EXPECT_EQ(rs->Fields(0).Value().toInt(), 4);
    EXPECT_EQ(form.printed, QStringList{QStringLiteral("RECAP")});
}

} // namespace
