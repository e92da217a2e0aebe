/*
 * Checks that the grid's layout can be written as text and read back, with // closing or
 * separating the parts: column widths, the complement list and the sizes of form and surface.
 */
#include "grid/model/LayoutText.h"

#include <gtest/gtest.h>

using namespace grid::layout;

namespace {

TEST(LayoutTextTest, ColumnsAndComplementRoundTrip)
{
    const QList<Entry> entries{{QStringLiteral("Ref"), 80}, {QStringLiteral("Lib"), 240}};
    EXPECT_EQ(colonnesText(entries), QStringLiteral("Ref@80//Lib@240//"));
    EXPECT_EQ(parseColonnes(QStringLiteral(" Ref@80//Lib@240// ")), entries);
    // Square brackets in an identifier are kept as they are.
    EXPECT_EQ(parseColonnes(QStringLiteral("[HN]@60//")), (QList<Entry>{{QStringLiteral("[HN]"), 60}}));
    EXPECT_TRUE(parseColonnes(QStringLiteral(" ")).isEmpty());
    EXPECT_EQ(complementText({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A//B//"));
    EXPECT_EQ(parseComplement(QStringLiteral("A//B//")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // An empty text is stored as a single space, which parseColonnes reads back as no columns.
    EXPECT_EQ(stored(QString()), QStringLiteral(" "));
    EXPECT_EQ(stored(QStringLiteral("A//")), QStringLiteral("A//"));
}

// Four parts are required. The fifth is the usable width and the sixth the top, each 0 when left
// out. Three parts, seven, or one that is not a number reject the whole text.
TEST(LayoutTextTest, EnvironmentReadsFourToSixParts)
{
    struct Case {
        QString text;
        bool valid;
        int top;
        int usable;
    };
    const QList<Case> cases{
        {QStringLiteral("4500//6000//200//380"), true, 0, 0},
        {QStringLiteral("4500//6000//200//380//364"), true, 0, 364},
        {QStringLiteral("4500//6000//200//380//364//40"), true, 40, 364},
        {QStringLiteral("4500//6000//200"), false, 0, 0},
        {QStringLiteral("1//2//3//4//5//6//7"), false, 0, 0},
        {QStringLiteral("4500//x//200//380"), false, 0, 0},
        {QString(), false, 0, 0},
    };
    for (const Case& k : cases) {
        const auto env = parseEnvironment(k.text);
        // A mismatch ends the test here, before env is read.
        ASSERT_EQ(env.has_value(), k.valid) << k.text.toStdString();
        if (!env)
            continue;
        EXPECT_EQ(env->formHeightTwips, 4500);
        EXPECT_EQ(env->formWidthTwips, 6000);
        EXPECT_EQ(env->surfaceHeight, 200);
        EXPECT_EQ(env->surfaceWidth, 380);
        EXPECT_EQ(env->usableWidth, k.usable);
        EXPECT_EQ(env->surfaceTop, k.top);
    }
    Environment env{4500, 6000, 200, 380, 364, 40};
    EXPECT_EQ(environmentText(env), QStringLiteral("4500//6000//200//380//364//40"));
}

} // namespace
