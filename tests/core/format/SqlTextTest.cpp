/*
 * Checks that sqlText wraps a text in the chosen delimiter and doubles that delimiter inside it.
 */
#include "core/format/SqlText.h"

#include <gtest/gtest.h>

TEST(SqlTextTest, DelimiterDoubledInside)
{
    struct Case {
        const char* texte;
        char delimiter;
        const char* literal;
    };
    // Only the chosen delimiter is doubled. Two apostrophes become four, plus the outer pair: six.
    for (const Case& c : {Case{"DUPONT", '"', "\"DUPONT\""},
                          Case{"dit \"le grand\"", '"', "\"dit \"\"le grand\"\"\""},
                          Case{"O'Brien", '"', "\"O'Brien\""},
                          Case{"O'Brien", '\'', "'O''Brien'"},
                          Case{"''", '\'', "''''''"},
                          Case{"", '\'', "''"}})
        EXPECT_EQ(sqlText(QString::fromUtf8(c.texte), QLatin1Char(c.delimiter)), QString::fromUtf8(c.literal)) << c.texte;
}
