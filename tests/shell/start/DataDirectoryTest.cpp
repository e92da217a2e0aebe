/*
 * Tests how the program finds its data folder at start. The sources are a folder given on the
 * command line, the UNC and Nom keys of PROJET.INI, the program folder, and finally a file dialog;
 * a folder qualifies when it holds the initialisation file. A folder that is found becomes the
 * data directory and, unless it came from the command line, is recorded in PROJET.INI. Everything
 * takes place in a temporary directory, with dialogs and messages answered by the tests.
 */
#include "shell/start/ChercheRepertoireDonnees.h"

#include "core/errors/ErrorHooks.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/startup/StartState.h"
#include "platform/profile/Profile.h"
#include "company/files/DataDirectory.h"
#include "core/messages/OpenFileRequest.h"
#include "company/support/CompanyFixture.h"

#include <QDir>
#include <QFile>

class DataDirectoryTest : public ::testing::Test {
protected:
    // Folder names end with a slash because file names are appended to them directly. The data
    // directory and shared settings path are emptied so that each search starts with nothing
    // found.
    void SetUp() override
    {
        program = root.path() + "/Programme/";
        QDir().mkpath(program);
        company::setProgramFolder(program);
        company::useDataDirectory(QString());
        setSharedSettingsPath(QString());
    }
    // These settings are global to the process; left alone, they would point later tests at a
    // temporary directory that no longer exists.
    void TearDown() override
    {
        errors::setCommandLine({});
        company::setProgramFolder(QString());
        company::useDataDirectory(QString());
        setSharedSettingsPath(QString());
    }
    QString dataFolder(const QString& name, bool withIni = true)
    {
        const QString f = root.path() + "/" + name + "/";
        QDir().mkpath(f);
        // An empty file is enough, as its presence is what marks a data folder.
        if (withIni)
            QFile(f + "PRADEL.INI").open(QIODevice::WriteOnly);
        return f;
    }
    QString projet(const QString& key) { return profile::readString(program + "PROJET.INI", "Chemin", key); }
    void writeProjectIni(const QString& key, const QString& value)
    {
        profile::writeString(program + "PROJET.INI", "Chemin", key, value);
    }

    QTemporaryDir root;
    QString program;
};

TEST_F(DataDirectoryTest, CommandLineFolderKeepsItsCaseAndIsNotRecorded)
{
    const QString data = dataFolder("Données Démo");
    // The switch is recognised in lower case too, and the path ends where the next argument
    // begins, accent and space included.
    errors::setCommandLine({"/ch:" + data, "/UT:Poste2"});
    Messages m;
    ASSERT_TRUE(ChercheRepertoireDonnees());
    EXPECT_EQ(company::RepertoireDonnees(), data);
    EXPECT_EQ(sharedSettingsPath(), data + "Pradel.ini");
    EXPECT_TRUE(m.texts.isEmpty());
    // A command line folder holds for this run alone, so PROJET.INI is not even created.
    EXPECT_FALSE(QFile::exists(program + "PROJET.INI"));
}

TEST_F(DataDirectoryTest, CommandLineFolderWithoutDataEndsAfterOneMessage)
{
    const QString data = dataFolder("Vide", false);
    errors::setCommandLine({"/CH:" + data});
    int asked = 0;
    // Counts the dialogs. A wrong command line path must end the start without one, even though a
    // wrong recorded path leads to the question.
    modal::ScopedResponder<OpenFileRequest> chooser([&](const OpenFileRequest&) {
        ++asked;
        return QString();
    });
    Messages m;
    EXPECT_FALSE(ChercheRepertoireDonnees());
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Le répertoire " + data + "\nindiqué sur la ligne de commande ne\n"
                          "contient pas les données du logiciel.\n\nRectifiez ou effacez le chemin indiqué\n"
                          "sur la ligne de commande.");
}

TEST_F(DataDirectoryTest, MissingUncFallsBackToNom)
{
    const QString data = dataFolder("Nom");
    writeProjectIni("UNC", root.path() + "/Absent/");
    writeProjectIni("Nom", data);
    ASSERT_TRUE(ChercheRepertoireDonnees());
    EXPECT_EQ(company::RepertoireDonnees(), data);
    EXPECT_EQ(projet("Nom"), data);

    const QString unc = dataFolder("Reseau");
    // The final slash is cut off on purpose. Nom still names a valid folder, so this also shows
    // that UNC is tried first.
    writeProjectIni("UNC", unc.chopped(1));
    ASSERT_TRUE(ChercheRepertoireDonnees());
    EXPECT_EQ(company::RepertoireDonnees(), unc);
    EXPECT_EQ(projet("UNC"), unc) << "written back with its final separator";
}

TEST_F(DataDirectoryTest, ProgramFolderIsAcceptedAndRecordedUnderNom)
{
    // PROJET.INI does not exist here, so the program folder is reached without any recorded path.
    QFile(program + "Pradel.ini").open(QIODevice::WriteOnly);
    ASSERT_TRUE(ChercheRepertoireDonnees());
    EXPECT_EQ(company::RepertoireDonnees(), program);
    EXPECT_EQ(projet("Nom"), program);
}

TEST_F(DataDirectoryTest, UserIsAskedUntilAFolderWithDataIsChosen)
{
    const QString wrong = dataFolder("Mauvais", false);
    const QString good = dataFolder("Bon");
    writeProjectIni("Nom", root.path() + "/Disparu/");
    // The user picks a file, but it is the folder that is judged. takeFirst needs a non-empty
    // list, so these two answers allow for two questions and no third.
    QStringList answers{wrong + "autre.ini", good + "PRADEL.INI"};
    QList<OpenFileRequest> requests;
    modal::ScopedResponder<OpenFileRequest> chooser([&](const OpenFileRequest& r) {
        requests << r;
        return answers.takeFirst();
    });
    Messages m;
    ASSERT_TRUE(ChercheRepertoireDonnees());
    EXPECT_EQ(company::RepertoireDonnees(), good);
    EXPECT_EQ(projet("Nom"), good);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].filter, "Fichiers ini|*.ini");
    EXPECT_EQ(requests[0].initialFile, program + "Pradel.ini");
    // One message precedes the first question and the other follows the wrong choice; the good
    // choice brings none.
    ASSERT_EQ(m.texts.size(), 2);
    EXPECT_TRUE(m.texts[0].endsWith("Veuillez indiquer le chemin d'accès\nau fichier d'initialisation du logiciel."));
    EXPECT_EQ(m.texts[1], "Le chemin d'accès ne correspond pas à\ncelui des données du logiciel.\n\n"
                          "Veuillez indiquer un autre chemin d'accès.");
}

TEST_F(DataDirectoryTest, CancellingTheQuestionEndsTheStart)
{
    // An empty file name stands for a cancelled dialog. The start then ends after the first
    // message, without asking again.
    modal::ScopedResponder<OpenFileRequest> chooser([](const OpenFileRequest&) { return QString(); });
    Messages m;
    EXPECT_FALSE(ChercheRepertoireDonnees());
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Le répertoire " + program + "\nne contient pas les données du logiciel."));
}
