/*
 * Checks how company folders are named, allocated and recognised. The first tests cover pure
 * string functions; the fixture tests work on real folders under the data directory, where
 * allocating a number depends on what is already there.
 */
#include "shell/files/CompanyFolders.h"

#include "shell/files/DataDirectory.h"
#include "shell/support/ShellFixture.h"

#include <QDir>

TEST(CompanyFolders, NamesNeverExceedEightCharacters)
{
    EXPECT_EQ(shell::nomDossierNumero(1), "Soc01");
    EXPECT_EQ(shell::nomDossierNumero(99), "Soc99");
    EXPECT_EQ(shell::nomDossierNumero(100), "Soc100");
    EXPECT_EQ(shell::nomDossierNumero(99999), "Soc99999");
}

TEST(CompanyFolders, DerSocGivesCharactersTwoToNine)
{
    EXPECT_EQ(shell::dossierDerSoc("-Soc01"), "Soc01");
    EXPECT_EQ(shell::dossierDerSoc("#Soc01   "), "Soc01");
    EXPECT_EQ(shell::dossierDerSoc("-ABCDEFGHIJ"), "ABCDEFGH");
    EXPECT_EQ(shell::dossierDerSoc("-"), "");
    EXPECT_EQ(shell::dossierDerSoc(""), "");
}

class CompanyFoldersTest : public ShellTest {};

TEST_F(CompanyFoldersTest, NewFolderTakesTheFirstFreeNumber)
{
    QDir d(data());
    d.mkdir("Soc01");
    d.mkdir("SOC03");
    EXPECT_EQ(shell::reserveNouveauDossier(data()), "Soc02");
    // Soc02 was not made by the test: the call above created it, so the next search passes it.
    EXPECT_EQ(shell::reserveNouveauDossier(data()), "Soc04") << "Soc03 exists in another case";
    for (int n = 5; n <= 99; ++n)
        d.mkdir(shell::nomDossierNumero(n));
    EXPECT_EQ(shell::reserveNouveauDossier(data()), "Soc100");
}

TEST_F(CompanyFoldersTest, CompleteFolderNeedsIdentityAndDatabase)
{
    QDir d(data());
    d.mkpath("Soc01");
    EXPECT_FALSE(shell::dossierComplet("Soc01"));
    QFile(folder("Soc01") + "STE.DAT").open(QIODevice::WriteOnly);
    EXPECT_FALSE(shell::dossierComplet("Soc01"));
    EXPECT_FALSE(shell::dossierPresent("Soc01"));
    // This other database makes the folder present, yet only pradel.mdb beside STE.DAT makes it
    // complete.
    QFile(folder("Soc01") + "Pradel2.mdb").open(QIODevice::WriteOnly);
    EXPECT_TRUE(shell::dossierPresent("Soc01"));
    EXPECT_FALSE(shell::dossierComplet("Soc01"));
    QFile(folder("Soc01") + "pradel.mdb").open(QIODevice::WriteOnly);
    EXPECT_TRUE(shell::dossierComplet("Soc01"));
    EXPECT_FALSE(shell::dossierComplet(""));
}
