/*
 * Tests what the user can open from the application: the help text, the calculator and a web site.
 * Hooks stand in for the outside world: a starter that records programs, an opener that records
 * addresses and a provider that names the data folder. These hooks, like PATH and the settings
 * path, belong to the whole process, so they are put back before the test that set them ends. The
 * help window is a real widget, found again among the top-level windows.
 */
#include "core/system/AfficheAide.h"
#include "core/system/Calculatrice.h"
#include "core/system/OuvreSiteWeb.h"
#include "core/system/ProgramStarter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "support/MessageRecorder.h"
#include "core/settings/Parametres.h"

namespace {

// Records the programs started instead of starting them.
struct RecordingStarter {
    QList<systemhelpers::ProgramLaunch> started;
    RecordingStarter()
    {
        // Returning true reports a successful start to the caller, though no process is created.
        systemhelpers::setStarter([this](const systemhelpers::ProgramLaunch& l) {
            started << l;
            return true;
        });
    }
    // Removes the lambda while the list it appends to still exists.
    ~RecordingStarter() { systemhelpers::setStarter(nullptr); }
};

// Finds the help window by its object name and skips hidden ones, so a closed window does not
// count. Gives null when none is visible, or when the widget of that name is not a QTextBrowser.
QTextBrowser* helpWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Aide") && w->isVisible())
            return qobject_cast<QTextBrowser*>(w);
    return nullptr;
}

} // namespace

TEST(AfficheAide, ArgumentsWithAndWithoutATopic)
{
    // The data folder already ends with a slash, and Pradel is appended to it. Topic 0 means no
    // topic, so the /P: argument is left out.
    EXPECT_EQ(systemhelpers::helpArguments("/data/", 6051), (QStringList{"/D:/data/Pradel", "/P:6051"}));
    EXPECT_EQ(systemhelpers::helpArguments("/data/", 0), QStringList{"/D:/data/Pradel"});
}

TEST(AfficheAide, TheHelpTextOpensAtTheFormsTopic)
{
    QTemporaryDir dir;
    {
        QFile f(dir.filePath("Pradel.htm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><a name=\"5011\">Devis</a></body></html>");
    }
    // The lambda refers to the local dir, so the provider is reset below while dir still exists.
    systemhelpers::setDataDirectoryProvider([&] { return dir.path(); });
    MessageRecorder messages;
    QWidget form;
    // AfficheAide is given no topic in the first call and takes this property of the form instead.
    form.setProperty("HelpContext", 5011);
    AfficheAide(&form);
    QTextBrowser* window = helpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->source().fragment(), QStringLiteral("5011"));
    AfficheAide(&form, 6002); // a given topic wins over the form's
    EXPECT_EQ(helpWindow()->source().fragment(), QStringLiteral("6002"));
    EXPECT_TRUE(messages.texts.isEmpty());
    // Closing hides the window, so helpWindow cannot find it in a later test.
    window->close();
    systemhelpers::setDataDirectoryProvider(nullptr);
}

TEST(AfficheAide, NoHelpAtAllIsSaid)
{
    QTemporaryDir dir;
    systemhelpers::setDataDirectoryProvider([&] { return dir.path(); });
    MessageRecorder messages;
    // The data folder is empty, so there is no Pradel.htm to show and the message is the only
    // outcome.
    AfficheAide(nullptr, 0);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Impossible d'ouvrir le fichier d'aide.")});
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Aide")});
    systemhelpers::setDataDirectoryProvider(nullptr);
}

TEST(LanceCalculatrice, TheSettingsProgramOrTheMessage)
{
    QTemporaryDir dir;
    setSharedSettingsPath(dir.filePath("Pradel.ini"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toUtf8()); // no desktop calculator here
    RecordingStarter starter;
    MessageRecorder messages;

    EXPECT_FALSE(LanceCalculatrice());
    // The launch fails, yet the settings then give a program and a title that the test never
    // wrote.
    EXPECT_EQ(LitParametre("Calculatrice", "Nom"), QStringLiteral("Calc.exe"));
    EXPECT_EQ(LitParametre("Calculatrice", "Titre"), QStringLiteral("Calculatrice"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("La ligne de commande est invalide.\nCalc.exe\nVeuillez redefinir "
                                                "le lien avec la calculatrice\nWindows, ou bien contactez votre "
                                                "distributeur."));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Attention"));

    const QString program = dir.filePath("macalc");
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    EcritParametre("Calculatrice", "Nom", program);
    EXPECT_TRUE(LanceCalculatrice());
    // One entry for two calls: the first was refused before anything was started.
    ASSERT_EQ(starter.started.size(), 1);
    EXPECT_EQ(starter.started[0].program, program);

    qputenv("PATH", path);
    setSharedSettingsPath(QString());
}

TEST(OuvreSiteWeb, SiteNamesBecomeWebAddresses)
{
    QStringList opened;
    // Collects the addresses instead of opening a browser, and reports success.
    systemhelpers::setUrlOpener([&](const QString& url) {
        opened << url;
        return true;
    });
    EXPECT_TRUE(OuvreSiteWeb("velmarot.fr"));
    EXPECT_TRUE(OuvreSiteWeb("www.velmarot.fr"));
    // Without a site name the call fails and the opener is not reached, hence two addresses for
    // three calls.
    EXPECT_FALSE(OuvreSiteWeb());
    EXPECT_EQ(opened, (QStringList{"http://www.velmarot.fr", "http://www.velmarot.fr"}));
    systemhelpers::setUrlOpener(nullptr);
}
