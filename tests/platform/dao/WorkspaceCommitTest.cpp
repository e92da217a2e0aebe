#include "Fixture.h"
#include "OtherWorkstation.h"

#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/WriteFault.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include <csignal>
#include <iostream>

using namespace dao;

// A workspace transaction over three databases, its writer killed at each
// step of the commit in turn: once the files are opened again, all three
// hold the transaction or none does.
namespace {

const char* const kKillVariable = "DAO_KILL_AT_COMMIT_STEP";
const char* const kFiles[] = {"Pradel.mdb", "Date.mdb", "PrmEdt.mdb"};

void addArticle(Database& db, const QString& code, const QString& libelle)
{
    auto rs = db.OpenRecordset(QStringLiteral("Article"));
    rs->AddNew();
    rs->Fields("Code").SetValue(code);
    rs->Fields("Libelle").SetValue(libelle);
    rs->Update();
}

// The transaction: a row added, one changed, one deleted in each file.
void writeEverywhere(const QList<Database*>& databases)
{
    WorkspaceTransaction transaction;
    for (Database* db : databases) {
        addArticle(*db, QStringLiteral("NOUVEAU"), QStringLiteral("ajouté"));
        db->Execute(QStringLiteral("UPDATE Article SET Libelle = 'changé' WHERE Code = 'GARDE'"));
        db->Execute(QStringLiteral("DELETE FROM Article WHERE Code = 'PARTI'"));
    }
    transaction.Commit();
}

// "before", "after", or what else the file holds.
QString stateOf(Database& db)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Code, Libelle FROM Article ORDER BY Code"), dbOpenSnapshot);
    QStringList rows;
    for (; !rs->Eof(); rs->MoveNext())
        rows << rs->Fields(0).Value().toString() + '=' + rs->Fields(1).Value().toString();
    const QString all = rows.join(',');
    if (all == QStringLiteral("GARDE=gardé,PARTI=parti"))
        return QStringLiteral("before");
    if (all == QStringLiteral("GARDE=changé,NOUVEAU=ajouté"))
        return QStringLiteral("after");
    return all;
}

// Runs the writer with the kill at `step`; true when it was killed.
bool runWriter(const QString& folder, int step)
{
    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kKillVariable), QStringLiteral("%1 %2").arg(step).arg(folder));
    writer.setProcessEnvironment(env);
    writer.setProgram(QCoreApplication::applicationFilePath());
    writer.setArguments({QStringLiteral("--gtest_filter=WorkspaceCommitWriterTest.Run")});
    writer.start();
    writer.waitForFinished(60000);
    const bool killed = writer.exitStatus() == QProcess::CrashExit;
    EXPECT_TRUE(killed || writer.readAllStandardOutput().contains("@@committed")) << step;
    return killed;
}

} // namespace

TEST(WorkspaceCommitWriterTest, Run)
{
    const QString text = qEnvironmentVariable(kKillVariable);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as the writer to be killed";
    const int killAt = text.section(' ', 0, 0).toInt();
    const QString folder = text.section(' ', 1);
    std::vector<std::unique_ptr<Database>> open;
    QList<Database*> databases;
    for (const char* file : kFiles) {
        open.push_back(OpenDatabase(folder + '/' + QLatin1String(file)));
        databases << open.back().get();
    }
    faults::CommitStepHook hook([killAt](int step) {
        if (step == killAt)
            std::raise(SIGKILL);
    });
    writeEverywhere(databases);
    std::cout << "@@committed" << std::endl;
}

class WorkspaceCommitTest : public DaoTest {
protected:
    void createFiles(const QTemporaryDir& folder)
    {
        for (const char* file : kFiles) {
            auto db = CreateDatabase(folder.filePath(QLatin1String(file)));
            createArticle(*db);
            addArticle(*db, QStringLiteral("GARDE"), QStringLiteral("gardé"));
            addArticle(*db, QStringLiteral("PARTI"), QStringLiteral("parti"));
        }
    }
};

TEST_F(WorkspaceCommitTest, AKilledCommitLeavesEveryFileWithTheTransactionOrNone)
{
    QSet<QString> outcomes;
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        QTemporaryDir dir;
        createFiles(dir);
        const bool killed = runWriter(dir.path(), step);
        QStringList states;
        for (const char* file : kFiles) {
            auto db = OpenDatabase(dir.filePath(QLatin1String(file)));
            states << stateOf(*db);
        }
        EXPECT_TRUE(states == QStringList(3, QStringLiteral("before")) || states == QStringList(3, QStringLiteral("after")))
            << states.join(' ').toStdString();
        outcomes << states.join(' ');
        if (!killed || step > 50)
            break;
    }
    // Killed early the transaction is gone, killed late it is whole.
    EXPECT_TRUE(outcomes.contains(QStringLiteral("before before before")));
    EXPECT_TRUE(outcomes.contains(QStringLiteral("after after after")));
}

// Another workstation that had a file open all along finishes the dead
// writer's commit there before its own write, which then takes a row of its own.
TEST_F(WorkspaceCommitTest, AWorkstationWritingAfterTheKillFinishesTheCommitFirst)
{
    QTemporaryDir dir;
    createFiles(dir);
    auto date = OpenDatabase(dir.filePath(QStringLiteral("Date.mdb")));
    // Killed once the first file has committed, before the second does.
    ASSERT_TRUE(runWriter(dir.path(), 4));
    addArticle(*date, QStringLiteral("MIEN"), QStringLiteral("le mien"));
    EXPECT_EQ(stateOf(*date), QStringLiteral("GARDE=changé,MIEN=le mien,NOUVEAU=ajouté"));
    auto prmEdt = OpenDatabase(dir.filePath(QStringLiteral("PrmEdt.mdb")));
    EXPECT_EQ(stateOf(*prmEdt), QStringLiteral("after"));
}

// The rows of the dead writer, written again here at the next write, count
// as a change: an optimistic edit begun before meets them at Update.
TEST_F(WorkspaceCommitTest, AnEditBegunBeforeTheDeadWritersRowsAreWrittenAgainMeetsThem)
{
    QTemporaryDir dir;
    createFiles(dir);
    auto date = OpenDatabase(dir.filePath(QStringLiteral("Date.mdb")));
    auto rs = date->OpenRecordset(QStringLiteral("Article"));
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    rs->SetLockEdits(false);
    rs->Seek(QStringLiteral("="), {QStringLiteral("GARDE")});
    rs->Edit();
    rs->Fields("Libelle").SetValue(QStringLiteral("le mien"));
    ASSERT_TRUE(runWriter(dir.path(), 4));
    EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
    if (rs->EditMode() != dbEditNone)
        rs->CancelUpdate();
    EXPECT_EQ(stateOf(*date), QStringLiteral("after"));
}

// A workstation of the network finishing the dead writer's commit looks for
// the decision in the first file as it opens any file there: taken out of
// WAL first, never read through an index that the workstations of the
// network cannot share (a stale one would hide the decision, and the rows
// decided would be dropped).
TEST_F(WorkspaceCommitTest, OverTheNetworkTheDecisionIsNotReadThroughTheWal)
{
    UnforcedJournal unforced;
    QTemporaryDir dir;
    SetNetworkFolderProbe([](const QString&) { return false; });
    createFiles(dir);
    // Killed once the first file has committed, in its WAL, before the second does.
    ASSERT_TRUE(runWriter(dir.path(), 4));
    const QString first = dir.filePath(QStringLiteral("Pradel.mdb"));
    ASSERT_TRUE(QFile::exists(first + QStringLiteral("-wal")));

    SetNetworkFolderProbe([](const QString&) { return true; });
    auto date = OpenDatabase(dir.filePath(QStringLiteral("Date.mdb")));
    EXPECT_EQ(stateOf(*date), QStringLiteral("after"));
    EXPECT_FALSE(QFile::exists(first + QStringLiteral("-wal")));
    EXPECT_EQ(journalOf(first), 1);
}
