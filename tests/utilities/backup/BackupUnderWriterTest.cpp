#include "BackupFixture.h"
#include "support/WaitUntil.h"

#include "platform/dao/Errors.h"
#include "platform/dao/PageCopy.h"
#include "platform/files/WholeFile.h"
#include "platform/runtime/RuntimeError.h"
#include "utilities/backup/BackupCopy.h"
#include "utilities/backup/BackupZip.h"
#include "utilities/backup/CompanySnapshot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QThread>

#include <iostream>

using namespace backup;

// Another workstation commits small transactions back to back while this
// one takes backups: each backup must restore whole, hold every transaction
// committed before it began and no transaction in part.
namespace {

const char* const kWriterData = "BACKUP_WRITER_DATA";

// Each transaction adds five customers and five suppliers together.
class BackupWriter {
public:
    explicit BackupWriter(const QString& data) : stop_(data + QStringLiteral("arret-ecrivain"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kWriterData), data);
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BackupUnderWriterWriterHelperTest.Write")});
        process_.waitForStarted();
    }
    ~BackupWriter() { stop(); }
    // The transactions the writer could not commit, once it stopped; -1
    // when it did not say.
    int stop()
    {
        if (process_.state() != QProcess::NotRunning) {
            writeFile(stop_, "");
            process_.waitForFinished(30000);
            QFile::remove(stop_);
        }
        for (const QByteArray& line : process_.readAllStandardOutput().split('\n'))
            if (line.startsWith("@@failed ")) {
                failed_ = line.mid(9).split(' ').value(0).toInt();
                std::cout << "the other workstation: " << line.mid(2).trimmed().toStdString() << std::endl;
            }
        return failed_;
    }
    bool running() { return process_.state() == QProcess::Running; }

private:
    QString stop_;
    QProcess process_;
    int failed_ = -1;
};

int rowCount(dao::Database& db, const QString& table)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM ") + table, dao::dbOpenSnapshot);
    const int n = rs->Fields(QStringLiteral("N")).Value().toInt();
    rs->Close();
    return n;
}

struct SnapshotContent {
    bool entier = false;   // integrity_check passed
    int clients = -1;
    int fournisseurs = -1;
};

// The company database of a restored or copied backup, read from a copy.
SnapshotContent readBackup(const QString& database)
{
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("Pradel.mdb"));
    SnapshotContent c;
    if (!QFile::copy(database, copy))
        return c;
    try {
        dao::RepairDatabase(copy); // raises unless integrity_check passes
        c.entier = true;
        auto db = dao::OpenDatabase(copy);
        c.clients = rowCount(*db, QStringLiteral("Client"));
        c.fournisseurs = rowCount(*db, QStringLiteral("Fournisseur"));
        db->Close();
    } catch (const runtime::RuntimeError&) {
    }
    return c;
}

class BackupUnderWriterTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        base->Execute(QStringLiteral("CREATE TABLE Client (Code TEXT(20), Nom TEXT(200))"));
        base->Execute(QStringLiteral("CREATE TABLE Fournisseur (Code TEXT(20), Nom TEXT(200))"));
        // A company of some size: reading it whole takes a while.
        base->BeginTrans();
        const QString nom(200, QLatin1Char('a'));
        for (int n = 0; n < 8000; ++n)
            for (const char* table : {"Client", "Fournisseur"})
                base->Execute(QStringLiteral("INSERT INTO %1 (Code, Nom) VALUES ('A%2', '%3')")
                                  .arg(QLatin1String(table))
                                  .arg(n)
                                  .arg(nom));
        base->CommitTrans();
        sauve = dir.filePath(QStringLiteral("SAUVE"));
    }
    // Every transaction this workstation sees committed, once the writer has
    // committed some since the last look.
    int committedNow()
    {
        // Through a connection opened before the writer started: the count
        // holds nothing once read.
        if (!lecteur_)
            lecteur_ = dao::OpenDatabase(societe + QStringLiteral("Pradel.mdb"));
        const auto read = [this] { return rowCount(*lecteur_, QStringLiteral("Client")); };
        int n = read();
        for (QDeadlineTimer deadline(10000); n <= last_ && !deadline.hasExpired(); n = read())
            QThread::msleep(5);
        last_ = n;
        return n;
    }
    QString sauve;

private:
    int last_ = 0;
    std::unique_ptr<dao::Database> lecteur_;
};

TEST_F(BackupUnderWriterTest, BackupsTakenWhileAnotherWorkstationCommitsAllRestoreWholeAndHoldEveryEarlierCommit)
{
    committedNow();
    BackupWriter writer(data);
    int restored = 0;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const int before = committedNow();
        ASSERT_GT(before, 0) << "the writer commits nothing";
        {
            Answers a;
            ASSERT_TRUE(SauveDossier(sauve, true)) << a.texts.join('|').toStdString();
            EXPECT_EQ(a.texts.last(), QStringLiteral("La sauvegarde est terminée"));
        }
        const QString copie = data + QStringLiteral("Copie");
        {
            Answers a;
            EXPECT_EQ(GetZip(sauve + QStringLiteral("/Soc1.zip"), copie), 0) << a.texts.join('|').toStdString();
        }
        const SnapshotContent c = readBackup(copie + QStringLiteral("/Pradel.mdb"));
        EXPECT_TRUE(c.entier);
        EXPECT_EQ(c.clients, c.fournisseurs) << "a transaction torn";
        EXPECT_GE(c.clients, before) << "a transaction committed before the backup is missing";
        restored += c.entier && c.clients == c.fournisseurs && c.clients >= before;
        QDir(copie).removeRecursively();
    }
    EXPECT_EQ(restored, 20);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const int before = committedNow();
        {
            Answers a;
            ASSERT_TRUE(SauveDossier(sauve, false)) << a.texts.join('|').toStdString();
        }
        const SnapshotContent c = readBackup(sauve + QStringLiteral("/Soc1/Pradel.mdb"));
        EXPECT_TRUE(c.entier);
        EXPECT_EQ(c.clients, c.fournisseurs);
        EXPECT_GE(c.clients, before);
        EXPECT_EQ(QDir(sauve + QStringLiteral("/Soc1")).entryList({QStringLiteral("*-wal"), QStringLiteral("*-shm")}, QDir::Files),
                  QStringList{});
    }
    EXPECT_TRUE(writer.running()) << "the writer stopped on an error";
    EXPECT_EQ(writer.stop(), 0) << "commits of the other workstation failed during the backups";
}

// At a share's pace: each piece of the copy waits for another commit of the
// writer, whose saves take pages off the free list (which SQLite's journal
// leaves out). Every zip backup ends done and whole, in either journal.
// By hand, a company of BACKUP_MEGABYTES and BACKUP_RUNS backups:
//   BACKUP_MEGABYTES=80 BACKUP_RUNS=10 build/tests/utilities/backup/utilities_backup_tests
//     --gtest_filter='BackupUnderWriterTest.ZipBackups*'  (VELMAROT_ROLLBACK_JOURNAL=1 for that journal)
TEST_F(BackupUnderWriterTest, ZipBackupsAtAShareSPaceBesideSavesReusingFreePagesEndDoneAndWhole)
{
    const int megabytes = std::max(8, qEnvironmentVariableIntValue("BACKUP_MEGABYTES"));
    const int runs = qEnvironmentVariableIntValue("BACKUP_RUNS") > 0 ? qEnvironmentVariableIntValue("BACKUP_RUNS") : 4;
    // Half of the file freed: about 4 KB a row.
    base->Execute(QStringLiteral("CREATE TABLE Vieux (Code LONG, Nom MEMO)"));
    base->BeginTrans();
    const QString nom(4000, QLatin1Char('v'));
    for (int n = 0; n < megabytes * 256; ++n)
        base->Execute(QStringLiteral("INSERT INTO Vieux (Code, Nom) VALUES (%1, '%2')").arg(n).arg(nom));
    base->CommitTrans();
    base->Execute(QStringLiteral("DELETE FROM Vieux WHERE Code < %1").arg(megabytes * 128));
    committedNow();
    BackupWriter writer(data);
    dao::detail::setSnapshotStepSeam([this] { committedNow(); });
    const auto noSeam = qScopeGuard([] { dao::detail::setSnapshotStepSeam({}); });
    int done = 0;
    int whole = 0;
    QStringList refusals;
    for (int i = 0; i < runs; ++i) {
        SCOPED_TRACE(i);
        const int before = committedNow();
        {
            Answers a;
            const bool ended = SauveDossier(sauve, true) && a.texts.value(a.texts.size() - 1) == QStringLiteral("La sauvegarde est terminée");
            done += ended;
            if (!ended)
                refusals << a.texts.join('|');
        }
        const QString copie = data + QStringLiteral("Copie");
        {
            Answers a;
            GetZip(sauve + QStringLiteral("/Soc1.zip"), copie);
        }
        const SnapshotContent c = readBackup(copie + QStringLiteral("/Pradel.mdb"));
        whole += c.entier && c.clients == c.fournisseurs && c.clients >= before;
        QDir(copie).removeRecursively();
        QFile::remove(sauve + QStringLiteral("/Soc1.zip"));
    }
    std::cout << "@@zip backups of " << QFileInfo(societe + QStringLiteral("Pradel.mdb")).size() / 1000000 << " MB: " << done
              << " done, " << whole << " whole of " << runs << std::endl;
    EXPECT_EQ(done, runs) << refusals.value(0).toStdString();
    EXPECT_EQ(whole, runs);
    EXPECT_TRUE(writer.running()) << "the writer stopped on an error";
    EXPECT_EQ(writer.stop(), 0) << "commits of the other workstation failed during the backups";
}

using BackupUnderWriterBackupTest = BackupTest;

TEST_F(BackupUnderWriterBackupTest, ABackupOfADamagedDatabaseSaysSoAndKeepsThePreviousBackup)
{
    const QString sauve = dir.filePath(QStringLiteral("SAUVE"));
    for (const bool compresse : {true, false}) {
        Answers a;
        ASSERT_TRUE(SauveDossier(sauve, compresse));
    }
    const QByteArray archive = readFile(sauve + QStringLiteral("/Soc1.zip"));
    const QByteArray copie = readFile(sauve + QStringLiteral("/Soc1/PrmEdt.mdb"));
    close();
    const QByteArray sain = readFile(societe + QStringLiteral("PrmEdt.mdb"));
    // A page of the layouts' table overwritten: the header still reads as a
    // database's.
    QByteArray abime = sain;
    for (qsizetype i = abime.size() - 4096; i < abime.size(); ++i)
        abime[i] = char(0xA5);
    writeFile(societe + QStringLiteral("PrmEdt.mdb"), abime);
    open();
    for (const bool compresse : {true, false}) {
        SCOPED_TRACE(compresse);
        Answers a({1});
        EXPECT_FALSE(SauveDossier(sauve, compresse));
        ASSERT_FALSE(a.texts.isEmpty());
        EXPECT_TRUE(a.texts.last().contains(QStringLiteral("PrmEdt.mdb"))) << a.texts.last().toStdString();
        EXPECT_TRUE(a.texts.last().endsWith(QStringLiteral("\n La sauvegarde est annulée. "))) << a.texts.last().toStdString();
        EXPECT_FALSE(a.texts.contains(QStringLiteral("La sauvegarde est terminée")));
        EXPECT_TRUE(companyOpen());
    }
    EXPECT_EQ(readFile(sauve + QStringLiteral("/Soc1.zip")), archive);
    EXPECT_EQ(readFile(sauve + QStringLiteral("/Soc1/PrmEdt.mdb")), copie);
    EXPECT_EQ(QDir(sauve).entryList(QDir::Files | QDir::Hidden), QStringList{"Soc1.zip"});
    EXPECT_EQ(QDir(sauve + QStringLiteral("/Soc1")).entryList({QStringLiteral("*.svgtmp")}, QDir::Files | QDir::Hidden),
              QStringList{});
}

const char* const kSettingsWriterFolder = "BACKUP_SETTINGS_WRITER_FOLDER";

// Another workstation saving its settings back to back, as each does
// through a hidden file renamed over the old one.
TEST(BackupUnderWriterSettingsWriterHelperTest, Write)
{
    const QString folder = qEnvironmentVariable(kSettingsWriterFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    const QString stop = folder + QStringLiteral("arret-ecrivain");
    int failed = 0;
    int n = 0;
    for (QDeadlineTimer limit(240000); !QFile::exists(stop) && !limit.hasExpired(); ++n)
        failed += files::replaceWholeFile(folder + QStringLiteral("Ste.ini"),
                                          QByteArray("[Sauvegarde]\r\nFois=") + QByteArray::number(n) + "\r\n")
                  != files::WriteError::None;
    std::cout << "@@failed " << failed << " of " << n << " writes" << std::endl;
}

// The backup takes the company's files, not the new settings another
// workstation is writing, and a file renamed away between the listing and
// its copy is no failure.
TEST_F(BackupUnderWriterBackupTest, AnotherWorkstationSavingItsSettingsNeverStopsABackup)
{
    // One left by a workstation stopped in the middle of its write.
    writeFile(societe + QStringLiteral(".Ste.ini.Ab12Cd"), "[Sauvegarde]\r\n");
    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSettingsWriterFolder), societe);
    env.remove(QStringLiteral("GTEST_SHUFFLE"));
    writer.setProcessEnvironment(env);
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BackupUnderWriterSettingsWriterHelperTest.Write")});
    ASSERT_TRUE(waitUntil([&] { return readFile(societe + QStringLiteral("Ste.ini")).contains("Fois="); }, 30000));
    const QString scratch = dir.filePath(QStringLiteral("Instantanes"));
    QStringList failures;
    QStringList others;
    const int runs = 300;
    for (int i = 0; i < runs; ++i) {
        const QString to = scratch + QStringLiteral("/%1").arg(i);
        const QString failure = backup::takeSnapshot(societe, to);
        if (!failure.isEmpty())
            failures << failure;
        for (const QString& name : QDir(to).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(QLatin1Char('.')))
                others << name;
        QDir(to).removeRecursively();
    }
    {
        Answers a;
        EXPECT_TRUE(SauveDossier(dir.filePath(QStringLiteral("SAUVE")), true)) << a.texts.join('|').toStdString();
    }
    writeFile(societe + QStringLiteral("arret-ecrivain"), "");
    ASSERT_TRUE(writer.waitForFinished(30000));
    const QByteArray said = writer.readAllStandardOutput();
    std::cout << "the other workstation: " << said.mid(said.indexOf("@@") + 2).trimmed().toStdString() << std::endl;
    EXPECT_TRUE(said.contains("@@failed 0 ")) << said.toStdString();
    EXPECT_EQ(failures.size(), 0) << failures.size() << " of " << runs << ": " << failures.value(0).toStdString();
    EXPECT_EQ(others.size(), 0) << others.value(0).toStdString();
}

TEST(BackupUnderWriterWriterHelperTest, Write)
{
    const QString data = qEnvironmentVariable(kWriterData);
    if (data.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    const QString stop = data + QStringLiteral("arret-ecrivain");
    auto db = dao::OpenDatabase(data + QStringLiteral("Soc1/Pradel.mdb"));
    const QString nom(200, QLatin1Char('x'));
    QDeadlineTimer limit(240000);
    int failed = 0;
    int n = 1;
    // One transaction every 20 ms, as a busy workstation saves.
    for (; !waitUntil([&] { return QFile::exists(stop); }, 20) && !limit.hasExpired(); ++n) {
        // The program folds its journal back into the file when idle.
        if (n % 5 == 0)
            db->Idle();
        for (QDeadlineTimer giveUp(30000);;) {
            try {
                db->BeginTrans();
                for (int i = 0; i < 5; ++i) {
                    db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('C%1-%2', '%3')").arg(n).arg(i).arg(nom));
                    db->Execute(QStringLiteral("INSERT INTO Fournisseur (Code, Nom) VALUES ('F%1-%2', '%3')").arg(n).arg(i).arg(nom));
                }
                db->CommitTrans();
                break;
            } catch (const runtime::RuntimeError& e) {
                // The transaction is given up whole; a lock met is waited
                // for, as the program's locked access waits.
                if (db->TransactionLevel() > 0)
                    db->Rollback();
                if (e.number() == dao::err::CouldNotUpdateLocked && !giveUp.hasExpired())
                    continue;
                std::cerr << "transaction " << n << ": " << e.number() << std::endl;
                ++failed;
                break;
            }
        }
    }
    db->Close();
    std::cout << "@@failed " << failed << " of " << n - 1 << " transactions" << std::endl;
}

} // namespace
