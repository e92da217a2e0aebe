/*
 * Backs up and restores a small company folder through SauveDossier, RestaureDossier and GetZip,
 * then checks the files left on disk, the messages shown and whether the company is open again. An
 * Answers object scripts the replies to the questions and records the texts, so its block sets
 * which calls it covers. Checks on folders often list hidden entries too, so that a temporary left
 * behind shows up. The progress hook, the zip library and the journal's company folder are shared
 * state that a test changes and must put back. Databases are edited directly between close() and
 * open().
 */
#include "BackupFixture.h"

#include "core/errors/CompanyJournal.h"
#include "support/ErrorJournal.h"
#include "support/SmallDisk.h"
#include "utilities/backup/BackupCopy.h"
#include "utilities/backup/BackupIndex.h"
#include "utilities/backup/BackupRecord.h"
#include "utilities/backup/BackupZip.h"
#include "platform/dao/Journal.h"
#include "platform/loader/LazyLibrary.h"
#include "platform/zip/ZipArchive.h"

using namespace backup;

namespace {

using CopyMethodTest = BackupTest;

TEST_F(CopyMethodTest, ACopyMethodCopiesTheFolderUnderItsNameWithItsIndex)
{
    // The folders wanted at the end are Soc1/Soc1 under SAUVE: "$Dossier" in the path given below
    // becomes the company's name, and the backup then adds its own folder of that name.
    const QString sauve = dir.filePath(QStringLiteral("SAUVE"));
    // The files as the closed company leaves them: its journal files merged,
    // its lock files left out of any backup.
    // The empty lock file a settings write leaves beside Ste.ini goes neither.
    close();
    // Written before companyFiles() lists the folder, so the lock file is there when the backup
    // runs and its absence from the copy means something.
    writeFile(societe + QStringLiteral("Ste.ini.lck"), "");
    QStringList before = companyFiles();
    open();
    // Without a lock file in the folder, the check that lock files are left out would pass while
    // testing nothing.
    ASSERT_TRUE(before.contains(QStringLiteral("Pradel.ldb")));
    before.removeIf([](const QString& n) { return n.endsWith(QStringLiteral(".ldb")) || n.endsWith(QStringLiteral(".lck")); });
    Answers a;
    ASSERT_TRUE(SauveDossier(sauve + QStringLiteral("/$Dossier"), false));
    const QString copie = sauve + QStringLiteral("/Soc1/Soc1/");
    QStringList expected = before;
    // The index lies among the copied files but is not in its own list, which is why it is added
    // to `expected` and not to `before`. Sorting then gives the case-sensitive name order that
    // entryList returns.
    expected << QStringLiteral("Soc1.svg");
    expected.sort();
    EXPECT_EQ(QDir(copie).entryList(QDir::Files, QDir::Name), expected);
    // Opening the copy and counting its rows shows that it is a usable database, which a matching
    // file name would not.
    EXPECT_EQ(rows(copie + QStringLiteral("PrmEdt.mdb"), QStringLiteral("Modele")).size(), 200);
    const QByteArray index = readFile(copie + QStringLiteral("Soc1.svg"));
    EXPECT_TRUE(index.startsWith("Soc1;" + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + ' '));
    // The names follow in the order of `before`, separated by semicolons and closed by a marker:
    // two files A and B would end the index with ";A;B;####".
    EXPECT_TRUE(index.endsWith(";" + before.join(QLatin1Char(';')).toLatin1() + ";####")) << index.constData();
    // The index leaves the company folder; the record of the day comes in.
    EXPECT_FALSE(QFile::exists(societe + QStringLiteral("Soc1.svg")));
    EXPECT_TRUE(sauvegardeDuJour(societe));
    // The backup closes the company once and opens it once; a second pair would mean that the
    // users' session was interrupted twice for one backup.
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(openings, 1);
    EXPECT_TRUE(companyOpen());
    EXPECT_EQ(a.texts, QStringList{QStringLiteral("La sauvegarde est terminée")});
}

TEST_F(CopyMethodTest, AnExistingBackupIsReplacedOnlyWhenAgreedAndOnlyOnceTheNewOneIsComplete)
{
    const QString sauve = dir.filePath(QStringLiteral("SAUVE"));
    {
        Answers a;
        ASSERT_TRUE(SauveDossier(sauve, false));
    }
    writeFile(societe + QStringLiteral("Nouveau.txt"), "nouveau");
    {
        // The reply 2 declines the replacement. A single text is expected: declining ends the call
        // without a further message about a cancelled backup.
        Answers a({2});
        EXPECT_FALSE(SauveDossier(sauve, false));
        ASSERT_EQ(a.texts.size(), 1);
        EXPECT_TRUE(a.texts[0].startsWith(QStringLiteral("Une sauvegarde est déjà présente à cet emplacement :\n Dossier Soc1 sauvegardé le ")));
        EXPECT_FALSE(QFile::exists(sauve + QStringLiteral("/Soc1/Nouveau.txt")));
    }
    {
        // The progress stops at the second file: the old backup stays whole.
        backupHooks().progression = [](const QString&, int fait) { return fait < 1; };
        // The hook above lets a count of 0 pass and refuses 1, so the copy is cut after the
        // replacement has been agreed and while the new backup is incomplete.
        Answers a({1, 1});
        EXPECT_FALSE(SauveDossier(sauve, false));
        EXPECT_EQ(a.texts.last(), QStringLiteral("Procédure interrompue par l'utilisateur\n La sauvegarde est annulée. "));
        EXPECT_FALSE(QFile::exists(sauve + QStringLiteral("/Soc1/Nouveau.txt")));
        EXPECT_TRUE(QFile::exists(sauve + QStringLiteral("/Soc1/Soc1.svg")));
        // Hidden folders are listed as well, so a partly filled folder waiting to take the old
        // one's place would be seen here.
        EXPECT_EQ(QDir(sauve).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Soc1"});
        EXPECT_TRUE(companyOpen());
        // Left in place, the hook would also cut the backup that follows, which has to run to its
        // end.
        backupHooks().progression = nullptr;
    }
    {
        Answers a({1});
        EXPECT_TRUE(SauveDossier(sauve, false));
        EXPECT_EQ(readFile(sauve + QStringLiteral("/Soc1/Nouveau.txt")), "nouveau");
    }
}

TEST_F(CopyMethodTest, ACompressedBackupIsAValidArchiveThatRestoresIdentically)
{
    const QString sauve = dir.filePath(QStringLiteral("SAUVE"));
    {
        Answers a;
        // The archive goes into `sauve` itself as Soc1.zip, with no folder of the company's name
        // around it as a plain copy has.
        ASSERT_TRUE(SauveDossier(sauve, true));
        EXPECT_EQ(a.texts, QStringList{QStringLiteral("La sauvegarde est terminée")});
    }
    const QString archive = sauve + QStringLiteral("/Soc1.zip");
    EXPECT_EQ(unzipTest(archive), 0);
    EXPECT_TRUE(sauvegardeDuJour(societe));

    const QString copie = data + QStringLiteral("Copie");
    {
        Answers a;
        // GetZip takes the path of the archive and the folder to fill, and asks nothing here,
        // whereas RestaureDossier below takes the folder holding the archive and asks before it
        // replaces the company.
        ASSERT_EQ(GetZip(archive, copie), 0);
        EXPECT_EQ(a.texts, QStringList{QStringLiteral("La restauration est terminée.")});
    }
    EXPECT_EQ(readFile(copie + QStringLiteral("/Ste.ini")), readFile(societe + QStringLiteral("Ste.ini")));
    // Databases are compared by their rows, so the check does not depend on how the pages are laid
    // out in either file.
    EXPECT_EQ(rows(copie + QStringLiteral("/Pradel.mdb"), QStringLiteral("SauveGarde")),
              rows(societe + QStringLiteral("Pradel.mdb"), QStringLiteral("SauveGarde")));
    EXPECT_EQ(rows(copie + QStringLiteral("/PrmEdt.mdb"), QStringLiteral("Modele")).size(), 200);

    // Restoring the company itself puts the saved content back.
    writeFile(societe + QStringLiteral("Ste.ini"), "modifié");
    // The layouts are emptied through a connection of the test's own, so the company is closed
    // around it and opened again: the restore then starts from an open company, as in use.
    close();
    {
        auto layouts = dao::OpenDatabase(societe + QStringLiteral("PrmEdt.mdb"));
        // With no row left in the company, the 200 rows counted after the restore can come from
        // the backup alone.
        layouts->Execute(QStringLiteral("DELETE FROM Modele"));
        layouts->Close();
    }
    open();
    Answers a({1});
    ASSERT_TRUE(RestaureDossier(sauve, true));
    EXPECT_TRUE(a.texts[0].startsWith(QStringLiteral("Voulez-vous restaurer le dossier Soc1, \nsauvegardé le ")));
    EXPECT_EQ(readFile(societe + QStringLiteral("Ste.ini")), "[Sauvegarde]\r\n");
    EXPECT_EQ(rows(societe + QStringLiteral("PrmEdt.mdb"), QStringLiteral("Modele")).size(), 200);
    EXPECT_TRUE(companyOpen());
}

TEST_F(CopyMethodTest, AWriteFailureKeepsThePreviousArchiveAndTheRecordAndReopens)
{
    // The disk must be too small for the archive. Where mounting is not permitted the test is
    // skipped, since nothing else here would make the write fail.
    SmallDisk disk(128);
    if (!disk.ready())
        GTEST_SKIP() << "no right to mount a small file system";
    // Noise hardly compresses, so the archive stays near 300000 bytes and fills the disk;
    // repetitive text of the same length would shrink and could fit.
    writeFile(societe + QStringLiteral("Gros.bin"), noise(300000));
    // These bytes are not a zip archive, yet the question about an existing backup still comes.
    // They also make any change to the old file easy to detect.
    writeFile(disk.filePath(QStringLiteral("Soc1.zip")), "archive précédente");
    Answers a({1});
    EXPECT_FALSE(SauveDossier(disk.path(), true));
    ASSERT_EQ(a.texts.size(), 2);
    EXPECT_TRUE(a.texts[0].startsWith(QStringLiteral("Une sauvegarde est déjà présente")));
    EXPECT_EQ(a.texts[1], QStringLiteral("Le disque est plein\n La sauvegarde est annulée. "));
    EXPECT_EQ(readFile(disk.filePath(QStringLiteral("Soc1.zip"))), QByteArray("archive précédente"));
    // The unfinished archive must be gone too, whatever its name, or it would keep holding space
    // on the full disk.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Soc1.zip"});
    // A failed backup must not leave a record of the day, which would make the company look backed
    // up.
    EXPECT_FALSE(QFile::exists(societe + QStringLiteral("svg.dat")));
    EXPECT_EQ(openings, 1);
    EXPECT_TRUE(companyOpen());
}

// A database of the company that cannot be read stops the backup, told in
// the user's words; the company's journal keeps SQLite's.
TEST_F(CopyMethodTest, ADatabaseThatCannotBeReadStopsTheBackupAndItsWordsGoToTheJournal)
{
    // The name makes the file count as a database of the company, while its content has no SQLite
    // header; SQLite reports that as error 26, which the last journal line repeats.
    writeFile(societe + QStringLiteral("Ancien.mdb"), noise(8192));
    errors::setCompanyFolder(societe);
    Answers a;
    EXPECT_FALSE(SauveDossier(dir.filePath(QStringLiteral("SAUVE")) + QStringLiteral("/$Dossier"), false));
    // Put back before the first check, because a failed ASSERT leaves the test at once and would
    // skip a reset placed at the end.
    errors::setCompanyFolder(QString());
    EXPECT_TRUE(a.texts.contains(QStringLiteral("Le fichier Ancien.mdb n'a pu être sauvegardé :\n la base de données est "
                                                "endommagée.\n La sauvegarde est annulée. ")))
        << a.texts.join(QLatin1Char('|')).toStdString();
    const QStringList journal = errorJournalLines(societe);
    // The size is asserted first, as journal[1] and journal[5] are read below and an index past
    // the end of the list is not allowed.
    ASSERT_EQ(journal.size(), 6) << journal.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(journal[1].endsWith(QStringLiteral("       Txt:Sauvegarde"))) << journal[1].toStdString();
    EXPECT_TRUE(journal[5].endsWith(QStringLiteral("       SQLite:26(file is not a database)"))) << journal[5].toStdString();
    EXPECT_TRUE(companyOpen());
}

TEST_F(CopyMethodTest, WithoutTheZipLibraryNothingIsWrittenAndTheMessageNamesIt)
{
    // Static because its address is handed over on the next line: if an ASSERT leaves the test
    // before the reset at its end, the pointer still leads to a living object.
    static auto absent = platformloader::LazyLibrary::system("libvelmarot-absent-zip.so.4");
    platformzip::setLibraryForTests(&absent);
    const QString sauve = dir.filePath(QStringLiteral("SAUVE"));
    writeFile(sauve + QStringLiteral("/Soc1.zip"), "archive précédente");
    {
        Answers a({1});
        EXPECT_FALSE(SauveDossier(sauve, true));
        // The question about the existing archive comes first and the library's message second, so
        // the library is found missing after the user has agreed.
        ASSERT_EQ(a.texts.size(), 2);
        EXPECT_TRUE(a.texts[1].startsWith(QStringLiteral("La bibliothèque libvelmarot-absent-zip.so.4 n'a pu être chargée")))
            << a.texts[1].toStdString();
        EXPECT_TRUE(a.texts[1].endsWith(QStringLiteral("\n La sauvegarde est annulée. ")));
    }
    EXPECT_EQ(readFile(sauve + QStringLiteral("/Soc1.zip")), QByteArray("archive précédente"));
    EXPECT_EQ(QDir(sauve).entryList(QDir::Files | QDir::Hidden), QStringList{"Soc1.zip"});
    EXPECT_FALSE(QFile::exists(societe + QStringLiteral("svg.dat")));
    EXPECT_TRUE(companyOpen());

    const QString copie = data + QStringLiteral("Copie");
    {
        Answers a;
        // GetZip returns a code of its own for a missing library, so a caller can tell this case
        // from a damaged archive.
        EXPECT_EQ(GetZip(sauve + QStringLiteral("/Soc1.zip"), copie), platformzip::kNoLibrary);
        ASSERT_EQ(a.texts.size(), 1);
        EXPECT_TRUE(a.texts[0].contains(QStringLiteral("libvelmarot-absent-zip.so.4"))) << a.texts[0].toStdString();
    }
    // True whether the folder was never created or was created and left empty.
    EXPECT_TRUE(QDir(copie).isEmpty());
    platformzip::setLibraryForTests(nullptr);
}

TEST_F(CopyMethodTest, AFailedRestoreLeavesTheCompanyAsItWas)
{
    const QString sauve = dir.filePath(QStringLiteral("SAUVE"));
    writeFile(sauve + QStringLiteral("/Soc1.zip"), "pas une archive");
    // Taken before the restore so that a file added to the company or removed from it would show
    // afterwards. Names are compared, not contents.
    const QStringList before = companyFiles();
    Answers a({1});
    EXPECT_FALSE(RestaureDossier(sauve, true));
    EXPECT_EQ(a.texts.last(), QStringLiteral("Fichier introuvable ou corrompu\nLa restauration est annulée."));
    EXPECT_EQ(companyFiles(), before);
    EXPECT_TRUE(companyOpen());
    // Soc1 must be the one folder beside which nothing else remains: a hidden folder used for
    // extraction would appear in this list.
    EXPECT_EQ(QDir(data).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Soc1"});
}

TEST_F(CopyMethodTest, ACopyRestoreChecksTheMarkerAndTheFilesOfTheIndex)
{
    const QString sauve = dir.filePath(QStringLiteral("SAUVE"));
    {
        Answers a;
        ASSERT_TRUE(SauveDossier(sauve, false));
    }
    const QString copie = sauve + QStringLiteral("/Soc1/");
    // The file goes from the backup, but Soc1.svg still lists it, and that difference is what the
    // restore has to notice.
    QFile::remove(copie + QStringLiteral("PrmEdt.mdb"));
    {
        // The first reply agrees to the restore, the second declines to go on without the missing
        // file.
        Answers a({1, 2});
        EXPECT_FALSE(RestaureDossier(sauve, false));
        ASSERT_EQ(a.texts.size(), 2);
        EXPECT_TRUE(a.texts[1].startsWith(QStringLiteral("Le fichier PrmEdt.mdb présent lors de la sauvegarde")));
        // The one opening counted is that of the backup above, so the restore was abandoned
        // without closing and reopening the company.
        EXPECT_EQ(openings, 1);
    }
    writeFile(copie + QStringLiteral("AutreLogiciel.sgf"), "");
    {
        Answers a;
        EXPECT_FALSE(RestaureDossier(sauve, false));
        // The marker is checked before anything is asked: the refusal is the sole text, with
        // neither the restore question nor the one about PrmEdt.mdb, which is still missing.
        EXPECT_EQ(a.texts, QStringList{QStringLiteral("Cette sauvegarde n'a pas été créée \npar ce logiciel. Restauration annulée.")});
    }
    QFile::remove(copie + QStringLiteral("AutreLogiciel.sgf"));
    writeFile(societe + QStringLiteral("Ste.ini"), "modifié");
    {
        // The same two questions as before, this time both agreed, so the restore goes on with the
        // files that are present.
        Answers a({1, 1});
        EXPECT_TRUE(RestaureDossier(sauve, false));
        EXPECT_EQ(readFile(societe + QStringLiteral("Ste.ini")), "[Sauvegarde]\r\n");
        // The index describes the backup and is not a file of the company, so a restore must not
        // bring it in.
        EXPECT_FALSE(QFile::exists(societe + QStringLiteral("Soc1.svg")));
        // Missing from the backup, the file stays as it was.
        EXPECT_TRUE(QFile::exists(societe + QStringLiteral("PrmEdt.mdb")));
        EXPECT_TRUE(companyOpen());
    }
}

TEST_F(CopyMethodTest, ACopyBackupOverwritesOrDeletesOnlyTheFilesOfItsOwnBackups)
{
    const QString sauve = dir.filePath(QStringLiteral("SAUVE"));
    const QString copie = sauve + QStringLiteral("/Soc1/Soc1/");
    // Placed before the first backup, so this folder exists but holds no index. The backup
    // therefore treats it as having no earlier backup and asks nothing.
    writeFile(copie + QStringLiteral("Notes.txt"), "à moi");
    writeFile(societe + QStringLiteral("Ancien.txt"), "ancien");
    {
        // No backup there yet: nothing is asked, and the user's file stays.
        Answers a;
        ASSERT_TRUE(SauveDossier(sauve + QStringLiteral("/$Dossier"), false));
        EXPECT_EQ(a.texts, QStringList{QStringLiteral("La sauvegarde est terminée")});
        EXPECT_EQ(readFile(copie + QStringLiteral("Notes.txt")), "à moi");
        EXPECT_EQ(readFile(copie + QStringLiteral("Ancien.txt")), "ancien");
    }
    QFile::remove(societe + QStringLiteral("Ancien.txt"));
    {
        // Agreed: the old backup's file that the company no longer has goes.
        Answers a({1});
        // The previous index tells the two files apart: Ancien.txt is listed there and no longer
        // in the company, so it goes, while Notes.txt was never listed and stays.
        ASSERT_TRUE(SauveDossier(sauve + QStringLiteral("/$Dossier"), false));
        EXPECT_EQ(a.texts.size(), 2);
        EXPECT_FALSE(QFile::exists(copie + QStringLiteral("Ancien.txt")));
        EXPECT_EQ(readFile(copie + QStringLiteral("Notes.txt")), "à moi");
        EXPECT_EQ(QDir(copie).entryList({QStringLiteral("*.svgtmp")}, QDir::Files), QStringList{});
    }
    // A file of the user's under the name of a company file is never
    // overwritten: the backup is refused.
    const QString autre = dir.filePath(QStringLiteral("AUTRE"));
    writeFile(autre + QStringLiteral("/Soc1/Ste.ini"), "à moi");
    // The successful backups above have already written the record, so its absence cannot be
    // tested here; the refused backup must leave its bytes unchanged.
    const QByteArray record = readFile(societe + QStringLiteral("svg.dat"));
    Answers a;
    EXPECT_FALSE(SauveDossier(autre, false));
    EXPECT_EQ(a.texts, QStringList{QStringLiteral("Le fichier Ste.ini présent à cet emplacement\n n'a pas été créé par une "
                                                  "sauvegarde : il ne sera pas écrasé .\n La sauvegarde est annulée. ")});
    // The refusal comes before any file is placed: Ste.ini is alone, without even the files whose
    // names were free.
    EXPECT_EQ(QDir(autre + QStringLiteral("/Soc1")).entryList(QDir::Files | QDir::Hidden), QStringList{"Ste.ini"});
    EXPECT_EQ(readFile(autre + QStringLiteral("/Soc1/Ste.ini")), "à moi");
    EXPECT_FALSE(QFile::exists(societe + QStringLiteral("Soc1.svg")));
    EXPECT_EQ(readFile(societe + QStringLiteral("svg.dat")), record);
    EXPECT_TRUE(companyOpen());
}

// Files of the user's named as a backup would name its temporaries stay,
// whether the backup completes, replaces another or is cut short.
TEST_F(CopyMethodTest, ACopyBackupLeavesTheUsersFilesNamedLikeItsTemporaries)
{
    const QString sauve = dir.filePath(QStringLiteral("SAUVE"));
    const QString copie = sauve + QStringLiteral("/Soc1/");
    // The names cover a database, the index, a plain file and a hidden entry. A backup that used
    // fixed temporary names could overwrite one of them or delete it when cleaning up.
    const QStringList own{QStringLiteral("Pradel.mdb.svgtmp"), QStringLiteral("Soc1.svg.svgtmp"),
                          QStringLiteral("Ste.ini.svgtmp"), QStringLiteral(".svgtmp-abc123")};
    for (const QString& n : own)
        writeFile(copie + n, "à moi : " + n.toUtf8());
    const auto untouched = [&] {
        // Each file holds its own name, so a swap between two of them would be noticed as well as
        // a loss or an overwrite.
        for (const QString& n : own)
            EXPECT_EQ(readFile(copie + n), "à moi : " + n.toUtf8()) << n.toStdString();
    };
    {
        Answers a;
        ASSERT_TRUE(SauveDossier(sauve, false));
        EXPECT_EQ(a.texts, QStringList{QStringLiteral("La sauvegarde est terminée")});
        untouched();
    }
    {
        backupHooks().progression = [](const QString&, int fait) { return fait < 1; };
        // With the hook stopping at a count of 1, this run goes through the clean-up after an
        // interruption, where deleting by name pattern would take the user's files.
        Answers a({1});
        EXPECT_FALSE(SauveDossier(sauve, false));
        backupHooks().progression = nullptr;
        untouched();
    }
    {
        Answers a({1});
        ASSERT_TRUE(SauveDossier(sauve, false));
        untouched();
    }
    // Nothing of the backup's own is left beside its files.
    QStringList left = QDir(copie).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The user's own names are taken out first; a name containing "svgtmp" that remains is then
    // one the backup left.
    left.removeIf([&](const QString& n) { return own.contains(n); });
    EXPECT_EQ(left.filter(QStringLiteral("svgtmp")), QStringList{});
    EXPECT_TRUE(left.contains(QStringLiteral("Pradel.mdb")));
    EXPECT_TRUE(left.contains(QStringLiteral("Soc1.svg")));
}

// The company backed up into `sauve` as a copy and as an archive: the
// copy's folder and the archive's content extracted beside it; empty when
// either failed.
QStringList savedBothWays(const QString& sauve)
{
    // The copy makes the folder Soc1 and the archive makes Soc1.zip, so both fit in the same
    // place. The scripted 1 agrees to a replacement if one is asked about.
    for (const bool compresse : {false, true}) {
        Answers a({1});
        if (!SauveDossier(sauve, compresse))
            return {};
    }
    const QString extrait = sauve + QStringLiteral("-extrait");
    // The archive is unpacked directly, not through GetZip, so the callers see what it really
    // contains even if a restore would filter some files out.
    if (platformzip::extractAll(sauve + QStringLiteral("/Soc1.zip"), extrait) != 0)
        return {};
    return {sauve + QStringLiteral("/Soc1"), extrait};
}

TEST_F(CopyMethodTest, LockFilesAreNeitherBackedUpNorRestored)
{
    const QString sauve = dir.filePath(QStringLiteral("SAUVE"));
    ASSERT_TRUE(QFile::exists(societe + QStringLiteral("Pradel.ldb")));
    const QStringList saved = savedBothWays(sauve);
    // An empty list means that a backup or the extraction failed; the loop below would then run no
    // check at all and pass.
    ASSERT_EQ(saved.size(), 2);
    for (const QString& folder : saved) {
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Pradel.mdb"))) << folder.toStdString();
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.ldb")}, QDir::Files), QStringList{}) << folder.toStdString();
    }
    // A lock file found in an older backup is not put back.
    writeFile(sauve + QStringLiteral("/Soc1/PrmEdt.ldb"), "POSTE-PARTI");
    Answers a({1});
    ASSERT_TRUE(RestaureDossier(sauve, false));
    // The company has Pradel.ldb but no PrmEdt.ldb, so a file of this name here could come from
    // the backup alone.
    EXPECT_FALSE(QFile::exists(societe + QStringLiteral("PrmEdt.ldb")));
}

// The network mark is the folder's: a backup leaves it out, a company
// restored on a local disk is not held to the rollback journal by one an
// older backup holds, and a restore keeps the mark of the folder it goes
// into.
TEST_F(CopyMethodTest, TheNetworkMarkIsNeitherBackedUpNorRestored)
{
    const QString mark = QString::fromLatin1(dao::kNetworkMarkName);
    writeFile(societe + mark, "Dossier ouvert par le réseau");
    const QString sauve = dir.filePath(QStringLiteral("SAUVE"));
    const QStringList saved = savedBothWays(sauve);
    ASSERT_EQ(saved.size(), 2);
    for (const QString& folder : saved) {
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Pradel.mdb"))) << folder.toStdString();
        EXPECT_FALSE(QFile::exists(folder + QLatin1Char('/') + mark)) << folder.toStdString();
    }

    // Restored on another, local disk: WAL at its first opening.
    const QString copie = data + QStringLiteral("Copie");
    {
        Answers a;
        ASSERT_EQ(GetZip(sauve + QStringLiteral("/Soc1.zip"), copie), 0);
    }
    EXPECT_FALSE(dao::HasNetworkMark(copie));
    // The variable set to 1 forces the rollback journal everywhere, and the header check below
    // would then not hold.
    if (qEnvironmentVariableIntValue("VELMAROT_ROLLBACK_JOURNAL") != 1) {
        // The database is a temporary, closed at the end of this statement, so the file is read
        // after the write is over.
        dao::OpenDatabase(copie + QStringLiteral("/Pradel.mdb"))->Execute(QStringLiteral("DELETE FROM SauveGarde"));
        // Byte 18 of an SQLite header is the write version of the file format: 1 for a rollback
        // journal, 2 for WAL.
        EXPECT_EQ(readFile(copie + QStringLiteral("/Pradel.mdb")).at(18), 2);
    }

    // An older backup holding a mark, restored over a folder without one.
    writeFile(sauve + QStringLiteral("/Soc1/") + mark, "Dossier ouvert par le réseau");
    // With the company's own mark gone, finding one after the restore would prove that it came
    // from the backup.
    ASSERT_TRUE(QFile::remove(societe + mark));
    {
        Answers a({1});
        ASSERT_TRUE(RestaureDossier(sauve, false));
    }
    EXPECT_FALSE(dao::HasNetworkMark(societe));
    // The folder's own mark stays.
    ASSERT_TRUE(QFile::remove(sauve + QStringLiteral("/Soc1/") + mark));
    // Now the reverse: the company has the mark and the backup does not, so the restore must not
    // delete it as a file foreign to the backup.
    writeFile(societe + mark, "Dossier ouvert par le réseau");
    {
        Answers a({1});
        ASSERT_TRUE(RestaureDossier(sauve, false));
    }
    EXPECT_TRUE(dao::HasNetworkMark(societe));
}

} // namespace
