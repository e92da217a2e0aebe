/*
 * Exercises the folder helpers on real temporary directories: the help topic lookup, the list of
 * company folders, the creation and deletion of trees, and the checks for folders and files. The
 * disk tests build their own tree, mostly through writeFile, call a helper, then look at its
 * result, at what is left on disk or at the recorded messages. QTemporaryDir deletes its folder at
 * the end of the test, so no files pass from one test to the next.
 */
#include "core/system/ContexteAide.h"
#include "core/system/Folders.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders first, because QFile::open does not. The ASSERT needs a void function
// and leaves only this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(DossiersContexteAideTest, KnownCodesAndTheRest)
{
    // The second row holds codes without a topic: gaps such as 2 and 9, zero, a negative code and
    // one past 21 all give 0.
    const struct { int code, topic; } cases[] = {
        {1, 5011}, {3, 6051}, {8, 6068}, {10, 6064}, {11, 5012}, {19, 6100}, {20, 6002}, {21, 6059},
        {9, 0}, {2, 0}, {0, 0}, {22, 0}, {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContexteAide(c.code), c.topic) << c.code;
}

TEST(DossiersFolderEntriesTest, CompanyFoldersWithANamedIdentityFile)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    writeFile(root + "SOC01/Ste.Dat", "Dupont Bâtiment\r\nrue\r\n");
    writeFile(root + "SOC02/Ste.Dat", "\r\nno name on the first line\r\n");
    writeFile(root + "SOC03/Ste.Dat", "Martin SARL\n");
    writeFile(root + "SOC.OLD/Ste.Dat", "Ancienne\n");
    writeFile(root + "SOCIETE99/Ste.Dat", "Nom trop long\n");
    QDir().mkpath(root + "SOC04"); // no identity file
    writeFile(root + "SOC05/Ste05.Dat", "Ancien nom\n");

    // An entry is the folder name filled up to eight characters, a tab, then the first line of
    // Ste.Dat without its line ending. SOC02 drops out for its empty first line, SOC04 for having
    // no Ste.Dat.
    EXPECT_EQ(folderEntries(root, QString()),
              (QStringList{"SOC01   \tDupont Bâtiment", "SOC03   \tMartin SARL"}));
    // The open company is left out, however its path is written.
    EXPECT_EQ(folderEntries(root, root + "soc01/"), QStringList{"SOC03   \tMartin SARL"});
    // With the third argument true, SOC05 is listed too, through its Ste05.Dat.
    EXPECT_EQ(folderEntries(root, QString(), true),
              (QStringList{"SOC01   \tDupont Bâtiment", "SOC03   \tMartin SARL", "SOC05   \tAncien nom"}));
}

TEST(DossiersCreeArborescenceTest, CreatesEveryMissingLevel)
{
    QTemporaryDir dir;
    CreeArborescence(dir.path() + "/un/deux/trois");
    EXPECT_TRUE(QFileInfo(dir.path() + "/un/deux/trois").isDir());
    CreeArborescence(dir.path() + "/un/deux/trois"); // already there: nothing to do
    EXPECT_TRUE(QFileInfo(dir.path() + "/un/deux/trois").isDir());
}

TEST(DossiersSupprimeRepertoireTest, RemovesTheTreeWithReadOnlyContent)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/Soc07";
    writeFile(target + "/Pradel.mdb", "x");
    writeFile(target + "/Archives/2024/a.fae", "y");
    QFile::setPermissions(target + "/Pradel.mdb", QFileDevice::ReadOwner);
    // On Unix a folder without write permission keeps its entries from being removed, so a.fae
    // cannot go until the permission is given back.
    QFile::setPermissions(target + "/Archives/2024", QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    EXPECT_TRUE(SupprimeRepertoire(target + "/"));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST(DossiersSupprimeRepertoireTest, DoesNotFollowALinkOutOfTheFolder)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/precious/keep.txt", "keep");
    writeFile(dir.path() + "/victim/file.txt", "x");
    // The link must go as an entry of its own. Walking through it would delete keep.txt, which
    // lies outside the folder.
    ASSERT_TRUE(QFile::link(dir.path() + "/precious", dir.path() + "/victim/link"));
    EXPECT_TRUE(SupprimeRepertoire(dir.path() + "/victim"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/precious/keep.txt"));
}

TEST(DossiersSupprimeRepertoireTest, RefusesRootsAndShortPaths)
{
    // None of these paths is longer than three characters.
    for (const char* path : {"C:\\", "/", "C:", "\\", "/tm", ""})
        EXPECT_FALSE(SupprimeRepertoire(QString::fromLatin1(path))) << path;
    // The home folder is long enough, so it needs a refusal of its own.
    EXPECT_FALSE(SupprimeRepertoire(QDir::homePath()));
    EXPECT_TRUE(QFileInfo(QDir::homePath()).isDir());
}

TEST(DossiersVerifieRepertoireTest, ExistingFolderOrTheMessage)
{
    QTemporaryDir dir;
    MessageRecorder messages;
    EXPECT_TRUE(VerifieRepertoire(dir.path()));
    // The second argument silences the message but leaves the result unchanged.
    EXPECT_FALSE(VerifieRepertoire(dir.path() + "/absent", true));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(VerifieRepertoire(dir.path() + "/absent"));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Le répertoire spécifié n'est pas valide.")});
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Répertoire")});
}

TEST(DossiersFichierExisteTest, FilesFoldersAndPatterns)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/TARIF.TXT", "x");
    EXPECT_TRUE(FichierExiste(dir.path() + "/TARIF.TXT"));
    EXPECT_TRUE(FichierExiste(dir.path()));
    EXPECT_FALSE(FichierExiste(dir.path() + "/AUTRE.TXT"));
    EXPECT_FALSE(FichierExiste(QString()));

    // The spaces around the path are ignored, and *.txt finds TARIF.TXT despite the case.
    EXPECT_TRUE(FichierPresentLecteur("  " + dir.path() + "/*.txt  "));
    EXPECT_FALSE(FichierPresentLecteur(dir.path() + "/*.dbf"));
    EXPECT_FALSE(FichierPresentLecteur(dir.path())); // a folder is not a file
}
