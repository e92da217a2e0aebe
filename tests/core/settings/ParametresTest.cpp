/*
 * Writes, reads and deletes settings in two INI files, one shared and one for the company, and
 * checks that neither leaks into the other. The functions find the files through paths kept for
 * the whole process, so these must be set before any call and cleared afterwards. The fixture
 * gives each test a fresh folder, and so starts without files. The last test works on a small disk
 * to see what a failed write does to the file and what the user is told.
 */
#include "core/settings/Parametres.h"
#include "platform/profile/Profile.h"
#include "support/MessageRecorder.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class ParametresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set as the start-up does: data directory, Windows-style, + file.
        setSharedSettingsPath(QString(dir.path()).replace('/', '\\') + "\\Pradel.ini");
        setCompanySettingsPath(dir.filePath("Ste.ini"));
    }
    void TearDown() override
    {
        // The paths outlive the test while its folder does not, so they are emptied before the
        // folder goes.
        setSharedSettingsPath(QString());
        setCompanySettingsPath(QString());
    }
    QTemporaryDir dir;
};

TEST_F(ParametresTest, MissingFileKeyAndSectionReadEmpty)
{
    // Read before the first write, when the file does not exist yet.
    EXPECT_EQ(LitParametre("ISAM", "Pause"), "");
    EcritParametre("ISAM", "Pause", "2");
    EXPECT_EQ(LitParametre("ISAM", "Absente"), "");
    EXPECT_EQ(LitParametre("Absente", "Pause"), "");
    // The value is in the shared file only; the company reader must not fall back on it.
    EXPECT_EQ(LitParametreDossier("ISAM", "Pause"), "");
}

TEST_F(ParametresTest, ValuesAreWrittenAsText)
{
    // Numbers and booleans are stored in French form: 19.6 becomes "19,6" and true becomes "Vrai".
    EcritParametre("ISAM", "Pause", 2);
    EcritParametre("Divers", "Taux", 19.6);
    EcritParametre("Divers", "Actif", true);
    // Section and key match in any case: written as ISAM and Pause, read as isam and PAUSE.
    EXPECT_EQ(LitParametre("isam", "PAUSE"), "2");
    EXPECT_EQ(LitParametre("Divers", "Taux"), "19,6");
    EXPECT_EQ(LitParametre("Divers", "Actif"), "Vrai");
}

TEST_F(ParametresTest, LongValuesAreCutTo499Characters)
{
    // 600 characters in all, with the change of letter exactly at the limit: one character too
    // many would show a "b", one too few would lose an "a".
    const QString longue = QString(499, 'a') + QString(101, 'b');
    EcritParametre("S", "K", longue);
    EXPECT_EQ(LitParametre("S", "K"), QString(499, 'a'));
}

TEST_F(ParametresTest, WorkstationKeyLivesInTheSharedFile)
{
    EcritParametre(QStringLiteral("Poste : ") + "01", "DerSoc", "-Soc01");
    EXPECT_EQ(LitParametre("Poste : 01", "DerSoc"), "-Soc01");
    EXPECT_EQ(LitParametreDossier("Poste : 01", "DerSoc"), "");
    // The path was set with backslashes, yet the file lies in the test's folder.
    EXPECT_TRUE(QFile::exists(dir.filePath("Pradel.ini")));
    // Reading a setting does not create the company file.
    EXPECT_FALSE(QFile::exists(dir.filePath("Ste.ini")));
}

TEST_F(ParametresTest, CompanyFileIsSeparate)
{
    // The accented letters check that ignoring case goes beyond ASCII: "Général" is found as
    // "GÉNÉRAL".
    EcritParametreDossier(QString::fromUtf8("Général"), "Nom", QString::fromUtf8("Société"));
    EXPECT_EQ(LitParametreDossier(QString::fromUtf8("GÉNÉRAL"), "nom"), QString::fromUtf8("Société"));
    EXPECT_EQ(LitParametre(QString::fromUtf8("Général"), "Nom"), "");
}

TEST_F(ParametresTest, Deletes)
{
    // Key A is put in both files, so deleting it from one must leave the other's value.
    EcritParametre("S", "A", "1");
    EcritParametre("S", "B", "2");
    EcritParametreDossier("S", "A", "3");
    EffaceParametre("s", "a");
    EffaceParametre("S", "Absente"); // nothing to do
    EXPECT_EQ(LitParametre("S", "A"), "");
    EXPECT_EQ(LitParametre("S", "B"), "2");
    EXPECT_EQ(LitParametreDossier("S", "A"), "3");
    EffaceParametreDossier("S", "A");
    EXPECT_EQ(LitParametreDossier("S", "A"), "");

    const QString autre = dir.filePath("Calend.ini");
    profile::writeString(autre, "Alarmes", "12", QStringLiteral("x"));
    // The key is given as a number and has to match the text key "12".
    EffaceParametreFichier(autre, "Alarmes", 12);
    // The default comes back only for an absent key, which tells a deletion from a value set to
    // empty.
    EXPECT_EQ(profile::readString(autre, "Alarmes", "12", "<absent>"), "<absent>");
}

TEST_F(ParametresTest, NoPathReadsEmptyAndWritesNothing)
{
    // Only the shared path is cleared; the write must then be dropped without an error.
    setSharedSettingsPath(QString());
    EcritParametre("S", "K", "1");
    EXPECT_EQ(LitParametre("S", "K"), "");
    EXPECT_FALSE(QFile::exists(dir.filePath("Pradel.ini")));
}

TEST(ParametresSettingIsTrueTest, YesForms)
{
    // Case and outer blanks do not count, but the whole word does: "O" and "OUI" are true, "OUII"
    // is not, and neither is the number 2.
    for (const char* oui : {"OUI", "oui", "O", "Vrai", "v", "1", "-1", " Oui "})
        EXPECT_TRUE(settingIsTrue(oui)) << oui;
    for (const char* non : {"", "Non", "N", "0", "Faux", "2", "OUII"})
        EXPECT_FALSE(settingIsTrue(non)) << non;
}

// A setting that cannot be written on a full disk leaves the file whole and
// tells the user once for a run of failures; a read-only file stays silent.
TEST(ParametresOnAFullDiskTest, FailuresAreToldOnceAndKeepTheFile)
{
    SmallDisk disk(128);
    if (!disk.ready())
        GTEST_SKIP() << "no right to mount a small file system";
    setSharedSettingsPath(disk.filePath(QStringLiteral("Pradel.ini")));
    // Written while there is room: these are the values the file must still hold after the
    // failures.
    EcritParametre("Poste : 01", "DerSoc", "Soc1");
    EcritParametre("Poste : 02", "DerSoc", "Soc2");
    MessageRecorder messages;

    disk.fill();
    EcritParametre("Poste : 01", "DerSoc", "-Soc1");
    // Deleting a key also means saving the file, so it fails as well, but it belongs to the same
    // run and adds no message.
    EffaceParametre("Poste : 02", "DerSoc");
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], "Le disque est plein : le fichier Pradel.ini n'a pas pu être enregistré.\n\n"
                                 "Il garde son contenu précédent.\n"
                                 "Libérez de la place sur le disque, puis recommencez.");
    EXPECT_EQ(LitParametre("Poste : 01", "DerSoc"), "Soc1");
    EXPECT_EQ(LitParametre("Poste : 02", "DerSoc"), "Soc2");

    disk.empty();
    // A write that succeeds ends the run of failures, so the next failure is told again.
    EcritParametre("Poste : 01", "DerSoc", "-Soc1");
    EXPECT_EQ(LitParametre("Poste : 01", "DerSoc"), "-Soc1");
    disk.fill();
    EcritParametre("Poste : 01", "DerSoc", "Soc3");
    // The recorder counts from its creation: one message for each of the two runs.
    EXPECT_EQ(messages.texts.size(), 2) << "a new run of failures is told again";
    disk.empty();

    QFile::setPermissions(disk.filePath(QStringLiteral("Pradel.ini")), QFile::ReadOwner);
    EcritParametre("Poste : 01", "DerSoc", "Soc4");
    EXPECT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(LitParametre("Poste : 01", "DerSoc"), "-Soc1");
    // No fixture does this here, so the test clears the path itself before the disk goes.
    setSharedSettingsPath(QString());
}

} // namespace
