/*
 * Computes short surveys with a real SurveyEngine and checks what the entry screen would show of
 * them. resultCells turns a computed line into three cells with an ink, resultFigures gives the
 * quantity and its parts as text, and declaredVariables groups the variables for a list. Each
 * reads the engine's state after a run, so compute has to come first where results are checked.
 */
#include "estimate_tools/survey/SurveyEngine.h"
#include "estimate_tools/surveyentry/DeclaredVariables.h"
#include "estimate_tools/surveyentry/ResultCells.h"

#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {

using namespace surveyentry;

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

class SurveyResultsTest : public ::testing::Test {
protected:
    SurveyResultsTest() { engine.InitFormules(true, true); }

    // The survey of one zone, its lines separated by "|".
    void compute(const char* lines)
    {
        // The text holds no NUL and so is the quantity zone alone. reinitQte keeps the quantity of
        // an earlier compute in the same test from being the starting value.
        engine.Calcule(utf8(lines).replace(QLatin1Char('|'), QStringLiteral("\r\n")), {.reinitQte = true});
    }
    std::array<ResultCell, 3> cells(int line) { return resultCells(engine.lines(0).at(line)); }

    survey::SurveyEngine engine;
    MessageRecorder messages{1};
};

TEST_F(SurveyResultsTest, EachLineTypeHasItsColumnAndInk)
{
    // 10 and 20 summed into the subtotal, which the last line takes over.
    compute("10|20|=|× 2|[Quantité] = 5|[a] = 3|2 × -3");
    struct Case {
        int line;
        int column;
        Ink ink;
    };
    const Case cases[] = {
        {0, 0, Ink::Black},     // summed into a subtotal
        {2, 1, Ink::Grey},      // a subtotal taken over by the next line
        {3, 0, Ink::Black},     // plain
        {4, 1, Ink::BoldBlack}, // the quantity assigned
        {5, 0, Ink::Grey},      // an assignment
    };
    for (const Case& c : cases) {
        const auto row = cells(c.line);
        for (int col = 0; col < 3; ++col) {
            // A line without error fills exactly one cell, and the other two must be empty.
            if (col == c.column) {
                EXPECT_FALSE(row[size_t(col)].text.isEmpty()) << "line " << c.line;
                EXPECT_EQ(row[size_t(col)].ink, c.ink) << "line " << c.line;
            } else {
                EXPECT_TRUE(row[size_t(col)].text.isEmpty()) << "line " << c.line << " column " << col;
            }
        }
    }
    for (const ResultCell& c : cells(6)) {
        EXPECT_EQ(c.text, "Erreur");
        EXPECT_EQ(c.ink, Ink::Red);
    }
}

TEST_F(SurveyResultsTest, FiguresBlankZeroPartsAndShowDeductionsPositive)
{
    // 20 becomes a subtotal and 3 is taken off it: 20 - 3 = 17. The deduction loses its sign
    // because its own column already tells it.
    compute("20|=|3|x -=");
    ResultFigures f = resultFigures(engine);
    EXPECT_EQ(f.quantity, "17,00");
    EXPECT_FALSE(f.quantityNegative);
    EXPECT_EQ(f.totals, "20,00");
    EXPECT_EQ(f.deductions, "3,00");

    // "-=" takes the 10 directly as a deduction, so the total is 0 and shows blank, while the
    // quantity keeps its minus sign.
    compute("10|-=");
    f = resultFigures(engine);
    EXPECT_TRUE(f.quantityNegative);
    EXPECT_EQ(f.quantity, "-10,00");
    EXPECT_EQ(f.totals, "");

    compute("4");
    f = resultFigures(engine);
    EXPECT_EQ(f.totals, "");
    EXPECT_EQ(f.deductions, "");
}

TEST_F(SurveyResultsTest, DeclaredVariablesComeInTwoGroupsOfNamedVariables)
{
    survey::SurveyLanguage& language = engine.language();
    // Without globals their group is left out altogether, so a group's position does not tell its
    // kind; its heading does.
    EXPECT_EQ(declaredVariables(language.variables()).size(), 1) << "no global: the locals alone";

    language.Metre_SetGlobal(utf8("[Hauteur]"), survey::SurveyValue::number(2.5));
    language.Metre_SetVariable(utf8("[Long]"), survey::SurveyValue::number(4));
    language.Metre_SetVariable(utf8("  "), survey::SurveyValue::number(1));
    const QList<VariableGroup> groups = declaredVariables(language.variables());
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].heading, "Variables globales");
    // The rule is three characters shorter than its heading: 18 - 3 = 15 here, 17 - 3 = 14 for the
    // locals.
    EXPECT_EQ(groups[0].rule, QString(15, QChar(0x00AF)));
    EXPECT_EQ(groups[0].entries, QStringList{utf8("[Hauteur]\t2,5")});
    EXPECT_EQ(groups[1].heading, "Variables locales");
    EXPECT_EQ(groups[1].rule, QString(14, QChar(0x00AF)));
    EXPECT_TRUE(groups[1].entries.contains(utf8("[Long]\t4")));
    EXPECT_TRUE(groups[1].entries.contains(utf8("PI\t3,1415926535")));
}

} // namespace
