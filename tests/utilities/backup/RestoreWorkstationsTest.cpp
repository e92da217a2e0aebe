/*
 * Runs backups and restores against other processes that share the same company, and against
 * processes that die part way. The fixture keeps the company open as one workstation; Station
 * drives a second process through lines on its standard input, and the killed helper ends itself
 * at a chosen point. Customer counts tell the states apart: a customer added before the backup
 * belongs to the restored data, one added after it shows that the old data is still there.
 * Databases are closed before their files are read or counted, then opened again for the next
 * step.
 */
#include "BackupFixture.h"

#include "company/files/InterruptedRestore.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/Taches.h"
#include "core/taskfile/TaskContext.h"
#include "platform/files/FolderReplace.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/zip/ZipArchive.h"
#include "utilities/backup/AdvancedMethod.h"
#include "utilities/backup/BackupCopy.h"
#include "utilities/backup/BackupZip.h"
#include "utilities/backup/RestoreSwap.h"

#include <QCoreApplication>
#include <QProcess>

#include <iostream>
#include <string>
#include <unistd.h>

using namespace backup;

// Other workstations are this test binary started again on a helper test:
// one that works on the company as a contractor's workstation does, one
// that runs a backup or a restore and is killed at a given step.
namespace {

// These variables are set on the child process alone. The two helper tests skip themselves when
// their data variable is empty, so an ordinary run of the binary passes over them.
const char* const kStationData = "RESTORE_STATION_DATA";
const char* const kStationName = "RESTORE_STATION_NAME";
const char* const kKillData = "RESTORE_KILL_DATA";
const char* const kKillWhat = "RESTORE_KILL_WHAT";
const char* const kKillStep = "RESTORE_KILL_STEP";

// Expected messages are written with '@' for a line break, so "@@" stands for a blank line between
// two sentences.
QString decoded(QString text)
{
    return text.replace(QLatin1Char('@'), QLatin1Char('\n'));
}

// Another workstation: "open" registers it in the task file and opens the
// company database; "save N" adds N customers, each in its own commit;
// "close". Answers "@@ok" and the customers saved so far, or "@@err" and
// the engine's number.
class Station {
public:
    // Starts the helper with its data folder and name in the environment; the filter makes it run
    // the Serve test alone.
    Station(const QString& data, const QString& name)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kStationData), data);
        env.insert(QString::fromLatin1(kStationName), name);
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        process_.setProcessEnvironment(env);
        process_.setProgram(QCoreApplication::applicationFilePath());
        process_.setArguments({QStringLiteral("--gtest_filter=RestoreWorkstationsStationHelperTest.Serve")});
        process_.start();
        process_.waitForStarted();
    }
    // Ends the helper's command loop and gives it up to 30 seconds to close its database and the
    // task file. A station that goes out of scope therefore no longer holds the company for the
    // steps that follow.
    ~Station()
    {
        send("quit");
        process_.waitForFinished(30000);
    }
    // Sends one command and blocks until its answer comes, so the steps of two workstations run in
    // a known order. "quit" returns at once because the helper leaves its loop without answering.
    std::string send(const std::string& command)
    {
        process_.write((command + "\n").c_str());
        process_.waitForBytesWritten();
        if (command == "quit")
            return {};
        // The test framework also prints to the helper's standard output. Lines without the "@@"
        // mark are skipped, and the mark is cut off: "@@ok 5" is returned as "ok 5".
        for (;;) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith("@@"))
                    return line.mid(2).toStdString();
            }
            // With nothing to read for 30 seconds, or a helper that has ended, the caller gets a
            // text that matches no expected answer, so the test fails instead of hanging.
            if (!process_.waitForReadyRead(30000))
                return "no answer";
        }
    }

private:
    QProcess process_;
};

// Counts through a connection of its own and closes it before returning, so that the count itself
// leaves no hold on the file. Callers close the company first.
int customers(const QString& database)
{
    auto db = dao::OpenDatabase(database);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM Client"), dao::dbOpenSnapshot);
    const int n = rs->Fields(QStringLiteral("N")).Value().toInt();
    rs->Close();
    db->Close();
    return n;
}

// The company Soc1 open here as workstation A, with a customer table.
class RestoreWorkstationsTest : public BackupTest {
protected:
    // The base set-up comes first because it provides the data folder and the open database used
    // here. The task context must point at that folder before this workstation registers and
    // declares Soc1 as its company.
    void SetUp() override
    {
        BackupTest::SetUp();
        here.directory = data;
        ASSERT_TRUE(InscritUtilisateur(26));
        DefinitDossierTaches(QStringLiteral("Soc1"));
        base->Execute(QStringLiteral("CREATE TABLE Client (Code TEXT(10))"));
        sauve = dir.filePath(QStringLiteral("SAUVE"));
    }
    void TearDown() override
    {
        // A test may have installed a hook that refers to its own local variables; it must not
        // outlive them.
        backupHooks().progression = nullptr;
        FermeFichierTaches();
        BackupTest::TearDown();
    }
    QString database() const { return societe + QStringLiteral("Pradel.mdb"); }
    // The temporary folder of a helper killed part way: what it leaves
    // there goes with the test's folder.
    QString killedTemp() const
    {
        const QString folder = dir.filePath(QStringLiteral("tmp"));
        QDir().mkpath(folder);
        return folder;
    }
    // The code goes into the SQL text as it is, so it must not contain a quote.
    void addCustomer(const QString& code)
    {
        base->Execute(QStringLiteral("INSERT INTO Client (Code) VALUES ('%1')").arg(code));
    }
    // Lists visible and hidden folders together, sorted by name. A result of "Soc1" alone shows
    // that no working folder was left beside the company.
    QStringList hiddenFolders() const
    {
        return QDir(data).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The context is declared before the scope object that refers to it: members are destroyed in
    // reverse order, so the scope ends while the context still exists.
    TaskFileContext here;
    ScopedTaskContext use{here};
    QString sauve;
};

TEST_F(RestoreWorkstationsTest, ARestoreIsRefusedWhileOtherWorkstationsHaveTheCompanyOpenAndTheirSavesAreKept)
{
    {
        Answers a;
        // This backup is taken while the customer table is empty. A restore that went through
        // would bring the count back to that state.
        ASSERT_TRUE(SauveDossier(sauve, true));
    }
    for (const bool compresse : {true, false}) {
        if (!compresse) {
            Answers a;
            ASSERT_TRUE(SauveDossier(sauve, false));
        }
        // Both stations live for one pass of the loop. Their destructors close them at its end, so
        // the next pass starts with this workstation alone.
        Station b(data, QStringLiteral("POSTE-B"));
        Station c(data, QStringLiteral("POSTE-C"));
        ASSERT_EQ(b.send("open"), "ok 0");
        ASSERT_EQ(c.send("open"), "ok 0");
        ASSERT_EQ(b.send("save 5"), "ok 5");
        {
            // The user agrees to what is asked, and the restore is still refused. The last message
            // names the stations in a list.
            Answers a({1, 1});
            EXPECT_FALSE(RestaureDossier(sauve, compresse));
            EXPECT_EQ(a.texts.last(), decoded(QStringLiteral("Le dossier Soc1 est ouvert sur les postes POSTE-B, POSTE-C."
                                                             "@@Demandez aux autres utilisateurs de fermer ce dossier"
                                                             "@avant de le restaurer.")));
            EXPECT_FALSE(a.texts.contains(QStringLiteral("La restauration est terminée.")));
        }
        // The stations keep working after the refusal. Each answers with its own total, 10 for B
        // and 2 for C, and the database must hold all 12.
        ASSERT_EQ(b.send("save 5"), "ok 10");
        ASSERT_EQ(c.send("save 2"), "ok 2");
        EXPECT_TRUE(companyOpen());
        close();
        EXPECT_EQ(customers(database()), 12) << (compresse ? "archive" : "copy");
        open();
        // Empties the table so that the second pass, with the plain copy, counts from zero and
        // expects 12 again.
        base->Execute(QStringLiteral("DELETE FROM Client"));
    }
    // The commands of an advanced method are not run either.
    Station b(data, QStringLiteral("POSTE-B"));
    ASSERT_EQ(b.send("open"), "ok 0");
    const QString commandes = QStringLiteral("echo écrase > $Dossier.trace");
    {
        Answers a;
        // With false the commands run as a restore, so the same check applies. With a single
        // station the message uses the singular and no list.
        EXPECT_FALSE(ExecuteMethodeSauvegarde(commandes, false));
        EXPECT_EQ(a.texts, QStringList{decoded(QStringLiteral("Le dossier Soc1 est ouvert sur le poste POSTE-B."
                                                               "@@Demandez aux autres utilisateurs de fermer ce dossier"
                                                               "@avant de le restaurer."))});
        // $Dossier becomes Soc1, so the command would have created Soc1.trace in the data folder.
        // Its absence shows that the command was not started.
        EXPECT_FALSE(QFile::exists(data + QStringLiteral("Soc1.trace")));
    }
    b.send("close");
    Answers a;
    EXPECT_TRUE(ExecuteMethodeSauvegarde(commandes, false));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("Soc1.trace")));
    EXPECT_TRUE(companyOpen());
}

// The backup holds no customer and APRES is added after it. A final count of 3 therefore means the
// station's three saves went into the restored database; 4 would mean that APRES had survived.
TEST_F(RestoreWorkstationsTest, AWorkstationOpeningDuringARestoreIsRefusedAndSavesAfterItInTheRestoredCompany)
{
    {
        Answers a;
        ASSERT_TRUE(SauveDossier(sauve, true));
    }
    addCustomer(QStringLiteral("APRES"));
    Station b(data, QStringLiteral("POSTE-B"));
    std::string during;
    // The first progress report makes the other station try to open the company, and the restore
    // waits in the hook until it has answered. Later reports find an answer stored and do nothing.
    // Returning true lets the restore go on.
    backupHooks().progression = [&](const QString&, int) {
        if (during.empty())
            during = b.send("open");
        return true;
    };
    {
        Answers a({1});
        EXPECT_TRUE(RestaureDossier(sauve, true));
        EXPECT_EQ(a.texts.last(), QStringLiteral("La restauration est terminée."));
    }
    // Refused with the engine's message: the database is held by the restore.
    EXPECT_EQ(during, "err 3051");
    // The same station can open the company once the restore is over, so its failed attempt left
    // nothing that blocks it.
    ASSERT_EQ(b.send("open"), "ok 0");
    ASSERT_EQ(b.send("save 3"), "ok 3");
    b.send("close");
    close();
    EXPECT_EQ(customers(database()), 3);
    open();
}

// A backup whose company or layout database is damaged, or that holds no
// company database at all, changes nothing.
TEST_F(RestoreWorkstationsTest, ABackupWithoutAWholeDatabaseIsRefusedBeforeAnythingChanges)
{
    const QString faux = dir.filePath(QStringLiteral("Faux"));
    close();
    // Read while the company is closed, so that the bytes are those of a whole database. They
    // serve as the sound content for both database names.
    const QByteArray sain = readFile(database());
    open();
    struct Case {
        const char* pradel;   // "noise", "sound" or "" (absent)
        const char* prmEdt;   // the same
        const char* base;     // the database named
    };
    for (const Case& k : {Case{"noise", "sound", "Pradel.mdb"}, Case{"sound", "noise", "PrmEdt.mdb"},
                          Case{"", "sound", "Pradel.mdb"}}) {
        SCOPED_TRACE(k.base);
        // Starts from an empty folder: a file left by the previous case would hide the absence
        // tested in the third one.
        QDir(faux).removeRecursively();
        const auto content = [&](const char* what) { return qstrcmp(what, "noise") == 0 ? noise(20000, 7) : sain; };
        // An empty text means that the file is not written at all, which differs from writing a
        // file with damaged content.
        if (*k.pradel)
            writeFile(faux + QStringLiteral("/Pradel.mdb"), content(k.pradel));
        if (*k.prmEdt)
            writeFile(faux + QStringLiteral("/PrmEdt.mdb"), content(k.prmEdt));
        writeFile(faux + QStringLiteral("/Ste.ini"), "[Sauvegarde]\r\n");
        QDir().mkpath(sauve);
        QFile::remove(sauve + QStringLiteral("/Soc1.zip"));
        ASSERT_EQ(platformzip::archiveFolder(faux, sauve + QStringLiteral("/Soc1.zip")), 0);
        addCustomer(QStringLiteral("GARDE"));
        close();
        // Both databases are compared byte for byte with these copies after the refusal, which
        // shows more than the customer count alone would.
        const QByteArray before = readFile(database());
        const QByteArray layouts = readFile(societe + QStringLiteral("PrmEdt.mdb"));
        open();
        Answers a({1});
        EXPECT_FALSE(RestaureDossier(sauve, true));
        EXPECT_EQ(a.texts.last(), decoded(QStringLiteral("La sauvegarde ne contient pas de base de données ")
                                          + QLatin1String(k.base) + QStringLiteral(" valide.@La restauration est annulée.")));
        EXPECT_TRUE(companyOpen());
        close();
        EXPECT_EQ(readFile(database()), before);
        EXPECT_EQ(readFile(societe + QStringLiteral("PrmEdt.mdb")), layouts);
        EXPECT_EQ(customers(database()), 1);
        EXPECT_EQ(hiddenFolders(), QStringList{"Soc1"});
        open();
        // Removes GARDE so that the next case again expects exactly one customer.
        base->Execute(QStringLiteral("DELETE FROM Client"));
    }
}

// A zip tool given the company folder itself puts the files one folder
// down: they are restored as the backup's content.
TEST_F(RestoreWorkstationsTest, AnArchiveHoldingTheCompanyOneFolderDownRestoresItsContent)
{
    // SAUVE is in the zipped copy and APRES is added later, so a count of 1 after the restore
    // shows that the archive's content replaced the current one.
    addCustomer(QStringLiteral("SAUVE"));
    close();
    const QString zip = dir.filePath(QStringLiteral("Zip"));
    for (const QString& nom : {QStringLiteral("Pradel.mdb"), QStringLiteral("PrmEdt.mdb"), QStringLiteral("Ste.ini")})
        writeFile(zip + QStringLiteral("/Soc1/") + nom, readFile(societe + nom));
    open();
    QDir().mkpath(sauve);
    // The archive is made from the parent folder, so its entries begin with "Soc1/". Without the
    // step down, the restore would give a Soc1 folder inside the company folder.
    ASSERT_EQ(platformzip::archiveFolder(zip, sauve + QStringLiteral("/Soc1.zip")), 0);
    addCustomer(QStringLiteral("APRES"));
    writeFile(societe + QStringLiteral("Ste.ini"), "modifié");
    Answers a({1});
    EXPECT_TRUE(RestaureDossier(sauve, true));
    EXPECT_EQ(a.texts.last(), QStringLiteral("La restauration est terminée."));
    close();
    EXPECT_EQ(customers(database()), 1);
    EXPECT_EQ(readFile(societe + QStringLiteral("Ste.ini")), "[Sauvegarde]\r\n");
    EXPECT_FALSE(QFileInfo::exists(societe + QStringLiteral("Soc1")));
    open();
}

// A restore killed at each step of its folder swap: the next opening of the
// company finishes it once the old content is aside, and undoes it before.
TEST_F(RestoreWorkstationsTest, ARestoreKilledAtEachRenameIsFinishedOrUndoneAtTheNextOpening)
{
    addCustomer(QStringLiteral("SAUVE"));
    {
        Answers a;
        ASSERT_TRUE(SauveDossier(sauve, true));
    }
    addCustomer(QStringLiteral("APRES"));
    const QString archive = sauve + QStringLiteral("/Soc1.zip");
    const QString fin = QStringLiteral("Elle vient d'être achevée : le dossier contient les données restaurées.");
    const QString reste = QStringLiteral("Le dossier est resté tel qu'il était avant la restauration.");
    struct Case {
        int step;
        bool folderThere; // after the kill, before the opening
        int customers;    // after the opening
        QString message;
    };
    // At step 1 the company folder is still the old one and the restore is undone. At step 2 the
    // folder is missing and the restored content must be put in place. At step 3 the new content
    // is already there and the rest is only completed.
    for (const Case& k : {Case{1, true, 2, reste}, Case{2, false, 1, fin}, Case{3, true, 1, fin}}) {
        SCOPED_TRACE(k.step);
        close();
        // Keeps the database with two customers; it is written back at the end of the pass so that
        // each step starts from the same data.
        const QByteArray saved = readFile(database());
        QProcess killed;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKillData), data);
        env.insert(QString::fromLatin1(kKillWhat), archive);
        env.insert(QString::fromLatin1(kKillStep), QString::number(k.step));
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        env.insert(QStringLiteral("TMPDIR"), killedTemp());
        killed.setProcessEnvironment(env);
        killed.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RestoreWorkstationsKilledHelperTest.Restore")});
        ASSERT_TRUE(killed.waitForFinished(60000));
        // The step hook ends the helper with 9. A helper that got through its work without meeting
        // the step ends with 1, so this also checks that the step was reached.
        ASSERT_EQ(killed.exitCode(), 9) << killed.readAllStandardOutput().toStdString();
        EXPECT_EQ(QFileInfo(societe).isDir(), k.folderThere);

        // With its folder gone the company is found again at the start, else
        // at its opening.
        Answers a;
        if (k.folderThere)
            company::finishInterruptedRestore(QStringLiteral("Soc1"));
        else
            company::finishInterruptedRestores();
        ASSERT_EQ(a.texts.size(), 1);
        EXPECT_EQ(a.texts[0], QStringLiteral("La restauration du dossier Soc1 a été interrompue.\n") + k.message);
        EXPECT_EQ(a.titles[0], QStringLiteral("Restauration"));
        EXPECT_EQ(customers(database()), k.customers);
        // Neither the working folders nor the file that records the replacement may remain, or a
        // later start would find something to mend again.
        EXPECT_EQ(hiddenFolders(), QStringList{"Soc1"});
        EXPECT_EQ(QDir(data).entryList({QStringLiteral(".*remplacement")}, QDir::Files | QDir::Hidden), QStringList{});
        // Once done, a later opening has nothing to mend.
        Answers later;
        company::finishInterruptedRestores();
        EXPECT_TRUE(later.texts.isEmpty());
        writeFile(database(), saved);
        open();
    }
}

TEST_F(RestoreWorkstationsTest, ABackupKilledPartWayLeavesATemporaryFileThatTheNextBackupRemoves)
{
    writeFile(societe + QStringLiteral("Gros.bin"), noise(400000, 3));
    const QString archive = sauve + QStringLiteral("/Soc1.zip");
    // A file of the user's whose name begins like the archive's. The clean-up of temporary files
    // must not take it.
    writeFile(sauve + QStringLiteral("/Soc1.zip.notes"), "à moi");
    close();
    QProcess killed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kKillData), data);
    env.insert(QString::fromLatin1(kKillWhat), QStringLiteral("backup:") + archive);
    env.remove(QStringLiteral("GTEST_SHUFFLE"));
    env.insert(QStringLiteral("TMPDIR"), killedTemp());
    killed.setProcessEnvironment(env);
    killed.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RestoreWorkstationsKilledHelperTest.Restore")});
    ASSERT_TRUE(killed.waitForFinished(60000));
    ASSERT_EQ(killed.exitCode(), 9);
    open();
    const QStringList left = QDir(sauve).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // The two files are the user's notes and what the killed backup left. The next backup must
    // remove the second and keep the first.
    ASSERT_EQ(left.size(), 2) << left.join(' ').toStdString();
    Answers a;
    ASSERT_TRUE(SauveDossier(sauve, true));
    EXPECT_EQ(QDir(sauve).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"Soc1.zip", "Soc1.zip.notes"}));
    EXPECT_EQ(unzipTest(archive), 0);
}

TEST_F(RestoreWorkstationsTest, TheWorkingCopyOfARestoreKilledBeforeItsSwapIsRemovedAtTheNextStart)
{
    addCustomer(QStringLiteral("SAUVE"));
    {
        Answers a;
        ASSERT_TRUE(SauveDossier(sauve, true));
    }
    addCustomer(QStringLiteral("APRES"));
    close();
    QProcess killed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kKillData), data);
    env.insert(QString::fromLatin1(kKillWhat), QStringLiteral("extract:") + sauve + QStringLiteral("/Soc1.zip"));
    env.remove(QStringLiteral("GTEST_SHUFFLE"));
    env.insert(QStringLiteral("TMPDIR"), killedTemp());
    killed.setProcessEnvironment(env);
    killed.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RestoreWorkstationsKilledHelperTest.Restore")});
    ASSERT_TRUE(killed.waitForFinished(60000));
    ASSERT_EQ(killed.exitCode(), 9);
    // The killed extraction leaves its hidden working folder beside the company, whose own folder
    // has not been touched yet.
    ASSERT_EQ(hiddenFolders(), (QStringList{".Soc1.restauration", "Soc1"}));
    {
        // Not while a restore holds the company.
        const ReservationDossier running(societe);
        ASSERT_TRUE(running.tenue());
        company::finishInterruptedRestores();
        EXPECT_EQ(hiddenFolders(), (QStringList{".Soc1.restauration", "Soc1"}));
    }
    Answers a;
    company::finishInterruptedRestores();
    // The swap had not begun, so there is nothing to tell the user: the folder goes without a
    // message and both customers are still there.
    EXPECT_TRUE(a.texts.isEmpty());
    EXPECT_EQ(hiddenFolders(), QStringList{"Soc1"});
    EXPECT_EQ(customers(database()), 2);
    open();
}

// Plays the other workstation: reads one command a line and answers each with one marked line,
// until "quit" or the end of its input. An engine error becomes an "@@err" answer and the loop
// goes on, so the test can send further commands after a refusal.
TEST(RestoreWorkstationsStationHelperTest, Serve)
{
    const QString data = qEnvironmentVariable(kStationData);
    if (data.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    TaskFileContext there;
    there.directory = data;
    ScopedTaskContext use(there);
    InscritUtilisateur(26);
    // Writes the station's name under the letter it was given; this is how the refusal message can
    // name POSTE-B.
    taskfile::writeUserLog(there.own.letter, qEnvironmentVariable(kStationName));
    DefinitDossierTaches(QStringLiteral("Soc1"));
    std::unique_ptr<dao::Database> db;
    // Counts over the whole life of the helper, not per command: "save 5" sent twice answers 5,
    // then 10.
    int saved = 0;
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
        try {
            if (line == "open" && !db) {
                // The opening registers the company as open, then opens it.
                InscritTache(QStringLiteral("-1"));
                try {
                    db = dao::OpenDatabase(data + QStringLiteral("Soc1/Pradel.mdb"));
                } catch (const runtime::RuntimeError&) {
                    // An opening that failed must withdraw its registration, or this station would
                    // go on counting as having the company open. The error is then thrown again so
                    // that its number reaches the answer.
                    EffaceTachesPoste();
                    throw;
                }
            } else if (line.rfind("save ", 0) == 0) {
                // The count starts after the five characters of "save ". The code joins the last
                // letter of the station's name to a running number, so POSTE-B writes B1, B2 and
                // so on, and two stations do not write the same code. The database must be open.
                for (int i = std::stoi(line.substr(5)); i > 0; --i) {
                    db->Execute(QStringLiteral("INSERT INTO Client (Code) VALUES ('%1%2')")
                                    .arg(qEnvironmentVariable(kStationName).right(1))
                                    .arg(saved + 1));
                    ++saved;
                }
            } else if (line == "close" && db) {
                db->Close();
                db.reset();
                EffaceTachesPoste();
            }
            // The flush of std::endl matters: the other process waits for this line on a pipe and
            // would not see it while it stayed in the buffer.
            std::cout << "@@ok " << saved << std::endl;
        } catch (const runtime::RuntimeError& e) {
            std::cout << "@@err " << e.number() << std::endl;
        }
    }
    if (db)
        db->Close();
    FermeFichierTaches();
}

// Runs a backup, an extraction or a whole restore, as told by the prefix of the "what" variable,
// and ends with code 9 at the chosen point. Arriving at the last line gives code 1, which tells
// the waiting test that the kill did not take place.
TEST(RestoreWorkstationsKilledHelperTest, Restore)
{
    const QString data = qEnvironmentVariable(kKillData);
    if (data.isEmpty())
        GTEST_SKIP() << "runs only as the process that is killed";
    company::useDataDirectory(data);
    TaskFileContext there;
    there.directory = data;
    ScopedTaskContext use(there);
    // This process has no company open, so closing and reopening it are replaced by empty
    // functions. The responder answers 1 to all messages, since nobody is there to reply.
    backupHooks().fermeSociete = [](bool) {};
    backupHooks().ouvreSociete = [](bool) {};
    modal::ScopedResponder<messages::MessageRequest> answers([](const messages::MessageRequest&) { return 1; });
    const QString what = qEnvironmentVariable(kKillWhat);
    if (what.startsWith(QLatin1String("backup:"))) {
        // Killed while the archive is being written.
        backupHooks().progression = [](const QString&, int fait) {
            // _exit runs no destructors and flushes nothing, so temporary files stay on disk as
            // they would after a real kill.
            if (fait >= 1)
                ::_exit(9);
            return true;
        };
        // The 7 characters of "backup:" are cut off to leave the archive's path; "extract:" below
        // takes 8.
        SetZip(data + QStringLiteral("Soc1"), what.mid(7));
    } else if (what.startsWith(QLatin1String("extract:"))) {
        // Killed while the archive is extracted, before the folder swap.
        backupHooks().progression = [](const QString&, int) -> bool { ::_exit(9); };
        GetZip(what.mid(8), data + QStringLiteral("Soc1"));
    } else {
        const int step = qEnvironmentVariableIntValue(kKillStep);
        // The hook is told the number of the step reached in the folder swap and ends the process
        // when it equals the one asked for.
        files::setReplacementStepHook([step](int reached) {
            if (reached == step)
                ::_exit(9);
        });
        GetZip(what, data + QStringLiteral("Soc1"));
    }
    ::_exit(1);
}

} // namespace
