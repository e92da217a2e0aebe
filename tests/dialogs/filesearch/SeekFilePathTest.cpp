/*
 * Checks the two path functions of the file search: splitStartPath, which cuts a start path into
 * folder and file, and fileModeResult, which joins them again.
 */
#include "dialogs/filesearch/SeekFilePath.h"

#include <gtest/gtest.h>

TEST(SeekFilePathTest, SplitsTheStartPathByMode)
{
    const struct {
        const char* start;
        bool fileMode;
        const char* folder;
        const char* file;
    } cases[] = {
        {"/data/tarifs/REXEL.TXT", true, "/data/tarifs", "REXEL.TXT"},
        {"/data/tarifs/", true, "/data/tarifs", ""},
        {"REXEL.TXT", true, "", ""},           // no separator: neither
        {"", true, "", ""},
        {"/REXEL.TXT", true, "/", "REXEL.TXT"},
        {"/data/tarifs/", false, "/data/tarifs", ""}, // one trailing separator dropped
        {"/data/tarifs", false, "/data/tarifs", ""},
        {"/", false, "/", ""},
        {"\\data\\tarifs\\REXEL.TXT", true, "/data/tarifs", "REXEL.TXT"},
    };
    for (const auto& c : cases) {
        // In file mode the cut is at the last separator, and backslashes come out as slashes. The
        // root keeps its own: "/REXEL.TXT" gives "/" and "REXEL.TXT".
        const SeekFileStart s = splitStartPath(QString::fromUtf8(c.start), c.fileMode);
        EXPECT_EQ(s.folder, QString::fromUtf8(c.folder)) << c.start;
        EXPECT_EQ(s.file, QString::fromUtf8(c.file)) << c.start;
    }
}

TEST(SeekFilePathTest, FileModeResultEndsTheFolderWithASeparator)
{
    EXPECT_EQ(fileModeResult("/data", "A.TXT"), QStringLiteral("/data/A.TXT"));
    // The final separator marks a folder chosen without a file. After "/" none is added, which
    // avoids "//A.TXT".
    EXPECT_EQ(fileModeResult("/data", QString()), QStringLiteral("/data/"));
    EXPECT_EQ(fileModeResult("/", "A.TXT"), QStringLiteral("/A.TXT"));
}
