/*
 * Checks that fax journal lines move to numbered text files and load back into the Archive table.
 * journal() adds lines to the database, archiveJournal() writes the old ones to a file and removes
 * them, and loadArchive() fills the table that archived() reads. Files written by hand through
 * archiveFile() cover shorter lines and repeated numbers. The tests share one open database
 * handle, made anew for each of them.
 */
#include "FaxFixture.h"

#include "fax/FaxArchive.h"

#include <QFile>

namespace {

// Journal lines sent on 1, 4, 5 and 20 March 2024.
class FaxArchiveTest : public FaxFixture {
protected:
    void SetUp() override
    {
        FaxFixture::SetUp();
        db = openFaxDb();
    }
    void TearDown() override
    {
        // Released before the base fixture is torn down, the reverse of the order in SetUp().
        db.reset();
        FaxFixture::TearDown();
    }
    // `sent` must follow the pattern dd/MM/yyyy hh:mm, or the date is invalid. IdFax is left to
    // the table, and the first line gets 1, as the tests below expect.
    void journal(const QString& sent, const QString& title = QStringLiteral("Devis"),
                 const QString& name = QStringLiteral("Dupont"))
    {
        auto rs = db->OpenRecordset(QStringLiteral("Journal"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields(QStringLiteral("NumFax")).SetValue(QStringLiteral("0102"));
        rs->Fields(QStringLiteral("DateHeureCreat")).SetValue(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
        rs->Fields(QStringLiteral("DateHeureEnv")).SetValue(QDateTime::fromString(sent, QStringLiteral("dd/MM/yyyy hh:mm")));
        rs->Fields(QStringLiteral("Concepteur")).SetValue(QStringLiteral("POSTE1"));
        rs->Fields(QStringLiteral("Debit")).SetValue(14400);
        rs->Fields(QStringLiteral("Resultat")).SetValue(QStringLiteral("Emission du document réalisée"));
        rs->Fields(QStringLiteral("Page")).SetValue(2);
        rs->Fields(QStringLiteral("Tentative")).SetValue(1);
        rs->Fields(QStringLiteral("Duree")).SetValue(35);
        rs->Fields(QStringLiteral("IdTiers")).SetValue(QStringLiteral("C1"));
        rs->Fields(QStringLiteral("NomTiers")).SetValue(name);
        rs->Fields(QStringLiteral("TitreFax")).SetValue(title);
        // The values set since AddNew() reach the table only here.
        rs->Update();
    }
    QString archiveFile(const QByteArray& bytes)
    {
        // The same path serves each call, so a new file replaces the previous one. It is closed on
        // return, before the caller loads it.
        const QString path = dir.filePath(QStringLiteral("test.Arc"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QList<QVariantMap> archived()
    {
        QList<QVariantMap> rows;
        // Sorted by number, so that the tests can address the rows by index.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Archive ORDER BY IdFax"));
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantMap row;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                row.insert(rs->Fields(i).Name(), rs->Fields(i).Value());
            rows << row;
        }
        return rows;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<dao::Database> db;
};

} // namespace

TEST_F(FaxArchiveTest, EachArchivingWritesTheNextFileWithOneCrlfLinePerJournalLine)
{
    journal(QStringLiteral("01/03/2024 09:30"));
    journal(QStringLiteral("04/03/2024 23:59"), QString(), QString());
    journal(QStringLiteral("05/03/2024 08:00"));
    journal(QStringLiteral("20/03/2024 10:00"));
    // 15 days before 20 March is 5 March: the line of 4 March at 23:59 is archived, and that of 5
    // March at 08:00 stays.
    const QString first = fax::archiveJournal(*db, 15, QDate(2024, 3, 20), data());
    EXPECT_EQ(first, data() + QStringLiteral("Archive/Arch0.Arc"));
    // Exactly the lines sent before 5 March leave the journal.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM Journal")), 2);
    const QByteArray bytes = read(first);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.endsWith("\r\n\r\n"));
    // The final CRLF is cut before the split on the line feed. The first line therefore keeps its
    // carriage return, as expected below, and the last one has none.
    const QList<QByteArray> lines = bytes.left(bytes.size() - 2).split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(QString::fromUtf8(lines[0]),
              QStringLiteral("1;0102;01/03/2024 08:00:00;01/03/2024 09:30:00;POSTE1;14400;Emission du document réalisée;"
                             "2;1;35;C1;Dupont;Devis\r"));
    EXPECT_EQ(QString::fromUtf8(lines[1]).count(QLatin1Char(';')), 12);
    // Thirteen fields, the last two empty, and no separator after the last.
    EXPECT_TRUE(lines[1].endsWith("C1;;")) << lines[1].toStdString();

    // Nothing old enough: no file.
    EXPECT_TRUE(fax::archiveJournal(*db, 15, QDate(2024, 3, 20), data()).isEmpty());
    // With 0 days the limit is 21 March itself, so the lines of 5 and 20 March both go. The number
    // is 1, as the call that found nothing used none up.
    EXPECT_EQ(fax::archiveJournal(*db, 0, QDate(2024, 3, 21), data()), data() + QStringLiteral("Archive/Arch1.Arc"));
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM Journal")), 0);
}

TEST_F(FaxArchiveTest, ValuesHoldingTheSeparatorLoadBackUnchanged)
{
    // The title holds one backslash, written twice for C++, and both values hold a semicolon.
    // Written as they are, these semicolons would shift the fields that follow.
    journal(QStringLiteral("01/03/2024 09:30"), QStringLiteral("Devis; lot 2\\3"), QStringLiteral("A;B"));
    const QString file = fax::archiveJournal(*db, 1, QDate(2024, 3, 20), data());
    EXPECT_EQ(fax::loadArchive(*db, file), 1);
    const QList<QVariantMap> rows = archived();
    ASSERT_EQ(rows.size(), 1);
    // Both special characters come back as they were, and IdTiers, which stands next to the name
    // in the file, is not shifted.
    EXPECT_EQ(rows[0].value(QStringLiteral("TitreFax")).toString(), QStringLiteral("Devis; lot 2\\3"));
    EXPECT_EQ(rows[0].value(QStringLiteral("NomTiers")).toString(), QStringLiteral("A;B"));
    EXPECT_EQ(rows[0].value(QStringLiteral("IdTiers")).toString(), QStringLiteral("C1"));
    EXPECT_EQ(rows[0].value(QStringLiteral("DateHeureEnv")).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    EXPECT_EQ(rows[0].value(QStringLiteral("Debit")).toInt(), 14400);
    EXPECT_EQ(rows[0].value(QStringLiteral("IdFax")).toInt(), 1);
}

TEST_F(FaxArchiveTest, OlderFilesShortLinesAndAFinalEmptyLineLoadAsWritten)
{
    // The first line has all 13 fields, the second has an empty send date and three empty last
    // fields, and the third stops after the number and the fax number.
    const QByteArray old = "7;0199;01/02/2024 08:00:00;01/02/2024 08:05:00;P1;9600;Emission annulée;0;1;40;C1;Dupont;Devis\r\n"
                           "9;0200;01/02/2024 08:00:00;;P1;0;Aucune réponse du modem;0;3;0;;;\r\n"
                           "12;0300\r\n";
    const QString plain = archiveFile(old);
    ASSERT_EQ(fax::loadArchive(*db, plain), 3);
    const QList<QVariantMap> rows = archived();
    ASSERT_EQ(rows.size(), 3);
    // The number comes from the file and is not given afresh, so 7, 9 and 12 also fix the order of
    // the rows.
    EXPECT_EQ(rows[0].value(QStringLiteral("IdFax")).toInt(), 7);
    EXPECT_EQ(rows[0].value(QStringLiteral("Resultat")).toString(), QStringLiteral("Emission annulée"));
    EXPECT_EQ(rows[0].value(QStringLiteral("TitreFax")).toString(), QStringLiteral("Devis"));
    // Empty last fields stay empty.
    EXPECT_TRUE(rows[1].value(QStringLiteral("DateHeureEnv")).isNull());
    EXPECT_TRUE(rows[1].value(QStringLiteral("IdTiers")).toString().isEmpty());
    EXPECT_TRUE(rows[1].value(QStringLiteral("TitreFax")).toString().isEmpty());
    EXPECT_EQ(rows[1].value(QStringLiteral("Tentative")).toInt(), 3);
    // A line of two fields is accepted, and the fields it lacks stay empty.
    EXPECT_EQ(rows[2].value(QStringLiteral("NumFax")).toString(), QStringLiteral("0300"));
    EXPECT_TRUE(rows[2].value(QStringLiteral("Resultat")).toString().isEmpty());

    // An empty line at the end adds nothing; loading replaces the rows.
    EXPECT_EQ(fax::loadArchive(*db, archiveFile(old + "\r\n")), 3);
    // Still 3 rows and not 6, although the same lines were loaded twice.
    EXPECT_EQ(archived().size(), 3);
}

TEST_F(FaxArchiveTest, AnIdFaxAlreadyLoadedGetsANewNumber)
{
    // Both lines carry the number 4, and both must be kept.
    ASSERT_EQ(fax::loadArchive(*db, archiveFile("4;0102\r\n4;0103\r\n")), 2);
    const QList<QVariantMap> rows = archived();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(QStringLiteral("IdFax")).toInt(), 4);
    EXPECT_EQ(rows[0].value(QStringLiteral("NumFax")).toString(), QStringLiteral("0102"));
    // Only a number above 4 is required, which also sorts this row second. The first line read
    // keeps the number from the file.
    EXPECT_GT(rows[1].value(QStringLiteral("IdFax")).toInt(), 4);
    EXPECT_EQ(rows[1].value(QStringLiteral("NumFax")).toString(), QStringLiteral("0103"));
}
