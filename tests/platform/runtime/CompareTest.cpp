#include "platform/runtime/Compare.h"

#include <gtest/gtest.h>

using runtime::CompareValues;

namespace {

TEST(CompareTest, FollowsTheLanguagesOrderOfNumbersTextsAndEmpty)
{
    struct Case {
        QVariant left, right;
        int expected;
    };
    const Case cases[] = {
        {2.5, 10, -1},                                     // numbers by value, not as "2,5" < "10"
        {QStringLiteral("10"), QStringLiteral("9"), -1},   // texts as texts
        {QStringLiteral("a"), QStringLiteral("B"), 1},     // binary: case counts
        {true, -1.0, 0},                                   // a truth value is -1
        {false, 0, 0},
        {1e9, QStringLiteral(""), -1},                     // any number is below any text
        {QStringLiteral("0"), 5, 1},
        {QVariant(), 0, 0},                                // Empty is 0 against a number
        {QVariant(), -1, 1},
        {QVariant(), QStringLiteral(""), 0},               // and "" against a text
        {QVariant(), QStringLiteral("a"), -1},
        {QVariant(), QVariant(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareValues(c.left, c.right), c.expected) << c.left.toString().toStdString() << " / "
                                                               << c.right.toString().toStdString();
}

} // namespace
