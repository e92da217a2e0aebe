/*
 * Checks how company folders are named and recognised: names built from a number, a name cut out
 * of a stored text, and the files that make a folder present or complete.
 */
#include "company/files/CompanyFolders.h"

#include "company/support/CompanyFixture.h"

#include <QDir>

TEST(CompanyFoldersNamesTest, NamesNeverExceedEightCharacters)
{
    EXPECT_EQ(company::numberedFolderName(1), "Soc01");
    EXPECT_EQ(company::numberedFolderName(99), "Soc99");
    EXPECT_EQ(company::numberedFolderName(100), "Soc100");
    EXPECT_EQ(company::numberedFolderName(99999), "Soc99999");
}

TEST(CompanyFoldersNamesTest, DerSocGivesCharactersTwoToNine)
{
    EXPECT_EQ(company::lastCompanyFolder("-Soc01"), "Soc01");
    EXPECT_EQ(company::lastCompanyFolder("#Soc01   "), "Soc01");
    EXPECT_EQ(company::lastCompanyFolder("-ABCDEFGHIJ"), "ABCDEFGH");
    EXPECT_EQ(company::lastCompanyFolder("-"), "");
    EXPECT_EQ(company::lastCompanyFolder(""), "");
}

class CompanyFoldersTest : public ShellTest {};

TEST_F(CompanyFoldersTest, CompleteFolderNeedsIdentityAndDatabase)
{
    QDir d(data());
    d.mkpath("Soc01");
    EXPECT_FALSE(company::folderIsComplete("Soc01"));
    // The temporary QFile creates an empty file and closes it at once; its presence is enough
    // here.
    QFile(folder("Soc01") + "STE.DAT").open(QIODevice::WriteOnly);
    EXPECT_FALSE(company::folderIsComplete("Soc01"));
    EXPECT_FALSE(company::folderPresent("Soc01"));
    // Pradel2.mdb beside the identity file makes the folder present, but only pradel.mdb makes it
    // complete.
    QFile(folder("Soc01") + "Pradel2.mdb").open(QIODevice::WriteOnly);
    EXPECT_TRUE(company::folderPresent("Soc01"));
    EXPECT_FALSE(company::folderIsComplete("Soc01"));
    QFile(folder("Soc01") + "pradel.mdb").open(QIODevice::WriteOnly);
    EXPECT_TRUE(company::folderIsComplete("Soc01"));
    EXPECT_FALSE(company::folderIsComplete(""));
}
