/*
 * Checks path translation, text decoding, file attributes, folder listing and temporary names,
 * mostly against a real temporary folder. The fixture builds a small tree with mixed-case names
 * before each test, so that look-ups in another spelling have something to find. Drive letter
 * mappings are set outside the fixture's own members, so its tear-down clears them.
 */
#include "platform/files/Attributes.h"
#include "platform/files/Listing.h"
#include "platform/files/Paths.h"
#include "platform/files/TempFiles.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace files;

namespace {

// Creates the file or empties an existing one before writing. The parent folder must exist; a
// failed ASSERT leaves only this helper, not the calling test.
void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString windowsStyle(QString path)
{
    return path.replace('/', '\\');
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.path() + "/";
        QDir(root).mkpath("Data/Soc01");
        touch(root + "Data/Pradel.ini");
        touch(root + "Data/Soc01/Ste.ini");
    }
    void TearDown() override { clearDriveFolders(); }
    QTemporaryDir dir;
    QString root;
};

TEST_F(FilesTest, NativePathFromWindowsPath)
{
    // Each part is matched without regard to case: DATA finds Data, soc01 finds Soc01 and STE.INI
    // finds Ste.ini.
    EXPECT_EQ(nativePath(windowsStyle(root) + "DATA\\soc01\\STE.INI"), root + "Data/Soc01/Ste.ini");
    // Missing parts stay as written, after the found ones.
    EXPECT_EQ(nativePath(windowsStyle(root) + "data\\Soc02\\Ste.ini"), root + "Data/Soc02/Ste.ini");
    EXPECT_EQ(nativePath(windowsStyle(root) + "Data\\\\Pradel.ini"), root + "Data/Pradel.ini");
    // The closing slash is added when absent and not doubled when present.
    EXPECT_EQ(folderText(windowsStyle(root) + "data"), root + "Data/");
    EXPECT_EQ(folderText(root + "Data/"), root + "Data/");
}

TEST_F(FilesTest, AMissingSpellingFindsOneEntryWhateverTheFolderHolds)
{
    touch(root + "Data/note.txt");
    touch(root + "Data/Note.TXT");
    touch(root + "Data/NOTES.TXT");
    // Two entries differ from NOTE.txt only by case. The expected one is Note.TXT, the first of
    // them in byte order ('N' is 0x4E, 'n' is 0x6E).
    EXPECT_EQ(nativePath(root + "data/NOTE.txt"), root + "Data/Note.TXT");
    // An entry spelt exactly as asked wins over Note.TXT.
    EXPECT_EQ(nativePath(root + "data/note.txt"), root + "Data/note.txt");
    EXPECT_EQ(nativePath(root + "DATA/notes.txt"), root + "Data/NOTES.TXT");
    // A mere prefix is no match, so the name stays as written although note.txt exists.
    EXPECT_EQ(nativePath(root + "Data/note.tx"), root + "Data/note.tx");
}

TEST_F(FilesTest, DriveLettersMapToFolders)
{
    setDriveFolder('a', root + "Data");
    EXPECT_EQ(nativePath("A:\\PRADEL.INI"), root + "Data/Pradel.ini");
    EXPECT_EQ(nativePath("a:soc01"), root + "Data/Soc01");
    EXPECT_EQ(nativePath("Z:\\tmp"), "/tmp"); // unmapped: taken from the root
    // An empty folder removes the mapping, whichever case the letter was first given in.
    setDriveFolder('A', QString());
    EXPECT_TRUE(driveFolder('A').isEmpty());
}

TEST(FilesTextCodecTest, CodePages)
{
    EXPECT_EQ(fromWindows1252("Soci\xe9t\xe9 \x80 \x9c"), QString::fromUtf8("Société € œ"));
    // The snowman has no byte in this code page and becomes a question mark, while the euro sign
    // is 0x80.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("été € ☃")), QByteArray("\xe9t\xe9 \x80 ?"));
    EXPECT_EQ(fromOem("\x82\x85\x87"), QString::fromUtf8("éàç"));
    EXPECT_EQ(toOem(QString::fromUtf8("éàç")), QByteArray("\x82\x85\x87"));
    // The literal is split because a hex escape runs on: the c after \xbf would be read as another
    // digit.
    EXPECT_EQ(decodeOwnText("\xef\xbb\xbf" "caf\xc3\xa9"), QString::fromUtf8("café"));
    // A lone 0xE9 is not valid UTF-8, so the text is read as Windows-1252 instead.
    EXPECT_EQ(decodeOwnText("caf\xe9"), QString::fromUtf8("café"));
}

TEST_F(FilesTest, ReadOnlyAttributeRoundTrip)
{
    const QString ste = root + "Data/Soc01/Ste.ini";
    EXPECT_EQ(attributes(ste), Archive);
    EXPECT_EQ(attributes(root + "Data") & Directory, Directory);
    setAttributes(ste, ReadOnly | Archive);
    EXPECT_EQ(attributes(ste) & ReadOnly, ReadOnly);
    const int saved = attributes(ste);
    // Dropping read-only first lets touch open the file for writing.
    setAttributes(ste, Normal);
    touch(ste, "rewritten");
    setAttributes(ste, saved); // restored after the rewrite
    EXPECT_EQ(attributes(ste) & ReadOnly, ReadOnly);
    try {
        attributes(root + "absent");
        FAIL() << "no error";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

TEST_F(FilesTest, ListingWithPatterns)
{
    QDir(root).mkpath("Data/Soc02");
    QDir(root).mkpath("Data/Autre");
    touch(root + "Data/Calend.INI");
    touch(root + "Data/Astuces.dat");
    touch(root + "Data/LISEZMOI");
    EXPECT_EQ(listDirectory(root + "Data/*.ini"), (QStringList{"Calend.INI", "Pradel.ini"}));
    EXPECT_EQ(listDirectory(windowsStyle(root) + "DATA\\soc*", Directory), (QStringList{"Soc01", "Soc02"}));
    EXPECT_EQ(listDirectory(root + "Data/soc*"), QStringList{}); // folders only when asked
    EXPECT_EQ(listDirectory(root + "Data/pradel.ini"), QStringList{"Pradel.ini"});
    // The four are Pradel.ini, Calend.INI, Astuces.dat and LISEZMOI: the pattern also takes a name
    // without a dot, and the three subfolders are left out.
    EXPECT_EQ(listDirectory(root + "Data/*.*").size(), 4);
    EXPECT_EQ(listDirectory(root + "Data/Pradel.in?"), QStringList{"Pradel.ini"});
    EXPECT_TRUE(listDirectory(root + "Absent/*.*").isEmpty());
}

TEST_F(FilesTest, TemporaryNamesAreNewFilesWithThePrefix)
{
    // Only three letters of the prefix count, so zuvxyz gives zuv. The file is created empty at
    // once, which keeps the second call from getting the same name.
    const QString a = temporaryFileName("zuvxyz", root);
    const QString b = temporaryFileName("zuvxyz", root);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("zuv"));
    EXPECT_FALSE(QFileInfo(a).fileName().startsWith("zuvx"));
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(QFileInfo(a).size(), 0);
    EXPECT_TRUE(temporaryFileName("ED", root + "missing").isEmpty());
}

} // namespace
