/*
 * Tests how a condition string of "id=value;" pairs is decided against two sources, a map of
 * values being edited and a callback for the rest. A table of conditions covers the results and
 * the loose forms of the string. A second test counts the callback's calls to show when it is
 * consulted.
 */
#include "company/preferences/PreferenceConditions.h"

#include <gtest/gtest.h>

namespace {

TEST(ConditionsTest, APairHoldsOnTheEditedValueElseOnTheStoredOne)
{
    const QHash<QString, QString> edited{{"A", "1"}, {"C", "x;y"}};
    // B is known here and D to neither source, so D reads empty: "D=;" holds and "D=x;" fails.
    const auto stored = [](const QString& id) { return id == QLatin1String("B") ? QStringLiteral("O") : QString(); };
    const struct {
        const char* condition;
        bool holds;
    } cases[] = {
        {"", true},
        {"A=1;", true},
        {"A=1", true},          // the final ";" is supplied
        {";A=1;B=O;", true},    // a leading ";" is skipped
        {"A=1;B=N;", false},
        {"A=2;B=O;", false},
        {"B=O;D=;", true},      // an item with no value
        {"D=x;", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preferences::conditionHolds(QString::fromUtf8(c.condition), edited, stored), c.holds)
            << c.condition;
}

TEST(ConditionsTest, AnEditedValueWinsOverTheStoredOne)
{
    int reads = 0;
    const auto stored = [&reads](const QString&) {
        ++reads;
        return QStringLiteral("N");
    };
    EXPECT_TRUE(preferences::conditionHolds("B=O;", {{"B", "O"}}, stored));
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(preferences::conditionHolds("B=O;", {}, stored));
    EXPECT_EQ(reads, 1);
}

} // namespace
