#include "shell/start/DonneesDemonstration.h"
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
#include "company/support/CompanyFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

TEST(Demonstration, EmptyFolderBecomesADataDirectoryWithOneCompany)
{
    QTemporaryDir root;
    const QString data = root.path() + "/demo-data/";
    QDir().mkpath(data);
    ASSERT_TRUE(shell::prepareDonneesDemonstration(data, templatesFolder()));
    for (const char* f : {"Pradel.ini", "Pradel.mdb", "PrmEdt.mdb", "Date.mdb", "Pradel.Dat"})
        EXPECT_TRUE(QFile::exists(data + f)) << f;
    EXPECT_FALSE(shell::prepareDonneesDemonstration(data, templatesFolder())) << "never over a used folder";

    company::DefinitRepertoireDonnees(data);
    setSharedSettingsPath(data + "Pradel.ini");
    taskContext().directory = data;
    ASSERT_TRUE(shell::creeSocieteDemonstration());
    EXPECT_EQ(company::lignesIdentite(data + "Soc01/Ste.dat").at(0), "Société Démonstration");
    EXPECT_EQ(company::litDerSoc(), "-Soc01");
    EXPECT_TRUE(NomDossierCourant().isEmpty());

    DefinitNomDossierCourant("Soc01");
    ASSERT_EQ(OuvreSociete(), 0);
    EXPECT_EQ(NomSocieteCourante(), "Société Démonstration");
    FermeSociete();
    company::oublieDossierCourant();
    FermeFichierTaches();
    taskContext().own.closeHandle();
    taskContext().directory.clear();
    setSharedSettingsPath(QString());
    company::DefinitRepertoireDonnees(QString());
}

TEST(Demonstration, MissingTemplatesLeaveTheFolderEmpty)
{
    QTemporaryDir root, noTemplates;
    EXPECT_FALSE(shell::prepareDonneesDemonstration(root.path(), noTemplates.path()));
    EXPECT_TRUE(QDir(root.path()).isEmpty());
}

class SplashTest : public ShellTest {
protected:
    void TearDown() override
    {
        FermeEcranAccueil();
        errors::setCommandLine({});
        ShellTest::TearDown();
    }
};

TEST_F(SplashTest, ClosesWhenAnotherWindowThanTheMainOneIsActive)
{
    errors::setCommandLine({"/CH:" + data()});
    QWidget main;
    forms::setMainWindow(&main);
    ASSERT_TRUE(AfficheEcranAccueil());
    ASSERT_TRUE(EcranAccueilAffiche());

    main.show();
    QApplication::setActiveWindow(&main);
    QTest::qWait(0);
    frmSplashScreen* splash = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmSplashScreen*>(w); s && s->isVisible())
            splash = s;
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->Timer->isActive());
    EXPECT_TRUE(splash->dessine());
    splash->Timer_Timer();
    EXPECT_TRUE(EcranAccueilAffiche()) << "the main window keeps it";

    QDialog list;
    list.show();
    QApplication::setActiveWindow(&list);
    splash->Timer_Timer();
    EXPECT_FALSE(EcranAccueilAffiche());
    forms::setMainWindow(nullptr);
}

TEST_F(SplashTest, NoDataDirectoryNoSplash)
{
    errors::setCommandLine({"/CH:" + data() + "absent/"});
    Messages m;
    EXPECT_FALSE(AfficheEcranAccueil());
    EXPECT_FALSE(EcranAccueilAffiche());
    EXPECT_EQ(m.texts.size(), 1);
    FermeEcranAccueil(); // nothing shown: nothing happens
}
