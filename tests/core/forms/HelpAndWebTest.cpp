/*
 * Covers the help window, its command arguments and the opening of web sites. Apart from the
 * argument check, the tests plug a lambda into a systemhelpers hook: a temporary folder as data
 * directory, or an opener that records addresses instead of starting a browser. The lambdas refer
 * to locals, so the hooks are reset before the test returns.
 */
#include "core/forms/AfficheAide.h"
#include "core/forms/OuvreSiteWeb.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Finds the window by its object name among the visible top-level ones; null means no help is
// open, or that the window is not a QTextBrowser.
QTextBrowser* helpWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Aide") && w->isVisible())
            return qobject_cast<QTextBrowser*>(w);
    return nullptr;
}

} // namespace

TEST(HelpAndWebAfficheAideTest, ArgumentsWithAndWithoutATopic)
{
    EXPECT_EQ(systemhelpers::helpArguments("/data/", 6051), (QStringList{"/D:/data/Pradel", "/P:6051"}));
    // Topic 0 stands for no topic: the /P: argument is left out.
    EXPECT_EQ(systemhelpers::helpArguments("/data/", 0), QStringList{"/D:/data/Pradel"});
}

TEST(HelpAndWebAfficheAideTest, TheHelpTextOpensAtTheFormsTopic)
{
    QTemporaryDir dir;
    {
        // Scoped so that the text is flushed and closed before the help window reads it.
        QFile f(dir.filePath("Pradel.htm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><a name=\"5011\">Devis</a></body></html>");
    }
    systemhelpers::setDataDirectoryProvider([&] { return dir.path(); });
    MessageRecorder messages;
    QWidget form;
    form.setProperty("HelpContext", 5011);
    AfficheAide(&form);
    QTextBrowser* window = helpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->source().fragment(), QStringLiteral("5011"));
    AfficheAide(&form, 6002); // a given topic wins over the form's
    // 6002 has no anchor in the page; the check is on the requested address, not on where the text
    // scrolls.
    EXPECT_EQ(helpWindow()->source().fragment(), QStringLiteral("6002"));
    EXPECT_TRUE(messages.texts.isEmpty());
    window->close();
    systemhelpers::setDataDirectoryProvider(nullptr);
}

TEST(HelpAndWebAfficheAideTest, NoHelpAtAllIsSaid)
{
    QTemporaryDir dir;
    systemhelpers::setDataDirectoryProvider([&] { return dir.path(); });
    MessageRecorder messages;
    AfficheAide(nullptr, 0);
    // What is missing and where it is expected, in the user's words.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("L'aide n'est pas installée sur ce poste.\n\nLe fichier d'aide "
                                                         "Pradel.htm est attendu\ndans le dossier des données :\n")
                                          + QDir(dir.path()).absolutePath() + QLatin1Char('/')});
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Aide")});
    systemhelpers::setDataDirectoryProvider(nullptr);
}

TEST(HelpAndWebOuvreSiteWebTest, SiteNamesBecomeWebAddresses)
{
    QStringList opened;
    systemhelpers::setUrlOpener([&](const QString& url) {
        opened << url;
        return true;
    });
    EXPECT_TRUE(OuvreSiteWeb("velmarot.fr"));
    EXPECT_TRUE(OuvreSiteWeb("www.velmarot.fr"));
    EXPECT_FALSE(OuvreSiteWeb());
    EXPECT_EQ(opened, (QStringList{"http://www.velmarot.fr", "http://www.velmarot.fr"}));
    systemhelpers::setUrlOpener(nullptr);
}
