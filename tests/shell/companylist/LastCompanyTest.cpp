/*
 * Checks how the program reopens the company used last. Each test stores a last company text,
 * calls openLastFolder() and looks at the current folder, the database and the service callbacks.
 * When the company cannot be opened, nothing may stay open and the stored text must remain as it
 * was.
 */
#include "shell/companylist/OpenLastFolder.h"

#include "core/tables/Tables.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/services/CompanyServices.h"
#include "company/support/CompanyFixture.h"

#include <QDir>

class LastCompanyTest : public ShellTest {
protected:
    // The stored text is compared too: a failed opening must not erase or rewrite it.
    void expectClosed(const QString& derSoc)
    {
        EXPECT_TRUE(currentFolderName().isEmpty());
        EXPECT_EQ(companyDatabase(), nullptr);
        EXPECT_EQ(company::readLastCompany(), derSoc);
    }
};

TEST_F(LastCompanyTest, OpensTheFolderNamedAfterTheStateCharacter)
{
    const QString a = createCompany("Alpha");
    int alarms = 0, layouts = 0;
    companyServices().afficheAlarmes = [&] { ++alarms; };
    companyServices().updateStandardLayouts = [&] { ++layouts; };
    // The first character is a state mark and the trailing blanks are padding; both must be
    // dropped to get the folder name.
    company::writeLastCompany("#" + a + "   ");
    openLastFolder();
    EXPECT_EQ(currentFolderName(), a);
    EXPECT_EQ(currentCompanyName(), "Alpha");
    EXPECT_EQ(alarms, 1);
    EXPECT_EQ(layouts, 0);
}

TEST_F(LastCompanyTest, OlderLayoutsAreUpgraded)
{
    const QString a = createCompany("Alpha");
    QStringList lines = company::identityLines(folder(a) + "Ste.dat");
    // The third line of Ste.dat holds the layout version. An older one must trigger exactly one
    // upgrade.
    lines[2] = "7.0.0";
    company::writeIdentityLines(folder(a) + "Ste.dat", lines);
    int layouts = 0;
    companyServices().updateStandardLayouts = [&] { ++layouts; };
    company::writeLastCompany("-" + a);
    openLastFolder();
    EXPECT_EQ(layouts, 1);
}

TEST_F(LastCompanyTest, VanishedFolderIsAbandonedSilently)
{
    const QString a = createCompany("Alpha");
    QDir(folder(a)).removeRecursively();
    company::writeLastCompany("-" + a);
    Messages m;
    openLastFolder();
    EXPECT_TRUE(m.texts.isEmpty());
    expectClosed("-" + a);
}

TEST_F(LastCompanyTest, DeclinedReorganisationLeavesNothingOpen)
{
    const QString a = createCompany("Ancienne");
    setDataVersion(a, "7.0.0");
    company::writeLastCompany("-" + a);
    // Answer 2 declines the reorganisation, after which the company is closed again.
    Messages m(2);
    openLastFolder();
    EXPECT_EQ(m.texts.size(), 1);
    expectClosed("-" + a);
}

TEST_F(LastCompanyTest, RefusedLoginClosesTheCompany)
{
    const QString a = createCompany("Alpha");
    companyServices().getPassWord = [] { return false; };
    company::writeLastCompany("-" + a);
    openLastFolder();
    expectClosed("-" + a);
}
