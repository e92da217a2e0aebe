/*
 * Checks the small text helpers used while typing a survey, each from a zone's text and, for most,
 * a caret position: turning "*" into "×", finding the next "?", spacing an inserted variable and
 * reading a name from the variables list. They need no window, so tables of short cases cover
 * them.
 */
#include "estimate_tools/surveyentry/EntryAids.h"

#include <gtest/gtest.h>

namespace {

using namespace surveyentry;

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(EntryAidsTest, StarBecomesTimesOnlyOutsideQuotesOfTheCaretLine)
{
    struct Case {
        const char* text;
        int caret;
        bool times;
    };
    // Quotes are counted from the start of the caret's line: an odd number means an open text. In
    // the fifth case three quotes precede the caret, so "*" stays.
    const Case cases[] = {
        {"10 ", 3, true},
        {"", 0, false},          // the very start of the zone keeps "*"
        {"\"a ", 3, false},      // inside an open text
        {"\"a\" ", 4, true},     // after a closed one
        {"\"a\" & \"b", 8, false},
        {"x\n", 2, true},        // a line start that is not the zone's
        {"\"\n", 2, true},       // quotes of the line above do not count
        {"\"a\n\"b", 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(starBecomesTimes(u8(c.text), c.caret), c.times) << c.text << " at " << c.caret;
}

TEST(EntryAidsTest, NextUnknownGoesRoundOnce)
{
    struct Case {
        const char* text;
        int caret;
        int found;
    };
    // The search begins at the caret and wraps once: from 3 it finds the mark at 6, from 5 in "a ?
    // b" it comes back to 2.
    const Case cases[] = {
        {"a ? b ?", 0, 2}, {"a ? b ?", 3, 6}, {"? x", 1, 0}, {"a ? b", 5, 2}, {"none", 2, -1}, {"", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextUnknown(u8(c.text), c.caret), c.found) << c.text << " from " << c.caret;
}

TEST(EntryAidsTest, AVariableIsInsertedBetweenBlanks)
{
    struct Case {
        const char* text;
        int caret;
        const char* inserted;
    };
    // A leading blank is added only when the character before the caret is not already a blank,
    // tab or line break; the trailing one is there in each case.
    const Case cases[] = {
        {"", 0, "[L] "}, {"10 ×", 4, " [L] "}, {"10 × ", 5, "[L] "}, {"10\n", 3, "[L] "}, {"10\t", 3, "[L] "},
        {"ab", 1, " [L] "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(variableInsertion(u8(c.text), c.caret, QStringLiteral("[L]")), u8(c.inserted)) << c.text;
}

TEST(EntryAidsTest, AListLineNamesTheTextBeforeItsTab)
{
    // Headings and ruled lines hold no tab and therefore give no name.
    EXPECT_EQ(variableOfLine(QStringLiteral(" [Long] \t4,5")), "[Long]");
    EXPECT_EQ(variableOfLine(QStringLiteral("Variables locales")), "");
    EXPECT_EQ(variableOfLine(QString(14, QChar(0x00AF))), "");
}

} // namespace
