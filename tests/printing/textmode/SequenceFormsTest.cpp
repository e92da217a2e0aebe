#include "printing/textmode/SequenceForms.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace printing;

TEST(SequenceFormsTest, AsciiTokensBecomeTheirCodes)
{
    const struct {
        const char* ascii;
        const char* decimal;
    } cases[] = {
        {"Esc (65) B", "27 65 66"},   // a control name, a code in parentheses, a letter
        {"SO", "14"},
        {"esc nul spc", "27 0 32"},   // names ignore case; "Spc" is 32
        {"BS HT LF", "8 9 10"},
        {"Esc&l0O", "69 115 99 38 108 48 79"},   // not a name: characters
        {"AEsc", "65 27"},            // the rest of a token is a token again
        {"(27)(69)", "27 69"},
        {"(300)", "40 51 48 48 41"},  // out of range: characters
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(asciiToDecimal(QString::fromUtf8(c.ascii)), QString::fromUtf8(c.decimal)) << c.ascii;
}

TEST(SequenceFormsTest, CodesShowAsNamesOrCharacters)
{
    const struct {
        const char* decimal;
        const char* ascii;
    } cases[] = {
        {"27 13 65", "Esc (13) A"},
        {"27 69", "Esc E"},
        {"0 32 33", "(0) (32) !"},
        {"27 abc 256 -1 66", "Esc B"},   // what is not a code is dropped
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decimalToAscii(QString::fromUtf8(c.decimal)), QString::fromUtf8(c.ascii)) << c.decimal;
}

TEST(SequenceFormsTest, EveryCodeGoesThereAndBack)
{
    QStringList all;
    for (int code = 0; code <= 255; ++code)
        all << QString::number(code);
    const QString decimal = all.join(QLatin1Char(' '));
    EXPECT_EQ(asciiToDecimal(decimalToAscii(decimal)), decimal);
}
