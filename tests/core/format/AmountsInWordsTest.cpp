/*
 * Checks the spelling of numbers and money amounts in French words. NombreEnLettres takes a string
 * of digits and appends to a text the caller owns, while MontantEnLettres takes a variant and a
 * currency flag and returns the whole phrase with unit, cents and sign. Both are checked by tables
 * whose rows sit on the edges of the spelling rules.
 */
#include "core/format/AmountsInWords.h"

#include <gtest/gtest.h>

namespace {

// Starts from an empty text, so the result is the number alone, with no leading space.
QString words(const char* digits)
{
    QString out;
    NombreEnLettres(QString::fromLatin1(digits), out);
    return out;
}

} // namespace

TEST(AmountsInWordsNombreEnLettresTest, TraditionalSpelling)
{
    // The plural "s" of "cents" and "quatre-vingts" drops before another number word and before
    // "mille", but stays before "millions", which is a noun: 80000 is "quatre-vingt mille",
    // 80000000 "quatre-vingts millions". "Et" joins 21, 61 and 71 but not 81 or 91. Zero gives no
    // words, 1000 is "mille" without "un", and leading zeros do not count.
    const struct {
        const char* digits;
        const char* words;
    } cases[] = {
        {"0", ""},
        {"1", "un"},
        {"16", "seize"},
        {"17", "dix-sept"},
        {"21", "vingt et un"},
        {"22", "vingt-deux"},
        {"61", "soixante et un"},
        {"70", "soixante-dix"},
        {"71", "soixante et onze"},
        {"77", "soixante-dix-sept"},
        {"80", "quatre-vingts"},
        {"81", "quatre-vingt-un"},
        {"91", "quatre-vingt-onze"},
        {"97", "quatre-vingt-dix-sept"},
        {"100", "cent"},
        {"120", "cent vingt"},
        {"180", "cent quatre-vingts"},
        {"200", "deux cents"},
        {"201", "deux cent un"},
        {"301", "trois cent un"},
        {"1000", "mille"},
        {"1001", "mille un"},
        {"1100", "mille cent"},
        {"2000", "deux mille"},
        {"21000", "vingt et un mille"},
        {"80000", "quatre-vingt mille"},
        {"200000", "deux cent mille"},
        {"200080", "deux cent mille quatre-vingts"},
        {"1000000", "un million"},
        {"2000000", "deux millions"},
        {"80000000", "quatre-vingts millions"},
        {"200000000", "deux cents millions"},
        {"200000001", "deux cents millions un"},
        {"1000000000", "un milliard"},
        {"3200000000", "trois milliards deux cents millions"},
        {"001", "un"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words(c.digits), QString::fromLatin1(c.words)) << c.digits;
}

TEST(AmountsInWordsNombreEnLettresTest, AppendsToTheWordsSoFar)
{
    // The text already there is kept, and one space separates it from the new words.
    QString out = QStringLiteral("moins");
    NombreEnLettres(QStringLiteral("21"), out);
    EXPECT_EQ(out, QStringLiteral("moins vingt et un"));
}

TEST(AmountsInWordsMontantEnLettresTest, FrancsAndEuros)
{
    const struct {
        // A variant, so that one table can hold whole numbers, decimals and text.
        QVariant amount;
        // Chooses the small unit as well: cents with euros, centimes with francs.
        bool euro;
        const char* words;
    } cases[] = {
        {1, true, "un euro"},
        {1, false, "un franc"},
        {2.5, false, "deux francs et cinquante centimes"},
        {1000, false, "mille francs"},
        {80, true, "quatre-vingts euros"},
        {2000000, false, "deux millions de francs"},
        {1000000, true, "un million d'euros"},
        {2000001, true, "deux millions un euros"},
        {200000000, true, "deux cents millions d'euros"},
        {0.5, false, "cinquante centimes"},
        {1.01, true, "un euro et un cent"},
        {21.21, true, "vingt et un euros et vingt et un cents"},
        {-0.50, false, "moins cinquante centimes"},
        {-1.5, false, "moins un franc et cinquante centimes"},
        {2.675, true, "deux euros et soixante-huit cents"},
        {QStringLiteral("12"), true, "douze euros"},
        {QStringLiteral("abc"), true, ""},
        {0, true, ""},
        {1e12, true, "un billion d'euros"},
        {1e12 + 1, true, " "},
        {-2e12, false, " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MontantEnLettres(c.amount, c.euro), QString::fromUtf8(c.words)) << c.amount.toString().toStdString();
}
