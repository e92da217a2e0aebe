/*
 * Checks what becomes of text typed into a field: whether checkEntry accepts it, which normalised
 * text it keeps, and which message belongs to a format. A format string in long or short notation
 * is first parsed into an EntryFormat, which then goes to checkEntry with the typed text, or to
 * entryErrorText alone. The decimal markers P and Q take their value from setCompanyDecimals,
 * whose setting outlives the call, so tests that change it must put the default back before others
 * run.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "platform/entry/CompanyDecimals.h"
#include "platform/entry/EntryCheck.h"

using namespace entry;

namespace {

EntryFormat fromLong(const char* f) { return parseLongFormat(QString::fromUtf8(f)); }
EntryFormat fromShort(const char* f, int type)
{
    // Starts from a default EntryFormat because applyShortFormat leaves options such as the
    // pattern as it finds them.
    EntryFormat e;
    applyShortFormat(e, QString::fromUtf8(f), type);
    return e;
}

struct CheckCase {
    // Becomes the test name once blanks and signs are replaced, so two labels must still differ
    // after that.
    const char* label;
    EntryFormat format;
    const char* entered;
    bool ok;
    // Not read in refused rows, which leave it empty.
    const char* kept; // text the field keeps when accepted
};

class EntryCheckEntriesTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(EntryCheckEntriesTest, CheckedAgainstTheFormat)
{
    const CheckCase& c = GetParam();
    const EntryCheck r = checkEntry(c.format, QString::fromUtf8(c.entered));
    EXPECT_EQ(r.ok, c.ok) << c.label;
    // A refusal must come with some message, whose wording is not checked here. The message cannot
    // be taken from entryErrorText in all cases: that function gives an empty text for
    // &Oui;&Non;#F, while a refused choice in the same format still needs an error.
    if (c.ok)
        EXPECT_EQ(r.text, QString::fromUtf8(c.kept)) << c.label;
    else
        EXPECT_FALSE(r.error.isEmpty()) << c.label;
}

// Bounds are inclusive although written > and <: 700 passes <700 and 701 does not. When several
// are given the tightest counts, so >5;>0 refuses 4. The digit count limits the whole part, so
// N2.2 refuses 100, whereas text too long for its field is cut, abcdef to abc for a length of 3.
// Numbers may be typed with a comma or a point and are kept with a comma: 1 234,565 becomes
// 1234,57. Accounts are filled with zeros to nine characters, 411 to 411000000.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryCheckEntriesTest,
    ::testing::Values(
        CheckCase{"comma decimals", fromLong("N8.2"), "12,5", true, "12,50"},
        CheckCase{"point decimals", fromLong("N8.2"), "12.5", true, "12,50"},
        CheckCase{"grouped and rounded half up", fromLong("N8.2"), "1 234,565", true, "1234,57"},
        CheckCase{"not a number", fromLong("N8.2"), "12a", false, ""},
        CheckCase{"too many digits", fromLong("N2.2"), "100", false, ""},
        CheckCase{"empty number is zero", fromLong("N8.2"), "", true, "0,00"},
        CheckCase{"zero shown blank", fromLong("N8.0 AFF=0: Plg=0->"), "0", true, ""},
        CheckCase{"below range", fromLong("N8.0 AFF=0: Plg=0->"), "-1", false, ""},
        CheckCase{"upper bound included", fromLong("N2.2 Plg=0->99.99"), "99,99", true, "99,99"},
        CheckCase{"above range", fromShort("2.2;>0;<50", TypeNumber), "50,01", false, ""},
        CheckCase{"lower bound with decimals", fromLong("N2.2 Plg=0.01->"), "0", false, ""},
        CheckCase{"tightest upper bound", fromShort("8.2;>5;>0;<700;<5000", TypeNumber), "701", false, ""},
        CheckCase{"tightest lower bound", fromShort("8.2;>5;>0;<700;<5000", TypeNumber), "4", false, ""},
        CheckCase{"within the tightest bounds", fromShort("8.2;>5;>0;<700;<5000", TypeNumber), "700", true,
                  "700,00"},
        CheckCase{"comma bound included", fromShort("4.2;<5,5", TypeNumber), "5,5", true, "5,50"},
        CheckCase{"bound written >=", fromShort("2.2;>=0;<99.99", TypeNumber), "-1", false, ""},
        CheckCase{"bound written >= includes it", fromShort("2.2;>=0;<99.99", TypeNumber), "0", true, "0,00"},
        CheckCase{"above comma bound", fromShort("4.2;<5,5", TypeNumber), "5,51", false, ""},
        CheckCase{"upper case", fromLong("A8 Car=M"), "abc", true, "ABC"},
        CheckCase{"longer than the field", fromShort("3", TypeText), "abcdef", true, "abc"},
        CheckCase{"mandatory empty", fromLong("A8 Obl=O"), "  ", false, ""},
        CheckCase{"not mandatory empty", fromLong("A8 Obl=N"), "", true, ""},
        CheckCase{"filtered characters", fromLong("A4 Car=M Fil=@C@L"), "A-1", false, ""},
        CheckCase{"padded account pattern", fromLong("A9 Pad=D0 Car=M Fil=[A-Z][0-9] Obl=O Plg=4457*"),
                  "445712", true, "445712000"},
        CheckCase{"account pattern refused", fromLong("A9 Pad=D0 Car=M Fil=[A-Z][0-9] Obl=O Plg=4457*"),
                  "401", false, ""},
        CheckCase{"pattern with class", fromLong("A9 Car=M Plg=7[0-9]*"), "706A", true, "706A"},
        CheckCase{"pattern class refused", fromLong("A9 Car=M Plg=7[0-9]*"), "7A06", false, ""},
        CheckCase{"date digits", fromLong("D"), "150325", true, "15/03/25"},
        CheckCase{"date four-digit year", fromLong("D"), "15/03/2025", true, "15/03/25"},
        CheckCase{"date short parts", fromLong("D"), "1.3.45", true, "01/03/45"},
        CheckCase{"no such day", fromLong("D"), "31/02/25", false, ""},
        CheckCase{"date words", fromLong("D"), "hier", false, ""},
        CheckCase{"empty date", fromLong("D"), "", true, ""},
        CheckCase{"month and year", fromShort("MA", TypeDate), "0325", true, "03/25"},
        CheckCase{"hours and minutes", fromShort("HM", TypeDate), "14h30", true, "14:30"},
        CheckCase{"bad hour", fromShort("HM", TypeDate), "25:00", false, ""},
        CheckCase{"choice letter", fromShort("&Oui;&Non;#F", TypeChoice), "n", true, "N"},
        CheckCase{"choice outside closed list", fromShort("&Oui;&Non;#F", TypeChoice), "X", false, ""},
        CheckCase{"account padded", fromShort("4;F", TypeAccount), "411", true, "411000000"},
        CheckCase{"optional account", fromShort("4;F", TypeAccount), "", true, ""},
        CheckCase{"mandatory account", fromShort("4", TypeAccount), "", false, ""},
        CheckCase{"account of another root", fromShort("4;F", TypeAccount), "511", false, ""},
        CheckCase{"account without two digits", fromShort("F", TypeAccount), "4A1", false, ""}),
    [](const auto& info) {
        // googletest takes only letters, digits and underscores in a generated name, so "bound
        // written >=" becomes bound_written___.
        std::string s = info.param.label;
        // Edits the copy in place. The cast to unsigned char is needed because isalnum is
        // undefined for the negative values a plain char can hold.
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    });

TEST(EntryCheckEntriesTest, CompanyDecimalMarkers)
{
    // Q reads the second value: set to 3, it makes 1,23456 round to 1,235.
    setCompanyDecimals({2, 3, 2});
    const EntryCheck r = checkEntry(fromLong("N10.Q"), "1,23456");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.text, "1,235");
    // The number is the rounded one, in step with the text, and not the 1.23456 that was typed.
    EXPECT_DOUBLE_EQ(r.number, 1.235);
    // Back to the default, which the last check needs: Q then gives two decimals. The checks above
    // are EXPECT and not ASSERT, so a failure there does not skip this reset.
    setCompanyDecimals({});
    EXPECT_EQ(checkEntry(fromLong("N10.Q"), "1,23456").text, "1,23");
}

TEST(EntryCheckEntriesTest, DateWithoutYearTakesTheCurrentOne)
{
    // Four digits are read as day and month. 15 March exists in every year, so acceptance does not
    // hang on the date of the run, as it would with 29 February.
    const EntryCheck r = checkEntry(fromLong("D"), "1503");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.text, QStringLiteral("15/03/") + QDate::currentDate().toString("yy"));
}

// A row for entryErrorText. The unnamed namespace keeps it apart from the struct of the same name
// in errors_test.cpp, which has other members.
struct ErrorCase {
    // Given to fromShort as a plain number: the rows use 1 with numeric formats, 2 with a date, 4
    // with accounts, 0 with text and 3 with a choice.
    int type;
    const char* format;
    const char* text;
};

class EntryCheckErrorTextsTest : public ::testing::TestWithParam<ErrorCase> {
protected:
    // P reads the first value: with 3, the format 3.P runs up to 999,999.
    void SetUp() override { setCompanyDecimals({3, 2, 2}); }
    // Runs after a failed check too, so the three decimals do not leak into tests that expect the
    // default.
    void TearDown() override { setCompanyDecimals({}); }
};

// Account cases give only what follows the common account text.
const QString kAccount = QString::fromUtf8("!#Le compte saisi est invalide.@@Un compte doit être constitué de 2 "
                                           "chiffres@suivis de 7 caractères alphanumériques.");

TEST_P(EntryCheckErrorTextsTest, BuiltFromTheFormat)
{
    const ErrorCase& c = GetParam();
    // Account rows with an empty text therefore expect the common message alone, since F and R
    // name no root. In the text and choice rows, empty means no message at all.
    const QString expected = (c.type == TypeAccount ? kAccount : QString()) + QString::fromUtf8(c.text);
    EXPECT_EQ(entryErrorText(fromShort(c.format, c.type)), expected) << c.format;
}

// Missing bounds come from the digit count: 2.2 allows -99,99 to 99,99, and 4.2 starts at -9
// 999,99. For 10 or an empty format the limits are 100 000 000 000 000 either way. Bounds are
// printed with the decimals of the format, so 3.1 shows >2 as 2,0 wherever the items stand in the
// list. Account roots are joined by commas, with "ou" before the last.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryCheckErrorTextsTest,
    ::testing::Values(
        ErrorCase{1, "2.2;>0;<99.99;B", "!#Vous devez saisir une valeur@comprise entre 0,00 et 99,99"},
        ErrorCase{1, "2.2", "!#Vous devez saisir une valeur@comprise entre -99,99 et 99,99"},
        ErrorCase{1, "8.0", "!#Vous devez saisir une valeur@comprise entre -99 999 999 et 99 999 999"},
        // The lowest upper bound and the highest lower bound win, in any order.
        ErrorCase{1, "<50;3.1;<20;>-5;>2", "!#Vous devez saisir une valeur@comprise entre 2,0 et 20,0"},
        ErrorCase{1, "8.2;>5;>0;<700;<5000", "!#Vous devez saisir une valeur@comprise entre 5,00 et 700,00"},
        ErrorCase{1, "8.2;>0;>5;<5000;<700", "!#Vous devez saisir une valeur@comprise entre 5,00 et 700,00"},
        // A bound written with a decimal comma keeps its decimals.
        ErrorCase{1, "4.2;<5,5", "!#Vous devez saisir une valeur@comprise entre -9 999,99 et 5,50"},
        ErrorCase{1, "3.P", "!#Vous devez saisir une valeur@comprise entre -999,999 et 999,999"},
        ErrorCase{1, "10", "!#Vous devez saisir une valeur@comprise entre -100 000 000 000 000 et 100 000 000 000 000"},
        ErrorCase{1, "", "!#Vous devez saisir une valeur@comprise entre -100 000 000 000 000 et 100 000 000 000 000"},
        ErrorCase{2, "JMA", "!#La date saisie est invalide !"},
        ErrorCase{4, "F", ""}, ErrorCase{4, "R", ""},
        ErrorCase{4, "401;411;R;419", "@@Le compte attendu ici doit être de@racine 401, 411 ou 419."},
        ErrorCase{4, "F;401", "@@Le compte attendu ici doit être de@racine 401."},
        ErrorCase{4, "4457;F", "@@Le compte attendu ici doit être de@racine 4457."},
        ErrorCase{0, "20;m", ""}, ErrorCase{3, "&Oui;&Non;#F", ""}));

} // namespace
