/*
 * Checks the helpers behind the fax address book and journal: the next free code, the splitting of
 * separated text, the cleaning of a typed number and the purge of old lines. Those that need
 * tables run on a real Fax.mdb from the fixture, filled by plain INSERT statements. The purge is
 * given its current day, so the limits it computes are the same on each run.
 */
#include "FaxFixture.h"

#include "fax/FaxPurge.h"
#include "fax/FaxRecords.h"
#include "fax/FaxServices.h"
#include "support/MessageRecorder.h"

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FaxRecordsTest : public FaxFixture {};

} // namespace

TEST_F(FaxRecordsTest, PremierCodeLibreOfTheAddressBook)
{
    auto db = openFaxDb();
    auto rs = db->OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
    // On an empty table the width alone shapes the code: 1 padded with zeros to eight characters.
    EXPECT_EQ(PremierCodeLibre(*rs, QStringLiteral("Code"), 8).toString(), QStringLiteral("00000001"));
    EXPECT_TRUE(TableFaxVide(*rs));
    // An empty table gives the first code whatever code is given.
    EXPECT_EQ(PremierCodeLibre(*rs, QStringLiteral("Code"), 8, QStringLiteral("AB99")).toString(),
              QStringLiteral("00000001"));

    db->Execute(QStringLiteral("INSERT INTO Annuaire (Code, Nom) VALUES ('00000007', 'A')"));
    rs = db->OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
    struct Case {
        const char* code;
        const char* next;
        bool message;
    };
    // The table now has a row, so the given code is followed. AB09 carries within its digits to
    // AB10. ABC has no digits to count on and gives an empty result silently. AB99 has no
    // successor with two digits, so it gives an empty result and a message.
    const Case cases[] = {{"AB09", "AB10", false}, {"00000041", "00000042", false}, {"ABC", "", false},
                          {"AB99", "", true}};
    for (const Case& c : cases) {
        MessageRecorder m;
        EXPECT_EQ(PremierCodeLibre(*rs, QStringLiteral("Code"), 8, QString::fromLatin1(c.code)).toString(),
                  QString::fromLatin1(c.next))
            << c.code;
        // Fatal on purpose: the checks below read the first message, which must exist.
        ASSERT_EQ(m.texts.size(), c.message ? 1 : 0) << c.code;
        if (c.message) {
            EXPECT_EQ(m.shown[0].lines,
                      QStringList({QStringLiteral("Impossible de déterminer le premier"),
                                   QStringLiteral("code qui suit 'AB99'.")}));
            EXPECT_EQ(m.titles[0], QStringLiteral("Premier code disponible"));
        }
    }
    // Without a code the last one of the table is followed.
    db->Execute(QStringLiteral("INSERT INTO Annuaire (Code, Nom) VALUES ('00000012', 'B')"));
    auto full = db->OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
    EXPECT_FALSE(TableFaxVide(*full));
    // The codes between 00000007 and 00000012 are free, yet the result is 00000013: the last code
    // is followed and gaps are not filled.
    EXPECT_EQ(PremierCodeLibre(*full, QStringLiteral("Code"), 8).toString(), QStringLiteral("00000013"));
}

TEST_F(FaxRecordsTest, PremierCodeLibreOfANumberField)
{
    auto db = openFaxDb();
    auto rs = db->OpenRecordset(QStringLiteral("Journal"), dao::dbOpenTable);
    // A number field gives 1 for an empty table, without padding.
    EXPECT_EQ(PremierCodeLibre(*rs, QStringLiteral("Page"), 2).toInt(), 1);
    db->Execute(QStringLiteral("INSERT INTO Journal (Page) VALUES (5)"));
    auto one = db->OpenRecordset(QStringLiteral("Journal"), dao::dbOpenTable);
    EXPECT_EQ(PremierCodeLibre(*one, QStringLiteral("Page"), 2).toInt(), 6);
    // The successor of 99 does not fit in two digits, so the value reads as 0.
    EXPECT_EQ(PremierCodeLibre(*one, QStringLiteral("Page"), 2, 99).toInt(), 0);
}

TEST(FaxRecordsExtraitChampTest, TakesThePartBeforeTheSeparator)
{
    // Each call removes the part it returns and the separator after it from text, so repeated
    // calls walk through the parts.
    QString text = QStringLiteral("12;0102;;fin");
    EXPECT_EQ(ExtraitChamp(text, QStringLiteral(";")), QStringLiteral("12"));
    EXPECT_EQ(ExtraitChamp(text, QStringLiteral(";")), QStringLiteral("0102"));
    // Two separators in a row enclose an empty part, which is returned as such and not skipped.
    EXPECT_EQ(ExtraitChamp(text, QStringLiteral(";")), QString());
    EXPECT_EQ(text, QStringLiteral("fin"));
    // Without a separator the whole rest is taken and text becomes empty; further calls then
    // return an empty string.
    EXPECT_EQ(ExtraitChamp(text, QStringLiteral(";")), QStringLiteral("fin"));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(ExtraitChamp(text, QStringLiteral(";")), QString());
}

TEST(FaxRecordsFormateNumeroFaxTest, TheNumberKeepsItsDigitsOnly)
{
    for (const char* typed : {"01 23-45.67.89", "0123456789", " 01.23.45.67.89 "}) {
        // The result goes into the shared currentFax(), which is why the test resets it at the
        // end.
        FormateNumeroFax(QString::fromLatin1(typed), QString(), QString(), QString(), QString());
        EXPECT_EQ(currentFax().number, QStringLiteral("0123456789")) << typed;
    }
    currentFax() = printing::FaxData();
}

TEST_F(FaxRecordsTest, PurgeOfCancelledSendingsTouchesNothingElse)
{
    auto db = openFaxDb();
    db->Execute(QStringLiteral("INSERT INTO Journal (NumFax, Resultat) VALUES ('1', 'Emission annulée')"));
    db->Execute(QStringLiteral("INSERT INTO Journal (NumFax, Resultat) VALUES ('2', 'Emission du document réalisée')"));
    // The trailing space makes this result differ from the cancelled one. The line must stay,
    // which shows that the whole text is compared.
    db->Execute(QStringLiteral("INSERT INTO Journal (NumFax, Resultat) VALUES ('3', 'Emission annulée ')"));
    db->Execute(QStringLiteral("INSERT INTO Erreur (NumFax, Resultat) VALUES ('4', 'Emission annulée')"));
    purgeJournal(*db, QStringLiteral("ANNUL"), 0, QDate(2024, 3, 20));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT NumFax FROM Journal ORDER BY NumFax"));
    QStringList left;
    for (; !rs->Eof(); rs->MoveNext())
        left << rs->Fields(0).Value().toString();
    EXPECT_EQ(left, QStringList({QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM Erreur")), 1);
}

TEST_F(FaxRecordsTest, PurgeByAgeKeepsTheLinesOfTheLimitDay)
{
    // Fifteen days before 20 March is 5 March, written month first as the SQL date literal needs.
    // Midnight of that day is the limit, so a line of 5 March at 08:00 stays and one of 4 March at
    // 23:59 goes.
    EXPECT_EQ(purgeStatement(QStringLiteral("DUREE"), 15, QDate(2024, 3, 20)),
              QStringLiteral("Delete from Journal where DateHeureEnv < #03/05/2024#"));
    auto db = openFaxDb();
    db->Execute(QStringLiteral("INSERT INTO Journal (NumFax, DateHeureEnv) VALUES ('old', #03/04/2024 23:59:00#)"));
    db->Execute(QStringLiteral("INSERT INTO Journal (NumFax, DateHeureEnv) VALUES ('limit', #03/05/2024 08:00:00#)"));
    db->Execute(QStringLiteral("INSERT INTO Journal (NumFax, DateHeureEnv) VALUES ('today', #03/20/2024 10:00:00#)"));
    purgeJournal(*db, QStringLiteral("DUREE"), 15, QDate(2024, 3, 20));
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM Journal")), 2);
    // With 0 days the limit is the given day itself: the line of 5 March goes too and only today's
    // is left.
    purgeJournal(*db, QStringLiteral("DUREE"), 0, QDate(2024, 3, 20));
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM Journal WHERE NumFax='today'")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM Journal")), 1);
}
