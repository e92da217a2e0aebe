/*
 * Checks LikePattern directly, without SQL or a database: a table of pattern and text pairs, then
 * one costly pattern.
 */
#include "platform/dao/sql/LikePattern.h"

#include <gtest/gtest.h>

namespace {

struct LikeCase {
    const char* pattern;
    const char* text;
    bool matches;
};

const LikeCase kLikes[] = {
    {"DUP*", "Dupont", true},
    {"DUP*", "dupré", true},
    {"DUP*", "Pradup", false},
    {"*ont", "Dupont", true},
    {"*o*o*", "Dupont", false},
    {"*o*n*", "Dupont", true},
    {"D?P*", "Dupont", true},
    {"D?P", "Dupont", false},
    {"6900#", "69001", true},
    {"6900#", "6900A", false},
    {"[a-c]*", "Bois", true},
    {"[!a-c]*", "Bois", false},
    {"[LP]*", "paris", true},
    {"[*]*", "*abc", true},
    {"[*]*", "abc", false},
    {"a[?]", "a?", true},
    {"100%", "100%", true},
    {"100%", "1000", false},
    {"_a", "ba", false},
    {"élan", "ÉLAN", true},
    {"elan", "élan", false},
    {"*", "", true},
    {"", "", true},
    {"?", "", false},
    {"[abc", "[abc", true},
    {"**a", "xa", true},
};

class LikeTest : public ::testing::TestWithParam<LikeCase> {};

// The table also fixes what is literal: % and _ have no special meaning, a wildcard in brackets
// stands for itself, and an unclosed bracket matches as written. Case is ignored but accents
// count, so elan does not match élan.
TEST_P(LikeTest, MatchAsTheEngine)
{
    const LikeCase& c = GetParam();
    EXPECT_EQ(dao::sql::LikePattern(QString::fromUtf8(c.pattern)).matches(QString::fromUtf8(c.text)), c.matches)
        << c.pattern << " / " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Patterns, LikeTest, ::testing::ValuesIn(kLikes));

// A pattern of many stars on a long text stays linear.
TEST(LikeTest, ManyStarsDoNotBacktrackExponentially)
{
    // With no b in the text the match must fail, which makes a naive matcher try every way of
    // sharing 5000 letters among the stars.
    const QString text(5000, QLatin1Char('a'));
    EXPECT_FALSE(dao::sql::LikePattern(QStringLiteral("*a*a*a*a*a*a*a*a*a*b")).matches(text));
}

} // namespace
