/*
 * Starts the program again and again in a throw-away tree with a program folder and a data folder.
 * DemarreApplication takes the instance lock, finds the data folder on the command line or in
 * PROJET.INI, then fills in missing engine settings, the print engine and the regional separators.
 * All of this is state of the whole process, so the fixture sets it before each test and resets it
 * afterwards. Plain boxes are collected in boxes, while the disk space question goes to a
 * MessageRecorder that picks the button. The last test covers the way out through FermeDossier.
 */
#include "core/errors/CompanyJournal.h"
#include "core/errors/ErrorHooks.h"
#include "core/settings/Parametres.h"
#include "core/startup/DemarreApplication.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "support/MessageRecorder.h"
#include "platform/dao/Engine.h"
#include "platform/profile/Profile.h"
#include "platform/runtime/Regional.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DemarreApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        QDir(root.path()).mkpath(QStringLiteral("data"));
        startup::setProgramFolder(root.filePath(QStringLiteral("prog")));
        startup::setInstanceLockPath(root.filePath(QStringLiteral("run.lock")));
        // A fixed, ample figure, so the result does not depend on the disk of the machine running
        // the tests.
        startup::setFreeSpaceProbe([](const QString&) { return qint64(50'000'000'000); });
        // Without switches, the data folder comes from PROJET.INI unless a test sets a command
        // line.
        errors::setCommandLine({});
        runtime::resetRegional();
    }
    void TearDown() override
    {
        startup::setProgramFolder(QString());
        startup::setInstanceLockPath(QString());
        startup::setFreeSpaceProbe({});
        errors::setCommandLine({});
        runtime::resetRegional();
    }
    QString projet() const { return root.filePath(QStringLiteral("prog/PROJET.INI")); }
    // Ends in a slash, the form in which the start keeps the data folder.
    QString data() const { return root.filePath(QStringLiteral("data")) + QLatin1Char('/'); }

    QTemporaryDir root;
    QStringList boxes;
    // Declared after boxes, which it writes to, so it stops answering before the list is
    // destroyed.
    modal::ScopedResponder<messages::PlainBoxRequest> box{[this](const messages::PlainBoxRequest& r) {
        boxes << r.text;
        return 1;
    }};
};

TEST_F(DemarreApplicationTest, ASecondCopyOfTheProgramIsRefused)
{
    // Plays the part of the running copy by holding the same lock file.
    QLockFile running(startup::instanceLockPath());
    ASSERT_TRUE(running.tryLock(0));
    EXPECT_FALSE(DemarreApplication());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Application encore active !\n"
                                                "Vous ne pouvez pas charger deux applications sur le même poste.")});

    // Once the other copy has ended, this one starts and holds the mark.
    running.unlock();
    // Needed only now: the refusal above came before any data folder was set.
    profile::writeString(projet(), QStringLiteral("Chemin"), QStringLiteral("Nom"), data());
    ASSERT_TRUE(DemarreApplication());
    // The lock must still be held after the start has returned, or another copy could get in.
    QLockFile third(startup::instanceLockPath());
    EXPECT_FALSE(third.tryLock(0));
}

// Where the README says the lock lies: without XDG_RUNTIME_DIR, in
// runtime-<user> of TMPDIR; a copy started there is refused.
TEST_F(DemarreApplicationTest, WithoutARuntimeFolderTheLockLiesInTheTemporaryFolder)
{
    // The old values are kept with a flag for each, since qgetenv gives an empty result for a
    // variable that is not set.
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmpDir = qgetenv("TMPDIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    QTemporaryDir tmp;
    // Checked before the environment is changed, so leaving here has nothing to restore.
    ASSERT_TRUE(tmp.isValid());
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    // An empty path makes the program work out the default place itself instead of using the
    // fixture's file.
    startup::setInstanceLockPath(QString());
    profile::writeString(projet(), QStringLiteral("Chemin"), QStringLiteral("Nom"), data());
    EXPECT_TRUE(DemarreApplication());
    const QStringList folders = QDir(tmp.path()).entryList({QStringLiteral("runtime-*")}, QDir::Dirs);
    ASSERT_EQ(folders.size(), 1) << QDir(tmp.path()).entryList().join(',').toStdString();
    const QString lock = tmp.filePath(folders[0] + QStringLiteral("/Velmarot.lock"));
    EXPECT_TRUE(QFile::exists(lock));
    // After the start, the path given out is the default one that was worked out, not the empty
    // one set above.
    EXPECT_EQ(startup::instanceLockPath(), lock);
    QLockFile second(lock);
    EXPECT_FALSE(second.tryLock(0));
    startup::setInstanceLockPath(root.filePath(QStringLiteral("run.lock")));
    // The test removed this variable, so it only needs setting again if it was there; TMPDIR was
    // overwritten and needs both cases.
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", runtimeDir);
    if (hadTmp)
        qputenv("TMPDIR", tmpDir);
    else
        qunsetenv("TMPDIR");
}

TEST_F(DemarreApplicationTest, DataDirectoryFromProjetIniAndEngineDefaults)
{
    // Written without the final slash, to see the start add it and store the completed path back
    // in the file.
    profile::writeString(projet(), QStringLiteral("Chemin"), QStringLiteral("Nom"), root.filePath(QStringLiteral("data")));
    ASSERT_TRUE(DemarreApplication());
    EXPECT_EQ(startup::dataDirectory(), data());
    EXPECT_EQ(profile::readString(projet(), QStringLiteral("Chemin"), QStringLiteral("Nom")), data());
    EXPECT_EQ(sharedSettingsPath(), data() + QStringLiteral("Pradel.ini"));
    // The settings file did not exist, so these values were put there by the start.
    EXPECT_EQ(LitParametre(QStringLiteral("ISAM"), QStringLiteral("LockRetry")), QStringLiteral("1"));
    EXPECT_EQ(LitParametre(QStringLiteral("ISAM"), QStringLiteral("CommitLockRetry")), QStringLiteral("1"));
    EXPECT_EQ(LitParametre(QStringLiteral("ISAM"), QStringLiteral("Pause")), QStringLiteral("2"));
    EXPECT_EQ(startup::printEngine().destination, QStringLiteral("E"));
    EXPECT_EQ(startup::printEngine().destinations,
              QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ve;&Télécopie;#F"));
    // One level above the program folder: root/SeqTexte.ini for root/prog.
    EXPECT_EQ(startup::printEngine().sequenceFile, root.filePath(QStringLiteral("SeqTexte.ini")));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(DemarreApplicationTest, ExistingEngineSettingsAreKept)
{
    profile::writeString(projet(), QStringLiteral("Chemin"), QStringLiteral("Nom"), data());
    profile::writeString(data() + QStringLiteral("Pradel.ini"), QStringLiteral("ISAM"), QStringLiteral("Pause"),
                         QStringLiteral("5"));
    // Pause was already 5, so the default of 2 must not replace it.
    ASSERT_TRUE(DemarreApplication());
    EXPECT_EQ(LitParametre(QStringLiteral("ISAM"), QStringLiteral("Pause")), QStringLiteral("5"));
}

TEST_F(DemarreApplicationTest, CommandLineFolderBeforeTheNextSwitch)
{
    // The folder has no final slash here either, and the switch that follows must not become part
    // of it.
    errors::setCommandLine({QStringLiteral("/CH:") + root.filePath(QStringLiteral("data")), QStringLiteral("/UT:POSTE2")});
    ASSERT_TRUE(DemarreApplication());
    // The path keeps the case it was typed in.
    EXPECT_EQ(startup::dataDirectory(), root.filePath(QStringLiteral("data")) + QLatin1Char('/'));
    // Only a directory read from PROJET.INI is written back.
    EXPECT_FALSE(QFile::exists(projet()));
}

TEST_F(DemarreApplicationTest, MissingFoldersAndEmptyNames)
{
    // UNC names a missing folder and Nom is empty: the program folder.
    profile::writeString(projet(), QStringLiteral("Chemin"), QStringLiteral("UNC"), root.filePath(QStringLiteral("absent")));
    // The missing folder under UNC is passed over without a failure, and the program folder is
    // then stored under Nom.
    ASSERT_TRUE(DemarreApplication());
    EXPECT_EQ(startup::dataDirectory(), root.filePath(QStringLiteral("prog")) + QLatin1Char('/'));
    EXPECT_EQ(profile::readString(projet(), QStringLiteral("Chemin"), QStringLiteral("Nom")),
              root.filePath(QStringLiteral("prog")) + QLatin1Char('/'));

    // Nom names a missing folder: the start fails.
    profile::writeString(projet(), QStringLiteral("Chemin"), QStringLiteral("Nom"), root.filePath(QStringLiteral("absent")));
    // A wrong Nom is treated more strictly than a wrong UNC: the start returns false and shows one
    // box.
    EXPECT_FALSE(DemarreApplication());
    ASSERT_EQ(boxes.size(), 1);
    // The start and end of the text are compared separately because the folder path between them
    // changes with each run.
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Le répertoire ")));
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("Section Chemin, entrée Nom n'est pas correct.\nVeuillez le modifier.")));
}

TEST_F(DemarreApplicationTest, FullDiskAndQuitStopsWithoutFurtherMessage)
{
    profile::writeString(projet(), QStringLiteral("Chemin"), QStringLiteral("Nom"), data());
    // 500000 bytes free is little enough to bring up the disk space question.
    startup::setFreeSpaceProbe([](const QString&) { return qint64(500000); });
    MessageRecorder recorder(1); // "&Quitter"
    EXPECT_FALSE(DemarreApplication());
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].title, QStringLiteral("Place Disque"));
    // Quitting is the user's own choice, so the failed start adds no box to explain it.
    EXPECT_TRUE(boxes.isEmpty());

    // The disk is still as full, but answer 2 lets the same start go through.
    MessageRecorder go(2); // "&Continuer"
    EXPECT_TRUE(DemarreApplication());
}

TEST_F(DemarreApplicationTest, RegionalSettingsOfTheProgram)
{
    profile::writeString(projet(), QStringLiteral("Chemin"), QStringLiteral("Nom"), data());
    struct Case {
        const char* decimal;
        const char* thousands;
        const char* wantDecimal;
        const char* wantThousands;
    };
    // A decimal sign other than "." or "," becomes ",". The thousands sign becomes a space when it
    // is empty, an apostrophe or equal to the final decimal sign. So ";" with "," gives "," for
    // decimals, and the thousands sign, now the same, turns into a space; "," with "." is kept.
    const Case cases[] = {
        {".", ".", ".", " "},
        {";", ",", ",", " "},
        {",", ".", ",", "."},
        {",", "", ",", " "},
        {",", "'", ",", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.decimal) + "|" + c.thousands);
        // Set again for each case, since the start before has already replaced the values.
        runtime::regional().decimal = QString::fromUtf8(c.decimal);
        runtime::regional().thousands = QString::fromUtf8(c.thousands);
        runtime::regional().dateSeparator = QStringLiteral("-");
        ASSERT_TRUE(DemarreApplication());
        EXPECT_EQ(runtime::regional().decimal, QString::fromUtf8(c.wantDecimal));
        EXPECT_EQ(runtime::regional().thousands, QString::fromUtf8(c.wantThousands));
        EXPECT_EQ(runtime::regional().dateSeparator, QStringLiteral("/"));
    }
}

TEST_F(DemarreApplicationTest, ClosingRecordsTheLastCompanyAndClosesDatabases)
{
    profile::writeString(projet(), QStringLiteral("Chemin"), QStringLiteral("Nom"), data());
    ASSERT_TRUE(DemarreApplication());
    // The folder's own name, Soc01, is what should end up in the settings as the last company.
    QDir(data()).mkpath(QStringLiteral("Soc01"));
    errors::setCompanyFolder(data() + QStringLiteral("Soc01/"));
    // Creates the file and closes it at once, so that OuvreBase opens an existing database.
    dao::CreateDatabase(data() + QStringLiteral("Soc01/Pradel.mdb"))->Close();
    std::shared_ptr<dao::Database> db = OuvreBase({data() + QStringLiteral("Soc01/Pradel.mdb")});
    setCompanyDatabase(db);
    int ended = 0;
    // Counts the calls in place of ending the process, which would stop the tests.
    startup::setProgramEnd([&] { ++ended; });
    FermeDossier();
    // The function refers to the local counter, so it is removed before that goes out of scope.
    startup::setProgramEnd({});
    errors::setCompanyFolder(QString());
    EXPECT_EQ(ended, 1);
    // The test keeps its own pointer, so the database can still be asked whether closing the
    // company really closed it.
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(companyDatabase(), nullptr);
    // No /UT switch was given, so the entry goes under workstation 01, with a dash before the
    // folder name.
    EXPECT_EQ(LitParametre(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc")), QStringLiteral("-Soc01"));
}

} // namespace
