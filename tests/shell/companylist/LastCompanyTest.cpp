#include "shell/companylist/OuvreDernierDossier.h"

#include "core/tables/Tables.h"
#include "shell/company/OuvreSociete.h"
#include "shell/files/Societe.h"
#include "shell/files/SteDat.h"
#include "shell/services/ShellServices.h"
#include "shell/support/ShellFixture.h"

#include <QDir>

class LastCompanyTest : public ShellTest {
protected:
    void expectClosed(const QString& derSoc)
    {
        EXPECT_TRUE(NomDossierCourant().isEmpty());
        EXPECT_EQ(companyDatabase(), nullptr);
        EXPECT_EQ(shell::litDerSoc(), derSoc);
    }
};

TEST_F(LastCompanyTest, OpensTheFolderNamedAfterTheStateCharacter)
{
    const QString a = createCompany("Alpha");
    int alarms = 0, layouts = 0;
    shellServices().afficheAlarmes = [&] { ++alarms; };
    shellServices().majEditionsStandard = [&] { ++layouts; };
    shell::ecritDerSoc("#" + a + "   ");
    OuvreDernierDossier();
    EXPECT_EQ(NomDossierCourant(), a);
    EXPECT_EQ(NomSocieteCourante(), "Alpha");
    EXPECT_EQ(alarms, 1);
    EXPECT_EQ(layouts, 0);
}

TEST_F(LastCompanyTest, OlderLayoutsAreUpgraded)
{
    const QString a = createCompany("Alpha");
    QStringList lines = shell::lignesIdentite(folder(a) + "Ste.dat");
    lines[2] = "7.0.0";
    shell::ecritLignesIdentite(folder(a) + "Ste.dat", lines);
    int layouts = 0;
    shellServices().majEditionsStandard = [&] { ++layouts; };
    shell::ecritDerSoc("-" + a);
    OuvreDernierDossier();
    EXPECT_EQ(layouts, 1);
}

TEST_F(LastCompanyTest, VanishedFolderIsAbandonedSilently)
{
    const QString a = createCompany("Alpha");
    QDir(folder(a)).removeRecursively();
    shell::ecritDerSoc("-" + a);
    Messages m;
    OuvreDernierDossier();
    EXPECT_TRUE(m.texts.isEmpty());
    expectClosed("-" + a);
}

TEST_F(LastCompanyTest, DeclinedReorganisationLeavesNothingOpen)
{
    const QString a = createCompany("Ancienne");
    setDataVersion(a, "7.0.0");
    shell::ecritDerSoc("-" + a);
    Messages m(2);
    OuvreDernierDossier();
    EXPECT_EQ(m.texts.size(), 1);
    expectClosed("-" + a);
}

TEST_F(LastCompanyTest, RefusedLoginClosesTheCompany)
{
    const QString a = createCompany("Alpha");
    shellServices().getPassWord = [] { return false; };
    shell::ecritDerSoc("-" + a);
    OuvreDernierDossier();
    expectClosed("-" + a);
}
