/*
 * Checks how the next free code of a table is found: nextCodeAfter adds one to the digits that end
 * a code, and ProchainCode applies it to a start, then tests the result against the table and the
 * width. The start is the caller's, else the "Dernier code" setting that EcritDernierCode writes;
 * when that leads nowhere, the last code of the index serves instead. The result is only a
 * proposal, so a clash between two workstations comes out at the save, through EnregistreModif.
 */
#include "core/tables/ProchainCode.h"

#include <QFile>

#include "support/MessageRecorder.h"
#include "support/RecordsFixture.h"
#include "core/tables/LockedWrite.h"

TEST(ProchainCodeNextCodeAfterTest, NumericEndPlusOne)
{
    // Only the digits at the end count: in F2024-0999 the 2024 stays as it is. A code without
    // final digits gives an empty string. The last row is above the signed 64-bit range, so the
    // sum cannot go through a qint64.
    const struct { const char* code; const char* next; } cases[] = {
        {"DEV00099", "DEV00100"}, // the zero run loses a zero
        {"A9", "A10"},            // no zero to drop
        {"DEV00005", "DEV00006"},
        {"00000001", "00000002"},
        {"0000", "0001"},
        {"99999999", "100000000"}, // the caller checks the width
        {"F2024-0999", "F2024-1000"},
        {"ABC", ""},
        {"", ""},
        {"12345678901234567899", "12345678901234567900"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextCodeAfter(QString::fromLatin1(c.code)), QString::fromLatin1(c.next)) << c.code;
}

using ProchainCodeRecordsTest = RecordsTest;

TEST_F(ProchainCodeRecordsTest, EmptyTableGivesTheFirstCode)
{
    MessageRecorder messages;
    // With neither a setting nor a row, a text field gets 1 padded with zeros to the width of 8,
    // and a number field gets plain 1.
    EXPECT_EQ(ProchainCode(table("Devis").get(), "Code", 8), QVariant(QStringLiteral("00000001")));
    EXPECT_EQ(ProchainCode(table("Salarie").get(), "Numero", 5).toInt(), 1);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ProchainCodeRecordsTest, FollowsTheLastCodeGiven)
{
    add("Devis", {"DEV00099", "Dupont"});
    // A9 sorts before DEV00099, so the A10 expected below can only come from the setting: the last
    // code of the index would give DEV00100.
    add("Devis", {"A9", "Martin"});
    MessageRecorder messages;
    EcritDernierCode("Devis", "DEV00099");
    EXPECT_EQ(ProchainCode(table("Devis").get(), "Code", 8).toString(), QStringLiteral("DEV00100"));
    // The spaces around the code must not count, or A9 would not be found in the table.
    EcritDernierCode("Devis", "  A9 ");
    EXPECT_EQ(ProchainCode(table("Devis").get(), "Code", 8).toString(), QStringLiteral("A10"));
    // A start given by the caller wins over the setting.
    EXPECT_EQ(ProchainCode(table("Devis").get(), "Code", 8, "DEV00099").toString(), QStringLiteral("DEV00100"));
    EXPECT_TRUE(messages.texts.isEmpty());
    // The operation itself never moves "Dernier code".
    EXPECT_EQ(LitParametreDossier("Devis", "Dernier code"), QStringLiteral("A9"));
}

TEST_F(ProchainCodeRecordsTest, FallsBackOnTheLastCodeOfTheIndex)
{
    add("Devis", {"ABC", "x"});
    add("Devis", {"DEV00005", "x"});
    add("Devis", {"99999999", "x"}); // sorts first: its successor is too wide anyway
    MessageRecorder messages;
    // None of these starts leads straight to a free code: ABC has no digits, 99999999 would need
    // nine characters out of 8, DEV00050 has no row, and DEV00004 leads to DEV00005, which exists.
    // Each time the answer is one after DEV00005, the last code in index order.
    const char* starts[] = {"ABC", "99999999", "DEV00050" /* not in the table */, "DEV00004" /* next taken */};
    add("Devis", {"DEV00004", "x"});
    for (const char* start : starts) {
        EcritDernierCode("Devis", start);
        EXPECT_EQ(ProchainCode(table("Devis").get(), "Code", 8).toString(), QStringLiteral("DEV00006")) << start;
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Other workstations saved after "Dernier code" and have yet to write it;
// the last code of the index, a name, has no successor.
TEST_F(ProchainCodeRecordsTest, PassesOverTheCodesSavedSinceTheLastCodeGiven)
{
    // TESSIER sorts last and ends in no digit, so falling back on the index would give nothing.
    // The search has to count on from C0000011 past 12 and 13, up to 14.
    for (const char* code : {"C0000011", "C0000012", "C0000013", "TESSIER"})
        add("Devis", {code, "x"});
    add("Salarie", {41, "x"});
    add("Salarie", {42, "x"});
    add("Salarie", {43, "x"});
    // The 100 tells the two ways apart: counting on from 41 stops at the gap, 44, while the last
    // number of the index would give 101.
    add("Salarie", {100, "x"});
    EcritDernierCode("Devis", "C0000011");
    EcritDernierCode("Salarie", "41");
    MessageRecorder messages;
    EXPECT_EQ(ProchainCode(table("Devis").get(), "Code", 8).toString(), QStringLiteral("C0000014"));
    EXPECT_EQ(ProchainCode(table("Salarie").get(), "Numero", 5).toInt(), 44);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
}

TEST_F(ProchainCodeRecordsTest, NoNumberedCodeGivesEmptySilently)
{
    // Codes made of letters, as customers' names: nothing to count up from.
    add("Devis", {"ABC", "x"});
    add("Devis", {"ZZZ", "x"});
    EcritDernierCode("Devis", "ABC");
    MessageRecorder messages;
    EXPECT_EQ(ProchainCode(table("Devis").get(), "Code", 8), QVariant(QString()));
    // An empty setting leaves only the last code of the index, ZZZ, which has no number either.
    EcritDernierCode("Devis", "");
    EXPECT_EQ(ProchainCode(table("Devis").get(), "Code", 8), QVariant(QString()));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ProchainCodeRecordsTest, ANumberedCodeWithoutRoomGivesEmptyAndTheMessage)
{
    add("Devis", {"ABC", "x"});
    // One more would be D10000000, nine characters for a width of 8. This row is also the last of
    // the index, so the fallback meets the same limit. Unlike a code of letters, a number that has
    // run out of room is reported.
    add("Devis", {"D9999999", "x"});
    EcritDernierCode("Devis", "D9999999");
    MessageRecorder messages;
    EXPECT_EQ(ProchainCode(table("Devis").get(), "Code", 8), QVariant(QString()));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Impossible de déterminer le premier\ncode qui suit 'D9999999'."));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Premier code disponible"));
    EXPECT_EQ(ProchainCode(table("Devis").get(), "Code", 8, QString(), false), QVariant(QString()));
    EXPECT_EQ(messages.texts.size(), 1); // no report asked
}

TEST_F(ProchainCodeRecordsTest, AMissingSettingIsWrittenEmpty)
{
    add("Devis", {"DEV00005", "x"});
    // The setting has not been written in this test, so the answer comes from the index; the call
    // itself leaves the empty entry in the ini file.
    EXPECT_EQ(ProchainCode(table("Devis").get(), "Code", 8).toString(), QStringLiteral("DEV00006"));
    QFile ini(dir.filePath("Ste.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("Dernier code=")));
}

TEST_F(ProchainCodeRecordsTest, NumericCodes)
{
    add("Salarie", {41, "Durand"});
    add("Salarie", {42, "Petit"});
    MessageRecorder messages;
    EcritDernierCode("Salarie", "41");
    EXPECT_EQ(ProchainCode(table("Salarie").get(), "Numero", 5).toInt(), 43); // 42 taken: after the last
    EcritDernierCode("Salarie", "42");
    EXPECT_EQ(ProchainCode(table("Salarie").get(), "Numero", 5).toInt(), 43);
    // Even for a number field, failure is an empty string and not 0 or null. This is the one call
    // of the test that reports.
    EXPECT_EQ(ProchainCode(table("Salarie").get(), "Numero", 1), QVariant(QString())); // 43 is too wide
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(ProchainCodeRecordsTest, AKeyOfSeveralFieldsIsNotSought)
{
    // The same Code may stand on several rows here, told apart by Num, so a code alone does not
    // identify a record. The next code is the last one plus one.
    add("Ligne", {"L0000007", 1});
    add("Ligne", {"L0000007", 2});
    EcritDernierCode("Ligne", "L0000007");
    MessageRecorder messages;
    EXPECT_EQ(ProchainCode(table("Ligne").get(), "Code", 8).toString(), QStringLiteral("L0000008"));
    EXPECT_EQ(ProchainCode(table("Ligne").get(), "Num", 8, "2", false), QVariant(QString()));
}

TEST_F(ProchainCodeRecordsTest, TwoWorkstationsNeverSaveTheSameCodeTwice)
{
    add("Devis", {"DEV00099", "x"});
    EcritDernierCode("Devis", "DEV00099");
    // A second connection on the same file plays the other workstation.
    auto other = OuvreBase({path});
    auto mine = table("Devis");
    auto theirs = table("Devis", other.get());
    const QString myCode = ProchainCode(mine.get(), "Code", 8).toString();
    const QString theirCode = ProchainCode(theirs.get(), "Code", 8, QString(), true, other.get()).toString();
    ASSERT_EQ(myCode, QStringLiteral("DEV00100"));
    // Asking reserves nothing: the code stays free for everyone until a record carrying it is
    // saved.
    ASSERT_EQ(theirCode, myCode); // both asked before either saved

    mine->AddNew();
    mine->Fields("Code").SetValue(myCode);
    ASSERT_EQ(EnregistreModif(mine.get()), 0);

    MessageRecorder messages;
    theirs->AddNew();
    theirs->Fields("Code").SetValue(theirCode);
    // The first save has taken DEV00100, so this one is refused with 1 and a message, not with an
    // exception.
    EXPECT_EQ(EnregistreModif(theirs.get()), 1);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral(" Les données ont été mises à jour par une autre tâche."));
    // The refused record is still being added, so it is dropped before the next code is asked for;
    // DEV00100 is now taken and gets passed over.
    theirs->CancelUpdate();
    // Asked again, the second workstation gets the next free code.
    EXPECT_EQ(ProchainCode(theirs.get(), "Code", 8, QString(), true, other.get()).toString(),
              QStringLiteral("DEV00101"));
    FermeBase(other);
}
