/*
 * Checks which code a new section gets and when the store stops taking more sections or subtotals.
 * NewSectionCode reads the codes in use from one string of two-character pairs, each followed by a
 * space, which codesOf builds from a list.
 */
#include "StoreFixture.h"

#include "documents/editor/SectionCodes.h"
#include "support/MessageRecorder.h"

using namespace body;

namespace {

QString codesOf(const QStringList& pairs)
{
    QString codes;
    for (const QString& p : pairs)
        codes += p + QLatin1Char(' ');
    return codes;
}

// Pairs in base 36, first character slowest: i = 35 gives "0Z" and i = 36 gives "10". The count
// may not exceed 36 * 36, or i / 36 would run past the alphabet.
QStringList allPairs(int count)
{
    const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QStringList pairs;
    for (int i = 0; i < count; ++i)
        pairs << QString(alphabet.at(i / 36)) + alphabet.at(i % 36);
    return pairs;
}

} // namespace

TEST(SectionCodesNewSectionCodeTest, TakesTheFirstFreePairOfTheAlphabet)
{
    struct Case {
        QStringList taken;
        const char* expected;
    } cases[] = {
        {{"00"}, "01"},
        {allPairs(10), "0A"},                       // after "09"
        {allPairs(36), "10"},                       // the first character moves after "0Z"
        {{"00", "02", "03"}, "01"},                 // a freed code is taken again
        {{"00", "01", "03"}, "02"},
        {allPairs(36 * 36), ""},                    // every pair taken
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewSectionCode(codesOf(c.taken)), QString::fromLatin1(c.expected)) << c.taken.size();
    EXPECT_EQ(NewSectionCode(smallBody().sectionCodes()), QStringLiteral("04"));
}

TEST(SectionCodesCanAddSectionTest, RefusesTheFiveHundredAndFirstEntry)
{
    LineStore s;
    for (int i = 1; i <= kMaxSections; ++i) {
        LigneDocument l = LineStore::emptyRecord();
        l.NumBuf = i;
        l.Type = i % 2 ? kSection : kSubtotal;
        l.Qte = i % 2 ? 1 : 0;
        s.append(l);
        // The last line is in the store but its code is not yet registered, so one more entry must
        // still be accepted, without a message.
        if (i == kMaxSections) {
            MessageRecorder told;
            EXPECT_TRUE(CanAddSection(s));
            EXPECT_TRUE(told.texts.isEmpty());
        }
        // The code is drawn from those already registered, so addSection has to run before the
        // next turn.
        const QString code = NewSectionCode(s.sectionCodes());
        s.at(i).IdTranche = code;
        s.addSection({i, l.Type, 1, QString()}, code);
    }
    MessageRecorder told;
    EXPECT_FALSE(CanAddSection(s));
    EXPECT_EQ(told.texts, QStringList{QStringLiteral("Nombre maximum de tranches ou sous-totaux atteint")});
    EXPECT_EQ(told.titles, QStringList{QStringLiteral("Information")});
}
