/*
 * Runs whole surveys through one SurveyEngine and checks what comes out: the quantity and its
 * three parts, the type of each line, the results text, the unit price, the designation and the
 * stored text. A survey is mostly built by quantityZone, which joins lines and zones into the
 * stored form, and passed to Calcule; the accessors then read the state left by that run. The
 * engine lives as long as the test, so a later Calcule can start from the quantity and variables
 * of an earlier one, and several tests depend on that order.
 */
#include "estimate_tools/survey/SurveyEngine.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using survey::CalculeOptions;
using survey::SurveyEngine;
using survey::SurveyValue;

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// The stored form of a survey whose quantity zone holds the given lines.
QString quantityZone(const QStringList& lines, const QString& price = QString(), const QString& designation = QString())
{
    // Lines are joined by CR LF and each of the three zones ends with a NUL, even an empty one.
    // The NUL is added as QChar(0) because fromUtf8 stops at the first zero byte of a C string.
    // Lines "10" and "× 2" with price "5" give "10\r\n× 2", NUL, "5", NUL, NUL.
    return lines.join(u8("\r\n")) + QChar(0) + price + QChar(0) + designation + QChar(0);
}

class SurveyEngineTest : public ::testing::Test {
protected:
    SurveyEngineTest()
    {
        engine.InitFormules(true, true);
        // Three decimals are what expected texts such as "10,000" and the rounded 6.283 further
        // down rely on; a test that needs another precision sets it before Calcule.
        engine.DecQtt(3);
    }
    std::vector<int> types(int zone = 0) const
    {
        std::vector<int> out;
        for (int i = 0; i < engine.lineCount(zone); ++i)
            out.push_back(engine.lines(zone).at(i).type);
        return out;
    }

    SurveyEngine engine;
    // Answers with button 1 and keeps the message texts, so a test can also prove that nothing was
    // reported.
    MessageRecorder messages{1};
};

struct LinesCase {
    const char* name;
    QStringList lines;
    // The quantity is the sum of the three parts, with deductions held as a negative number: 0 +
    // 20 - 3 = 17 in the "deduction" case.
    double quantity, resultats, totalisations, deductions;
    // One type per line, as the cases show: 0 plain, 1 error, 2 subtotal or deduction, 3 summed
    // into the subtotal below, 4 carried into a later line or a variable assignment, 5 assignment
    // of the quantity, 6 subtotal carried into the next line.
    std::vector<int> types;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LinesCase. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

class SurveyEngineLinesTest : public SurveyEngineTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(SurveyEngineLinesTest, GiveTheQuantityItsPartsAndTheLineTypes)
{
    const LinesCase& c = GetParam();
    engine.Calcule(quantityZone(c.lines));
    EXPECT_DOUBLE_EQ(engine.quantityParts().quantity(), c.quantity);
    EXPECT_DOUBLE_EQ(engine.quantityParts().resultats, c.resultats);
    EXPECT_DOUBLE_EQ(engine.quantityParts().totalisations, c.totalisations);
    EXPECT_DOUBLE_EQ(engine.quantityParts().deductions, c.deductions);
    EXPECT_EQ(types(), c.types);
    // A case with the right figures still fails if it raised a message; the texts are joined to
    // show which.
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// In "subtotal carried", 10 + 20 gives 30 and "× 2" takes it over, so the 60 counts as a result
// and the subtotal no longer counts as a total. In "quantity restarts", the assignment discards
// the 3 before it and sets 10, to which the following 5 is added. A subtotal placed right after an
// assignment repeats the 10 without counting it twice.
INSTANTIATE_TEST_SUITE_P(EdgeCases, SurveyEngineLinesTest, ::testing::Values(
    LinesCase{"carried", {u8("10"), u8("× 1.2")}, 12, 12, 0, 0, {4, 0}},
    LinesCase{"subtotal carried", {u8("10"), u8("20"), u8("="), u8("× 2")}, 60, 60, 0, 0, {3, 3, 6, 0}},
    LinesCase{"deduction", {u8("20"), u8("="), u8("3"), u8("Déduction porte -=")}, 17, 0, 20, -3, {3, 2, 3, 2}},
    LinesCase{"negated subtotal", {u8("10"), u8("-=")}, -10, 0, 0, -10, {3, 2}},
    LinesCase{"quantity restarts", {u8("3"), u8("[Quantité] = 10"), u8("5")}, 15, 5, 10, 0, {0, 5, 0}},
    LinesCase{"subtotal over an assignment", {u8("[Quantité] = 10"), u8("=")}, 10, 0, 10, 0, {5, 2}},
    LinesCase{"last statement decides", {u8("[a] = 2 : [a] × 3")}, 6, 6, 0, 0, {0}},
    LinesCase{"assignment not counted", {u8("[a] = 4"), u8("[a] × 2")}, 8, 8, 0, 0, {4, 0}},
    LinesCase{"zero lines passed over", {u8("10"), u8(""), u8("0"), u8("× 2")}, 20, 20, 0, 0, {4, 0, 0, 0}},
    LinesCase{"heading and comment", {u8("Murs :"), u8("4 ' nord"), u8("5")}, 9, 9, 0, 0, {0, 0, 0}},
    LinesCase{"texts are skipped", {u8("\"Mur\""), u8("5"), u8("=")}, 5, 0, 5, 0, {0, 3, 2}},
    LinesCase{"trailing blanks after =", {u8("4"), u8("=  ")}, 4, 0, 4, 0, {3, 2}}));

TEST_F(SurveyEngineTest, UnitPriceAndDesignationSeeTheFinalQuantity)
{
    // The quantity ends at (10 + 20) × 2 = 60. The price zone follows the same line rules on its
    // own, and the designation reads [Quantité] as 60, so the quantity zone has to be computed
    // before it.
    engine.Calcule(quantityZone({u8("10"), u8("20"), u8("="), u8("× 2")}, u8("10\r\n20\r\n=\r\n× 2"),
                                u8("\"Mur de \" & [Quantité] & \" m²\"")));
    EXPECT_DOUBLE_EQ(engine.unitPrice(), 60);
    EXPECT_EQ(types(1), std::vector<int>({3, 3, 6, 0}));
    EXPECT_EQ(engine.Designation(), u8("Mur de 60 m²"));

    // The price formula sees the new quantity 4, not the 60 of the run before: 4 × 2.5 = 10.
    engine.Calcule(quantityZone({u8("4")}, u8("[Quantité] × 2.5")));
    EXPECT_DOUBLE_EQ(engine.Pv(), 10);
}

TEST_F(SurveyEngineTest, QttAndPvAreRoundedAndKeptPositive)
{
    engine.DecQtt(2);
    // At two decimals 1.2341 becomes 1.23, and the price 19.999 becomes 20.
    engine.Calcule(quantityZone({u8("1.2341")}, u8("19.999")));
    EXPECT_DOUBLE_EQ(engine.Qtt(), 1.23);
    EXPECT_DOUBLE_EQ(engine.Pv(), 20);
    EXPECT_EQ(engine.quantityFormat(), u8("#,0.00"));

    // The two fallbacks differ: a quantity of -10 comes out of Qtt as 1, while a price of -5 comes
    // out of Pv as 0. An empty survey also gives a Qtt of 1.
    engine.Calcule(quantityZone({u8("10"), u8("-=")}, u8("0 - 5")));
    EXPECT_DOUBLE_EQ(engine.Qtt(), 1);
    EXPECT_DOUBLE_EQ(engine.Pv(), 0);
    engine.Calcule(QString());
    EXPECT_DOUBLE_EQ(engine.Qtt(), 1);
    EXPECT_EQ(engine.Formules(), QString());
    EXPECT_EQ(engine.Resultats(), QString());
}

TEST_F(SurveyEngineTest, ResultsTextHasOneLinePerQuantityLine)
{
    engine.Calcule(quantityZone({u8("10"), u8("20"), u8("="), u8("3"), u8("Porte -="), u8("[Quantité] = -4"),
                                 u8("2 × -3"), u8("\"Mur\""), u8("")}));
    const QStringList lines = engine.Resultats().split(u8("\r\n"));
    EXPECT_FALSE(engine.Resultats().endsWith(u8("\r\n")));
    // Each row has three columns separated by tabs: results, totals, deductions. An error fills
    // all three. Nine lines go in and eight rows come out, because the empty last line leaves no
    // row and no closing line break. The assigned -4 lands in the third column because it is
    // negative.
    EXPECT_EQ(lines, QStringList({
                         u8("10,000\t\t"),
                         u8("20,000\t\t"),
                         u8("\t30,000\t"),
                         u8("3,000\t\t"),
                         u8("\t\t3,000"),            // a deduction shows as a positive number
                         u8("\t\t-4,000"),           // an assignment shows its own text
                         u8("Erreur\tErreur\tErreur"),
                         u8("Mur\t\t"),
                     }));
}

TEST_F(SurveyEngineTest, ErrorLineShowsErreurOncePerRunAndTheLinesGoOn)
{
    const QString survey = quantityZone({u8("2 × -3"), u8("5")});
    engine.Calcule(survey);
    EXPECT_EQ(engine.lines(0).at(0).shown, u8("Erreur"));
    // The error line adds nothing and does not stop the zone: the 5 below it is still counted.
    EXPECT_EQ(types(), std::vector<int>({1, 0}));
    EXPECT_DOUBLE_EQ(engine.quantityParts().quantity(), 5);
    EXPECT_EQ(messages.texts, QStringList({u8("Opérande manquante.")}));

    messages.texts.clear();
    // premierAppel computes the survey twice, so the same faulty line reports its message twice.
    engine.Calcule(survey, {.premierAppel = true});
    EXPECT_EQ(messages.texts.size(), 2);
}

TEST_F(SurveyEngineTest, VoirAnsweredNoCountsZeroAndYesShowsNothing)
{
    {
        // This recorder answers 2 in place of the fixture's for the length of the block. Once it
        // is destroyed, the Calcule below gets the fixture's answer 1 again.
        MessageRecorder no(2);
        engine.Calcule(quantityZone({u8("VOIR 5"), u8("2")}));
        EXPECT_EQ(engine.lines(0).at(0).shown, u8("0,000"));
        EXPECT_DOUBLE_EQ(engine.quantityParts().quantity(), 2);
    }
    engine.Calcule(quantityZone({u8("VOIR 5"), u8("2")}));
    // Both answers leave the 5 out of the quantity; they differ in what the line shows, "0,000" or
    // nothing.
    EXPECT_EQ(engine.lines(0).at(0).shown, QString());
    EXPECT_DOUBLE_EQ(engine.quantityParts().quantity(), 2);
}

TEST_F(SurveyEngineTest, ALineOfFiveHundredAndOneTokensIsAnErrorLine)
{
    // 501 times "1" separated by blanks makes a single line of 501 tokens. Only that line becomes
    // an error; the 4 after it keeps its plain type.
    engine.Calcule(quantityZone({QStringList(501, u8("1")).join(u' '), u8("4")}));
    EXPECT_EQ(types(), std::vector<int>({1, 0}));
    EXPECT_EQ(messages.texts, QStringList({u8("L'indice n'appartient pas à la sélection")}));
}

TEST_F(SurveyEngineTest, SevenHundredLinesGrowTheTablesWithoutLosingOne)
{
    QStringList lines;
    for (int i = 1; i <= 700; ++i)
        lines << QString::number(i);
    engine.Calcule(quantityZone(lines));
    EXPECT_EQ(engine.lineCount(0), 700);
    // The capacity ends one above the number of lines.
    EXPECT_EQ(engine.lines(0).capacity(), 701);
    EXPECT_DOUBLE_EQ(engine.quantityParts().quantity(), 700.0 * 701.0 / 2.0);
    EXPECT_EQ(engine.Resultats().split(u8("\r\n")).size(), 700);
    // The last line sits at index 699 and still shows its own value, so growing the tables neither
    // lost nor shifted a line. The sum above, 700 × 701 / 2 = 245350, proves the same for the
    // others.
    EXPECT_EQ(engine.lines(0).at(699).shown, u8("700,000"));
}

TEST_F(SurveyEngineTest, StoredFormTrimsEachZoneAndAnEmptySurveyIsEmpty)
{
    const QChar nul(0);
    // One filled zone is enough for all three NULs to be written; three blank zones give an empty
    // string without a NUL.
    EXPECT_EQ(survey::storedForm({u8("10"), QString(), QString()}), u8("10") + nul + nul + nul);
    EXPECT_EQ(survey::storedForm({QString(), QString(), QString()}), QString());
    EXPECT_EQ(survey::storedForm({u8("  \r\n \r\n"), u8(" "), QString()}), QString());
    // Blanks and empty lines are cut at the end of the zone only: the two blanks after the first
    // "10" stay.
    EXPECT_EQ(survey::storedForm({u8("10  \r\n20 \r\n\r\n  "), QString(), u8("\"x\"")}),
              u8("10  \r\n20") + nul + nul + u8("\"x\"") + nul);

    // Reading accepts a text whose last NUL is absent and gives an empty string for a zone that is
    // not there.
    const survey::Zones read = survey::readZones(u8("a") + nul + u8("b"));
    EXPECT_EQ(read, survey::Zones({u8("a"), u8("b"), QString()}));
    EXPECT_EQ(survey::readZones(QString()), survey::Zones());

    // Calcule keeps the trimmed form, so Formules can differ from the text passed in.
    engine.Calcule(u8("10\r\n\r\n") + nul + nul + nul);
    EXPECT_EQ(engine.Formules(), u8("10") + nul + nul + nul);
}

TEST_F(SurveyEngineTest, ForceQuantiteReplacesAPlainLastAssignmentElseAppends)
{
    const QChar nul(0);
    // The last line assigns a plain number, so its 8 is replaced in place and the 3 above is kept.
    engine.ForceQuantite(quantityZone({u8("3"), u8("[Quantité] = 8")}), 12.5);
    EXPECT_EQ(engine.Formules(), u8("3\r\n[Quantité] = 12.5") + nul + nul + nul);
    EXPECT_DOUBLE_EQ(engine.Qtt(), 12.5);

    // A computed assignment, an assignment of 0 and an ordinary line are left as they are; the new
    // assignment goes below and, being last, decides the quantity.
    for (const char* last : {"[Quantité] = [a] × 2", "[Quantité] = 0", "10"}) {
        engine.ForceQuantite(quantityZone({u8(last)}), 12.5);
        EXPECT_EQ(engine.Formules(), u8(last) + u8("\r\n[Quantité] = 12.5") + nul + nul + nul) << last;
        EXPECT_DOUBLE_EQ(engine.Qtt(), 12.5) << last;
    }
    // With nothing to append to, the assignment becomes the first line, without a leading line
    // break.
    engine.ForceQuantite(QString(), 2);
    EXPECT_EQ(engine.Formules(), u8("[Quantité] = 2") + nul + nul + nul);
}

TEST_F(SurveyEngineTest, ForcePrixVenteSetsTheUnitPrice)
{
    // The price lines add up to 15; the appended assignment restarts the price at 12.5 and leaves
    // the quantity zone at 2.
    engine.ForcePrixVente(quantityZone({u8("2")}, u8("10\r\n5")), 12.5);
    EXPECT_TRUE(engine.Formules().contains(u8("10\r\n5\r\n[Prix Vente] = 12.5")));
    EXPECT_DOUBLE_EQ(engine.Pv(), 12.5);
    EXPECT_DOUBLE_EQ(engine.Qtt(), 2);
}

TEST_F(SurveyEngineTest, StartingQuantityAndTheSecondRun)
{
    const QString survey = quantityZone({u8("[Quantité] + 1")});
    // reinitQte makes [Quantité] start at 0, hence 0 + 1 = 1. The next run has no such option and
    // gives 1 + 1 = 2.
    engine.Calcule(survey, {.reinitQte = true});
    EXPECT_DOUBLE_EQ(engine.quantityParts().quantity(), 1);
    engine.Calcule(survey); // starts from the previous quantity
    EXPECT_DOUBLE_EQ(engine.quantityParts().quantity(), 2);
    engine.Calcule(survey, {.premierAppel = true}); // 0, then the first run's 1
    EXPECT_DOUBLE_EQ(engine.quantityParts().quantity(), 2);
}

TEST_F(SurveyEngineTest, LineSurveyReadsTheGeneralSurveysGlobals)
{
    engine.Calcule(quantityZone({u8("GLOBAL [Hauteur] : [Hauteur] = 2.5")}));
    EXPECT_TRUE(engine.ModifGlobal());
    // The variable is declared as [Hauteur] and read as [hauteur], so names match whatever their
    // case: 2.5 × 4 = 10. Reading it raises UseGlobal and leaves ModifLocal down.
    engine.Calcule(quantityZone({u8("[hauteur] × 4")}), {.initFirstVar = true, .premierAppel = true});
    EXPECT_DOUBLE_EQ(engine.Qtt(), 10);
    EXPECT_TRUE(engine.UseGlobal());
    EXPECT_FALSE(engine.ModifLocal());

    engine.Calcule(quantityZone({u8("4")}));
    EXPECT_FALSE(engine.UseGlobal()); // the flags start again with each computation
}

TEST_F(SurveyEngineTest, CalculeWithoutInitFirstVarDropsThePreviousLineSurveysLocals)
{
    engine.Calcule(quantityZone({u8("[mur] = 3")}));
    auto& vars = engine.language().variables();
    // ptVariables is the index of the last local, so one more marks where the survey's own locals
    // begin. [mur] lies before the mark and survives the runs below; [porte] lies after it and is
    // dropped at the next Calcule.
    vars.setOwnPartStart(engine.language().ptVariables() + 1);
    const int enclosing = engine.language().ptVariables();

    engine.Calcule(quantityZone({u8("[porte] = 2")}));
    EXPECT_EQ(engine.language().ptVariables(), enclosing + 1);
    engine.Calcule(quantityZone({u8("[porte] + [mur]")}));
    EXPECT_DOUBLE_EQ(engine.quantityParts().quantity(), 3); // [porte] made again with 0
    EXPECT_NEAR(engine.language().variables().locals()[0].value.toNumber(), 3.1415926535, 1e-12);

    // With InitFirstVar everything before is kept and becomes the survey's own.
    engine.Calcule(quantityZone({u8("[porte] = 2")}), {.initFirstVar = true});
    engine.Calcule(quantityZone({u8("[porte] + [mur]")}), {.initFirstVar = true});
    EXPECT_DOUBLE_EQ(engine.quantityParts().quantity(), 5);
    engine.Calcule(quantityZone({u8("PI × 2")}));
    EXPECT_NEAR(engine.quantityParts().quantity(), 6.283, 1e-9); // "PI" survives
}

} // namespace
