/*
 * Checks the two notations for entry formats against each other. A long format is parsed into an
 * EntryFormat and written out by shortFormat; a short one is applied to an EntryFormat and must
 * come back unchanged. The other tests read single fields, since the short form cannot say all
 * that an EntryFormat holds. applyShortFormat works on an existing object, so what it clears and
 * what it keeps is checked by applying it to one already filled.
 */
#include <gtest/gtest.h>

#include "platform/entry/EntryFormat.h"

using namespace entry;

namespace {

struct LongCase {
    const char* longFormat;
    int type;
    // Follows its own order, not that of the long form: AFF=0: precedes Plg there, but its B comes
    // last here, as in 2.2;>0;<99.99;B. Obl=N leaves no trace, so D RCH Obl=N gives JMA;R.
    const char* shortForm;
};

class EntryFormatLongFormatTest : public ::testing::TestWithParam<LongCase> {};

TEST_P(EntryFormatLongFormatTest, ReadsBackAsShortForm)
{
    const LongCase& c = GetParam();
    const EntryFormat f = parseLongFormat(QString::fromUtf8(c.longFormat));
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(shortFormat(f), QString::fromUtf8(c.shortForm));
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, EntryFormatLongFormatTest,
    ::testing::Values(LongCase{"A8 Car=M RCH Sel=-1 ", TypeText, "8;M;R;S"},
                      LongCase{"A30 Car=m ", TypeText, "30;m"},
                      LongCase{"A8 Car=* ", TypeText, "8;*"},
                      LongCase{"N8.0 AFF=0: Plg=0->", TypeNumber, "8.0;>0;B"},
                      LongCase{"N2.2 AFF=0: Plg=0->99.99", TypeNumber, "2.2;>0;<99.99;B"},
                      LongCase{"N2.2 AFF=0: Plg=0.01->", TypeNumber, "2.2;>0.01;B"},
                      LongCase{"N10.Q Cad=G", TypeNumber, "10.Q;G"},
                      LongCase{"D RCH Obl=N ", TypeDate, "JMA;R"},
                      LongCase{"M \"&Oui;&Non;\" Rch=F ", TypeChoice, "&Oui;&Non;#F"},
                      LongCase{"M \"&Ecran;&Imprimante Soignée;\" Rch=F", TypeChoice,
                               "&Ecran;&Imprimante Soignée;#F"}));

TEST(EntryFormatLongFormatTest, KeepsTheOptionsTheShortFormCannotSay)
{
    const EntryFormat f =
        parseLongFormat("A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=O Plg=4457*");
    EXPECT_EQ(f.length, 9);
    // Pad=D0 splits into the fill character 0 and the side it goes on, the right: 445712 becomes
    // 445712000.
    EXPECT_EQ(f.padChar, QLatin1Char('0'));
    EXPECT_TRUE(f.padRight);
    EXPECT_EQ(f.allowed, "[A-Z][0-9]");
    EXPECT_TRUE(f.mandatory);
    EXPECT_EQ(f.pattern, "4457*");

    // A short form set afterwards (decimals applied, say) keeps them.
    EntryFormat g = f;
    applyShortFormat(g, "9;M", TypeText);
    EXPECT_TRUE(g.mandatory);
    EXPECT_EQ(g.pattern, "4457*");
}

struct ShortCase {
    const char* format;
    int type;
};

class EntryFormatShortFormatTest : public ::testing::TestWithParam<ShortCase> {};

TEST_P(EntryFormatShortFormatTest, RoundTrips)
{
    EntryFormat f;
    applyShortFormat(f, QString::fromUtf8(GetParam().format), GetParam().type);
    // Holds only for short forms already written the way shortFormat does it; 8.2;>5;>0 would come
    // back as 8.2;>5.
    EXPECT_EQ(shortFormat(f), QString::fromUtf8(GetParam().format));
}

INSTANTIATE_TEST_SUITE_P(Grammar, EntryFormatShortFormatTest,
                         ::testing::Values(ShortCase{"20;m", TypeText}, ShortCase{"8;M;R;S", TypeText},
                                           ShortCase{"2.2;>0;<99.99;B", TypeNumber},
                                           ShortCase{"6.4;G", TypeNumber}, ShortCase{"10.P", TypeNumber},
                                           ShortCase{"JMA", TypeDate}, ShortCase{"MA;R", TypeDate},
                                           ShortCase{"HM", TypeDate},
                                           ShortCase{"&Facture;&Avoir;&Toutes;#F", TypeChoice},
                                           ShortCase{"4457;F", TypeAccount}, ShortCase{"401;411;R", TypeAccount}));

TEST(EntryFormatShortFormatTest, ReadsNumberItems)
{
    EntryFormat f;
    applyShortFormat(f, "6.4;G;B", TypeNumber);
    EXPECT_EQ(f.digits, 6);
    EXPECT_EQ(f.decimals, 4);
    EXPECT_TRUE(f.leftAligned);
    EXPECT_TRUE(f.blankZero);
    // The same object again, so that the B of the first format has to be cleared by the second.
    applyShortFormat(f, "2.2;>0;<99.99", TypeNumber);
    // Dereferenced because a bound may be absent, which is not the same as a bound of 0.
    EXPECT_EQ(*f.lower, 0.0);
    EXPECT_DOUBLE_EQ(*f.upper, 99.99);
    EXPECT_FALSE(f.blankZero);
    applyShortFormat(f, "8.2;>5;>0;<700;<5000", TypeNumber);
    EXPECT_EQ(*f.lower, 5.0);
    EXPECT_EQ(*f.upper, 700.0);
    // Only the tightest bound on each side is stored, so >0 and <5000 cannot be written back.
    EXPECT_EQ(shortFormat(f), "8.2;>5;<700");
}

TEST(EntryFormatShortFormatTest, ChoiceListWithoutSeparatorBeforeClosingMark)
{
    EntryFormat f;
    applyShortFormat(f, "&Articles;Fact&ures;Fac&tures Four.#F", TypeChoice);
    // The & stays in the stored choice, where it marks the letter: Fact&ures gives U, and only the
    // display text drops it. The last choice ends at the # with no semicolon before it.
    EXPECT_EQ(f.choices, QStringList({"&Articles", "Fact&ures", "Fac&tures Four."}));
    EXPECT_TRUE(f.closedList);
    EXPECT_EQ(choiceLetter(f.choices[1]), "U");
    EXPECT_EQ(choiceDisplay(f.choices[2]), "Factures Four.");
}

TEST(EntryFormatShortFormatTest, AccountWithoutFIsMandatory)
{
    EntryFormat f;
    applyShortFormat(f, "4457", TypeAccount);
    EXPECT_TRUE(f.mandatory);
    EXPECT_EQ(f.roots, QStringList({"4457"}));
    // Applied over the mandatory format above, F has to clear the flag and not merely leave it
    // unset.
    applyShortFormat(f, "4;F", TypeAccount);
    EXPECT_FALSE(f.mandatory);
}

} // namespace
