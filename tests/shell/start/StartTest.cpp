/*
 * Builds a demonstration data directory from the templates, creates its company, opens it and
 * checks what it holds, then exercises the splash screen. The data directory, shared settings
 * path, task context and current folder are process-wide, so each test that creates a company sets
 * them first and puts them back at its end. The splash tests choose their data directory through
 * the command line instead and undo that in TearDown.
 */
#include "shell/start/DemoData.h"
#include "shell/start/frmSplashScreen.h"

#include "core/errors/ErrorHooks.h"
#include "core/forms/FormTable.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/vat/ListeTva.h"
#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "utilities/example/ExampleCompany.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

TEST(StartDemonstrationTest, EmptyFolderBecomesADataDirectoryWithOneCompany)
{
    QTemporaryDir root;
    // The trailing slash matters: file names are appended directly to this string.
    const QString data = root.path() + "/demo-data/";
    QDir().mkpath(data);
    ASSERT_TRUE(shell::prepareDemoData(data, templatesFolder()));
    for (const char* f : {"Pradel.ini", "Pradel.mdb", "PrmEdt.mdb", "Date.mdb", "Pradel.dat"})
        EXPECT_TRUE(QFile::exists(data + f)) << f;
    // The folder now holds the files of the first call, so a second call must refuse it.
    EXPECT_FALSE(shell::prepareDemoData(data, templatesFolder())) << "never over a used folder";

    // The three settings must point at the new directory before createDemoCompany runs, which
    // takes no path of its own.
    company::useDataDirectory(data);
    setSharedSettingsPath(data + "Pradel.ini");
    EXPECT_EQ(LitParametre("Général", "Codes postaux"), "OUI") << "the demonstration shows postcode completion";
    taskContext().directory = data;
    ASSERT_TRUE(shell::createDemoCompany());
    EXPECT_EQ(company::identityLines(data + "Soc01/Ste.dat").at(0), "Société Démonstration");
    EXPECT_EQ(company::readLastCompany(), "-Soc01");
    // Creating the company records it as the last one used but does not make it current, so the
    // test names the folder itself before OuvreSociete.
    EXPECT_TRUE(currentFolderName().isEmpty());

    setCurrentFolderName("Soc01");
    ASSERT_EQ(OuvreSociete(), 0);
    EXPECT_EQ(currentCompanyName(), "Société Démonstration");
    FermeSociete();
    // The data directory may be a share, read only: its templates are
    // never left in WAL.
    for (const char* f : {"Pradel.mdb", "PrmEdt.mdb", "Date.mdb"}) {
        QFile file(data + f);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f;
        // Byte 18 of an SQLite header is the file format's write version: 1 means rollback
        // journal, 2 means WAL. It is read once the company is closed.
        EXPECT_EQ(file.read(20).at(18), 1) << f << " on the rollback journal";
    }
    // Lets go of the company, the task file and its handle while the directory still exists, since
    // root removes it on leaving the test.
    company::forgetCurrentFolder();
    FermeFichierTaches();
    taskContext().own.closeHandle();
    taskContext().directory.clear();
    setSharedSettingsPath(QString());
    company::useDataDirectory(QString());
}

// With the example company beside the templates, the demonstration company
// starts with its rows and keeps the example for a later import.
TEST(StartDemonstrationTest, DemonstrationCompanyIsFilledFromTheExample)
{
    QTemporaryDir root, withExample;
    // The templates are copied to a directory of the test's own because the example company is
    // written beneath them, and the shared templates folder must stay as it is.
    const QString templates = withExample.path() + "/";
    for (const QString& name : QDir(templatesFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(templatesFolder() + name, templates + name));
    example::writeExampleCompany(templates + "Pradel.mdb", templates + "RefExemple/Pradel.mdb");
    const QString data = root.path() + "/demo-data/";
    QDir().mkpath(data);
    ASSERT_TRUE(shell::prepareDemoData(data, templates));
    EXPECT_TRUE(QFile::exists(data + "RefExemple/Pradel.mdb"));

    company::useDataDirectory(data);
    setSharedSettingsPath(data + "Pradel.ini");
    taskContext().directory = data;
    ASSERT_TRUE(shell::createDemoCompany());
    setCurrentFolderName("Soc01");
    ASSERT_EQ(OuvreSociete(), 0);
    EXPECT_EQ(currentCompanyName(), "Société Démonstration");
    for (const char* table : {"Client", "Fournisseur", "Salarie", "ElementArt", "ElementOuv", "FinancModeReg", "Devis",
                              "DevisLigne", "Facture", "FinancEcheancier"}) {
        auto rs = companyDatabase()->OpenRecordset(QString::fromLatin1(table), dao::dbOpenTable);
        // A freshly opened recordset already at its end means the table has no row.
        EXPECT_FALSE(rs->Eof()) << table;
    }
    // New articles take the standard rate.
    EXPECT_EQ(TauxTvaDefaut(), 3);
    EXPECT_EQ(TauxTva(TauxTvaDefaut()), 20.0);
    FermeSociete();
    company::forgetCurrentFolder();
    FermeFichierTaches();
    taskContext().own.closeHandle();
    taskContext().directory.clear();
    setSharedSettingsPath(QString());
    company::useDataDirectory(QString());
}

// A refused preparation must not leave a partly filled folder behind, as the next attempt would
// then find it used.
TEST(StartDemonstrationTest, MissingTemplatesLeaveTheFolderEmpty)
{
    QTemporaryDir root, noTemplates;
    EXPECT_FALSE(shell::prepareDemoData(root.path(), noTemplates.path()));
    EXPECT_TRUE(QDir(root.path()).isEmpty());
}

class StartSplashTest : public ShellTest {
protected:
    void TearDown() override
    {
        // The splash goes first, while the base fixture's set-up is still in place; closing is
        // harmless if a test has already closed it.
        FermeEcranAccueil();
        errors::setCommandLine({});
        ShellTest::TearDown();
    }
};

TEST_F(StartSplashTest, ClosesWhenAnotherWindowThanTheMainOneIsActive)
{
    errors::setCommandLine({"/CH:" + data()});
    QWidget main;
    forms::setMainWindow(&main);
    ASSERT_TRUE(AfficheEcranAccueil());
    ASSERT_TRUE(splashScreenShown());

    main.show();
    QApplication::setActiveWindow(&main);
    QTest::qWait(0);
    frmSplashScreen* splash = nullptr;
    // The splash is found among the visible top-level windows, so that the test can call its timer
    // handler itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmSplashScreen*>(w); s && s->isVisible())
            splash = s;
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->Timer->isActive());
    EXPECT_TRUE(splash->isDrawn());
    // Calling the handler directly avoids waiting for the interval. With the main window active
    // the splash stays; once the dialog is active the same call closes it.
    splash->Timer_Timer();
    EXPECT_TRUE(splashScreenShown()) << "the main window keeps it";

    QDialog list;
    list.show();
    QApplication::setActiveWindow(&list);
    splash->Timer_Timer();
    EXPECT_FALSE(splashScreenShown());
    // The main window is a local of this test, so its registration is removed before it is
    // destroyed.
    forms::setMainWindow(nullptr);
}

TEST_F(StartSplashTest, NoDataDirectoryNoSplash)
{
    // The command line names a subfolder that was not created: one message is expected and no
    // splash.
    errors::setCommandLine({"/CH:" + data() + "absent/"});
    Messages m;
    EXPECT_FALSE(AfficheEcranAccueil());
    EXPECT_FALSE(splashScreenShown());
    EXPECT_EQ(m.texts.size(), 1);
    FermeEcranAccueil(); // nothing shown: nothing happens
}
