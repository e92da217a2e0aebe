/*
 * Checks that a failure inside SQLite reaches the journal in SQLite's own words, while the user
 * sees them only with the developer switch. The fixture builds a real database with one keyed row,
 * and reportDuplicate inserts that row again so that the engine throws and GereErreur reports the
 * exception in flight. The tests then compare the journal lines or the recorded messages.
 */
#include "core/errors/CompanyJournal.h"
#include "core/errors/ErrorHooks.h"
#include "core/errors/GereErreur.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Index.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/storage/Types.h"
#include "support/ErrorJournal.h"
#include "support/MessageRecorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A company folder with its journal and a database whose table has a key.
class SqliteWordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing goes on without a
        // folder.
        ASSERT_TRUE(dir.isValid());
        errors::setCompanyFolder(dir.path() + QLatin1Char('/'));
        errors::setCommandLine({});
        db = dao::CreateDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        dao::TableDef td = db->CreateTableDef(QStringLiteral("Client"));
        td.Fields().Append(td.CreateField(QStringLiteral("Code"), dao::dbText, 10));
        // The key is what makes a second DUPONT fail. Its field must be in the index, and the
        // index in the table definition, before the definition is appended to the database.
        dao::Index key = td.CreateIndex(QStringLiteral("PrimaryKey"));
        key.SetPrimary(true);
        key.Fields().Append(key.CreateField(QStringLiteral("Code")));
        td.Indexes().Append(key);
        db->TableDefs().Append(td);
        // The row that later inserts collide with. A refused insert writes nothing, so
        // reportDuplicate can be called repeatedly with the same outcome.
        db->Execute(QStringLiteral("INSERT INTO Client (Code) VALUES ('DUPONT')"));
    }
    void TearDown() override
    {
        errors::setCompanyFolder(QString());
        errors::setCommandLine({});
    }

    // The duplicate handed to the error handler as a window's handler does.
    int reportDuplicate()
    {
        try {
            db->Execute(QStringLiteral("INSERT INTO Client (Code) VALUES ('DUPONT')"));
        } catch (...) {
            // Must stay inside the catch block, because GereErreur is given no number and takes
            // everything from the current exception.
            return GereErreur(QStringLiteral("Clients (BC)"));
        }
        // Reached only if the insert did not throw, which would mean that the key is not enforced.
        ADD_FAILURE() << "the duplicate was written";
        return -1;
    }

    QStringList journalLines() const { return errorJournalLines(dir.path()); }

    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first and the database is released before its folder
    // is removed.
    std::unique_ptr<dao::Database> db;
};

// SQLite's extended code for a broken UNIQUE constraint, then its message with the table and
// column.
const QString kSqliteLine = QStringLiteral("SQLite:2067(UNIQUE constraint failed: Client.Code)");

// The journal keeps SQLite's code, message and statement under the report,
// whose lines stay as they were.
TEST_F(SqliteWordsTest, TheJournalKeepsSqlitesWordsUnderTheReport)
{
    MessageRecorder recorder;
    reportDuplicate();
    const QStringList lines = journalLines();
    // Five lines of the ordinary report, then one for SQLite's code and message and one for the
    // statement. The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 7) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" ERREUR 3022(Les modifications apportées")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("        Txt:Clients (BC)")));
    EXPECT_TRUE(lines[4].contains(QStringLiteral("        Forms:")));
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("        ") + kSqliteLine)) << lines[5].toStdString();
    EXPECT_TRUE(lines[6].contains(QStringLiteral("        SQL:INSERT INTO ")) && lines[6].contains(QStringLiteral("'DUPONT'")))
        << lines[6].toStdString();
}

// The user reads the engine's French text alone; started with the developer
// switch, SQLite's words follow it.
TEST_F(SqliteWordsTest, OnlyTheDeveloperSeesSqlitesWords)
{
    // One recorder spans both reports, so shown[0] is the user's message and shown[1] the
    // developer's.
    MessageRecorder recorder;
    reportDuplicate();
    ASSERT_EQ(recorder.shown.size(), 1);
    const QStringList userLines = recorder.shown[0].lines;
    EXPECT_EQ(userLines.last(), QStringLiteral("Référence : 3022 Clients (BC)"));
    EXPECT_FALSE(userLines.join('\n').contains(QStringLiteral("SQLite")));

    // The switch is set between the two calls, so the same error is reported under both
    // conditions.
    errors::setCommandLine({QStringLiteral("/DEBUG")});
    reportDuplicate();
    ASSERT_EQ(recorder.shown.size(), 2);
    const QStringList developerLines = recorder.shown[1].lines;
    // Three lines are added at the end: SQLite's line is the second and the statement the third.
    ASSERT_EQ(developerLines.size(), userLines.size() + 3);
    // The developer's message must begin with exactly what the user saw; the extra words may only
    // follow it.
    EXPECT_EQ(developerLines.mid(0, userLines.size()), userLines);
    EXPECT_EQ(developerLines[userLines.size() + 1], kSqliteLine);
    EXPECT_TRUE(developerLines[userLines.size() + 2].startsWith(QStringLiteral("SQL:INSERT INTO ")));
}

} // namespace
