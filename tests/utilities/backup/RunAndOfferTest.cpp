/*
 * Runs whole backups and restores as the user would start them: by an advanced method's commands,
 * on a drive letter, and through the offer made on quitting. Drive letters are mapped to folders
 * of the test, and the numbers given to Answers reply to the messages in the order they appear.
 * Each test checks the messages together with what is on disk afterwards. The day's record,
 * svg.dat, links the parts: a successful backup writes it, and the quit offer reads it to know
 * whether a backup is still due.
 */
#include "BackupFixture.h"

#include "utilities/backup/AdvancedMethod.h"
#include "utilities/backup/BackupCopy.h"
#include "utilities/backup/BackupMethods.h"
#include "utilities/backup/BackupRecord.h"
#include "utilities/backup/BackupRun.h"
#include "utilities/backup/StandardMethod.h"
#include "platform/zip/ZipArchive.h"

using namespace backup;

namespace {

using RunAndOfferTest = BackupTest;

// Commands are separated by "<>" and run in order until one fails. In the first case "false" stops
// the run, so the trace holds "un" without "deux", no record is written, and the message gives the
// exit code 1.
TEST_F(RunAndOfferTest, AnAdvancedMethodCountsOnlyWhenEveryCommandSucceeded)
{
    struct Case {
        const char* commandes;
        bool ok;
    };
    const Case cases[] = {
        {"echo un > $Dossier.trace<>false<>echo deux >> Soc1.trace", false},
        {"echo un > $Dossier.trace<>echo deux >> Soc1.trace", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandes);
        // A record left by an earlier case would make a failed run look like a successful one.
        QFile::remove(societe + QStringLiteral("svg.dat"));
        openings = 0;
        Answers a;
        EXPECT_EQ(ExecuteMethodeSauvegarde(QString::fromUtf8(c.commandes)), c.ok);
        EXPECT_EQ(QFile::exists(societe + QStringLiteral("svg.dat")), c.ok);
        // $Dossier.trace and Soc1.trace are the same file once the name is replaced. The first
        // command overwrites it, so the second case does not inherit the first one's text.
        EXPECT_EQ(readFile(data + QStringLiteral("Soc1.trace")), c.ok ? "un\ndeux\n" : "un\n");
        // The company is closed for the commands and must be opened again exactly once, whether
        // they succeed or fail.
        EXPECT_EQ(openings, 1);
        EXPECT_TRUE(companyOpen());
        EXPECT_FALSE(QFile::exists(data + QStringLiteral("ZUVSVG01")));
        EXPECT_EQ(a.texts.size(), c.ok ? 0 : 1);
        if (!c.ok) {
            EXPECT_EQ(a.texts[0], QStringLiteral("Les commandes de la méthode ont échoué (code 1).\n La sauvegarde est annulée. "));
        }
    }
}

TEST_F(RunAndOfferTest, TheStandardMethodWritesItsArchiveAtTheDriveRoot)
{
    const QString drive = dir.filePath(QStringLiteral("DisqueA"));
    QDir().mkpath(drive);
    files::setDriveFolder(QLatin1Char('A'), drive, 2);
    // Stands for a lock file beside the settings; the listing further down must show Ste.ini
    // without it.
    writeFile(societe + QStringLiteral("Ste.ini.lck"), "");
    Answers a;
    ASSERT_TRUE(executeSauvegarde(0, QLatin1Char('A')));
    EXPECT_EQ(a.texts.value(0), QStringLiteral("Veuillez insérer la disquette N° 1 dans le lecteur A"));
    EXPECT_EQ(unzipTest(drive + QStringLiteral("/Soc1.zip")), 0);
    // The settings' empty lock files stay out of the archive.
    QStringList archived;
    platformzip::Callbacks listing;
    // Collects the name of each extracted entry; returning true lets the extraction continue.
    listing.file = [&archived](const QString& name, int, int) {
        archived << name;
        return true;
    };
    ASSERT_EQ(platformzip::extractAll(drive + QStringLiteral("/Soc1.zip"), dir.filePath(QStringLiteral("lu")), listing), 0);
    EXPECT_TRUE(archived.contains(QStringLiteral("Ste.ini"))) << archived.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(archived.filter(QStringLiteral(".lck")).size()) << archived.join(QLatin1Char(' ')).toStdString();
    // A method whose directory is on that drive goes the same way.
    EXPECT_TRUE(SauveDossier(QStringLiteral("A:\\SAUVE"), false));
    EXPECT_FALSE(QDir(drive + QStringLiteral("/SAUVE")).exists());

    // The drive now points to a folder that does not exist. The request to insert the disk comes
    // first, so the failure is the second message.
    files::setDriveFolder(QLatin1Char('B'), dir.filePath(QStringLiteral("absent")), 2);
    Answers b;
    EXPECT_FALSE(SauveDisk(QLatin1Char('B')));
    EXPECT_TRUE(b.texts.value(1).startsWith(QStringLiteral("La disquette n'est pas insérée dans le lecteur B")));
}

TEST_F(RunAndOfferTest, ABackupOfAnotherCompanyGoesOverTheCurrentOneOrIntoANewFolder)
{
    const QString drive = dir.filePath(QStringLiteral("DisqueA"));
    QDir().mkpath(drive);
    files::setDriveFolder(QLatin1Char('A'), drive, 2);
    // Soc1's archive at the drive root, named as another company's.
    writeFile(societe + QStringLiteral("Marque.txt"), "de Soc2");
    {
        Answers a;
        ASSERT_TRUE(SauveDisk(QLatin1Char('A')));
    }
    // The marker is now in the archive but not in the company, so wherever it turns up later it
    // came from a restore.
    QFile::remove(societe + QStringLiteral("Marque.txt"));
    // Only the archive's file name changes, and that is enough for the restore to see it as
    // company Soc2.
    ASSERT_TRUE(QFile::rename(drive + QStringLiteral("/Soc1.zip"), drive + QStringLiteral("/Soc2.zip")));

    {
        folderAnswer = QStringLiteral("NEUFCHARS");
        // Answer 1 accepts the request for the disk; answer 2 chooses a new folder instead of
        // overwriting. NEUFCHARS has 9 characters, one more than allowed, so no folder is created.
        Answers a({1, 2});
        EXPECT_FALSE(RestaureDisk(QLatin1Char('A')));
        ASSERT_EQ(a.texts.size(), 3);
        EXPECT_EQ(a.texts[1], QStringLiteral("Le dossier sauvegardé (Soc2) est différent du dossier en cours (Soc1) .\n"
                                             "Vous pouvez écraser le dossier en cours, ou restaurer la société\n"
                                             "dans un nouveau dossier ."));
        EXPECT_EQ(a.texts[2], QStringLiteral("La taille du dossier ne doit pas dépasser 8 caractères !"));
        EXPECT_EQ(a.titles[2], QStringLiteral("Création de dossier"));
        EXPECT_FALSE(QDir(data + QStringLiteral("NEUFCHARS")).exists());
    }
    {
        folderAnswer = QStringLiteral("Soc1");
        Answers a({1, 2});
        EXPECT_FALSE(RestaureDisk(QLatin1Char('A')));
        EXPECT_EQ(a.texts.last(), QStringLiteral("Ce dossier existe déjà !"));
    }
    {
        // A valid new name receives the archive's content, and the current company must remain
        // without the marker.
        folderAnswer = QStringLiteral("Soc3");
        Answers a({1, 2});
        ASSERT_TRUE(RestaureDisk(QLatin1Char('A')));
        EXPECT_EQ(readFile(data + QStringLiteral("Soc3/Marque.txt")), "de Soc2");
        EXPECT_FALSE(QFile::exists(societe + QStringLiteral("Marque.txt")));
    }
    {
        // The second answer is now 1: the archive goes over the current company, which must be
        // open again afterwards.
        Answers a({1, 1});
        ASSERT_TRUE(RestaureDisk(QLatin1Char('A')));
        EXPECT_EQ(readFile(societe + QStringLiteral("Marque.txt")), "de Soc2");
        EXPECT_TRUE(companyOpen());
    }
}

TEST_F(RunAndOfferTest, TheQuitOfferIsMadeOnlyForADueBackupAndNotAskedWhenQuestionIsNon)
{
    Methode m;
    m.nom = QStringLiteral("Serveur");
    m.standard = QStringLiteral("1");
    m.sauvegarde = dir.filePath(QStringLiteral("SAUVE"));
    ASSERT_EQ(EnregistreMethode(m), SaveOutcome::Saved);
    // The method is planned for all seven days, so a backup is due whatever day the test runs.
    ecritJours(*base, {"Serveur", "Serveur", "Serveur", "Serveur", "Serveur", "Serveur", "Serveur"});
    {
        // Declining gives a second message and writes no record, so the backup remains due for the
        // next block.
        Answers a({2});
        ProposeSauvegarde();
        ASSERT_EQ(a.texts.size(), 2);
        EXPECT_EQ(a.texts[0], QStringLiteral("La sauvegarde programmée aujourd'hui\nn'a pas encore été effectuée.\n\n"
                                             "Souhaitez-vous la réaliser maintenant ?"));
        EXPECT_EQ(a.texts[1], QStringLiteral("Sauvegarde non effectuée."));
        EXPECT_FALSE(sauvegardeDuJour(societe));
    }
    EcritParametreDossier(QStringLiteral("Sauvegarde"), QStringLiteral("Question"), QStringLiteral("non"));
    {
        Answers a;
        ProposeSauvegarde();
        EXPECT_EQ(a.texts, QStringList{QStringLiteral("La sauvegarde est terminée")});
        EXPECT_TRUE(sauvegardeDuJour(societe));
    }
    // The question is allowed again, yet nothing is asked: the previous block recorded today's
    // backup.
    EcritParametreDossier(QStringLiteral("Sauvegarde"), QStringLiteral("Question"), QString());
    {
        Answers a;
        ProposeSauvegarde();
        EXPECT_TRUE(a.texts.isEmpty());
    }
    // A plan naming a method that is gone offers nothing.
    ecritInfoSauvegarde(societe, QDateTime::currentDateTime().addDays(-1));
    SupprimeMethode(0);
    Answers a;
    ProposeSauvegarde();
    EXPECT_TRUE(a.texts.isEmpty());
}

} // namespace
