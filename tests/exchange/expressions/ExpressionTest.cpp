/*
 * Checks EvalueExpression against a table of expressions and expected results, then at its limits.
 * Blank input must give an invalid QVariant, nesting past a fixed depth must raise a RuntimeError,
 * and a long flat sum must still pass.
 */
#include "exchange/expressions/Expression.h"

#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* expression;
    double value;
};

class ExpressionValueTest : public ::testing::TestWithParam<Case> {};

TEST_P(ExpressionValueTest, Evaluates)
{
    const Case c = GetParam();
    const QVariant v = EvalueExpression(QString::fromUtf8(c.expression));
    ASSERT_TRUE(v.isValid()) << c.expression;
    EXPECT_DOUBLE_EQ(v.toDouble(), c.value) << c.expression;
}

// The table also fixes the lenient cases: 10/0 gives 10, the letters in "12abc+1" are ignored, and
// " 1 0 * 2" reads as 10*2.
INSTANTIATE_TEST_SUITE_P(Table, ExpressionValueTest,
                         ::testing::Values(Case{"2+3*4", 14}, Case{"10/0", 10}, Case{"2-3*4+1", -9},
                                           Case{"2*(3+4)", 14}, Case{"5*-2", -10}, Case{"12.5", 12.5},
                                           Case{"-3*2", -6}, Case{"100*1.196", 119.6}, Case{"2*3+4", 10},
                                           Case{"(2+3)*4", 20}, Case{"10-4-3", 3}, Case{"100/4/5", 5},
                                           Case{"10.5*1.2", 12.6}, Case{"12abc+1", 13},
                                           Case{"1+2*(3-(4/2))", 3}, Case{" 1 0 * 2", 20}));

TEST(ExpressionTest, EmptyGivesNull)
{
    EXPECT_FALSE(EvalueExpression(QString()).isValid());
    EXPECT_FALSE(EvalueExpression(QStringLiteral("  ")).isValid());
}

// The original's fixed arrays ran out past 19 waiting operations: refused.
TEST(ExpressionTest, TooManyWaitingOperationsIsRefused)
{
    QString nested = QStringLiteral("1");
    // Each turn leaves one more addition waiting for its parenthesis: 19 wait at the deepest
    // point, and the sum is 1+19 = 20.
    for (int i = 0; i < 19; ++i)
        nested += QStringLiteral("+(1");
    nested += QString(19, QLatin1Char(')'));
    EXPECT_DOUBLE_EQ(EvalueExpression(nested).toDouble(), 20);

    QString deeper = QStringLiteral("1");
    // One level more than the accepted depth.
    for (int i = 0; i < 20; ++i)
        deeper += QStringLiteral("+(1");
    try {
        EvalueExpression(deeper);
        FAIL() << "accepted";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.description(), texteExpressionTropLongue());
    }
    // A long flat chain never waits: it folds as it goes.
    QString flat = QStringLiteral("1");
    for (int i = 0; i < 100; ++i)
        flat += QStringLiteral("+1");
    EXPECT_DOUBLE_EQ(EvalueExpression(flat).toDouble(), 101);
}

TEST(ExpressionTest, CheckHookAcceptsEverything)
{
    EXPECT_TRUE(VerifieExpression(QStringLiteral("x"), QStringLiteral("ANY"), 1));
}

} // namespace
