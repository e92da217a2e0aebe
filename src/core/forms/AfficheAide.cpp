/*
 * Finds which help to open and reports when there is none. AfficheAide settles the topic, then
 * prefers an executable help program beside the application, else the help text found in the data
 * directory; a message follows if nothing started. The directory comes from a shared provider that
 * setDataDirectoryProvider has to install first, as the directory is an empty text until then.
 */
#include "core/forms/AfficheAide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextBrowser>
#include <QPointer>
#include <QUrl>

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/StatusPanel.h"
#include "core/system/ProgramStarter.h"
#include "platform/files/Paths.h"

namespace systemhelpers {

namespace {

std::function<QString()>& dataDirectoryProvider()
{
    // Built on the first call, so the provider can be installed at any point of the start-up.
    static std::function<QString()> provider;
    return provider;
}

QString dataDirectory()
{
    return dataDirectoryProvider() ? files::folderText(dataDirectoryProvider()()) : QString();
}

// Our stand-in for the help program: the help text, opened at the topic's anchor.
bool showHelpWindow(const QString& file, int topic)
{
    // Closing the window deletes it and the guard turns null, so the next call builds a new one; a
    // window still open is reused.
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new QTextBrowser;
        window->setObjectName(QStringLiteral("Aide"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QStringLiteral("Aide"));
        window->resize(700, 600);
    }
    QUrl url = QUrl::fromLocalFile(file);
    if (topic != 0)
        url.setFragment(QString::number(topic));
    window->setSource(url);
    window->showMaximized();
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace

void setDataDirectoryProvider(std::function<QString()> provider) { dataDirectoryProvider() = std::move(provider); }

QStringList helpArguments(const QString& directory, int topic)
{
    // The directory must already end with "/": "/data/" and topic 12 give "/D:/data/Pradel" and
    // "/P:12".
    QStringList arguments{QStringLiteral("/D:") + directory + QStringLiteral("Pradel")};
    if (topic != 0)
        arguments << QStringLiteral("/P:") + QString::number(topic);
    return arguments;
}

QString helpTextFile(const QString& directory)
{
    // The order is the preference: the first name that is a regular file wins, and a folder of
    // that name is passed over.
    for (const char* name : {"Pradel.htm", "Pradel.html", "Pradel.txt"}) {
        const QString path = files::nativePath(directory + QString::fromLatin1(name));
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

} // namespace systemhelpers

void AfficheAide(QWidget* feuille, int sujet)
{
    using namespace systemhelpers;
    int topic = sujet;
    if (topic == 0 && feuille)
        topic = feuille->property("HelpContext").toInt();

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    messages::StatusPanel* panel = messages::statusPanel();
    const QString previous = panel ? panel->caption() : QString();
    // The caption was read first because this call replaces it; it is put back below.
    AfficheEtat(QStringLiteral("Aide ..."));

    const QString directory = dataDirectory();
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/PradelHlp");
    bool started = false;
    const QString text = helpTextFile(directory);
    // The program wins when it is there: if it fails to start, the text is not tried.
    if (QFileInfo(program).isExecutable())
        started = startProgram({program, helpArguments(directory, topic), true});
    else if (!text.isEmpty())
        started = showHelpWindow(text, topic);

    AfficheEtat(previous);
    // Restored before the messages below, so that they do not wait under an hourglass.
    QGuiApplication::restoreOverrideCursor();
    if (started)
        return;
    // No help installed is not a failure to open one: say where it goes.
    if (text.isEmpty() && !QFileInfo(program).isExecutable())
        AfficheMessage(QStringLiteral("i#L'aide n'est pas installée sur ce poste.@@Le fichier d'aide Pradel.htm est "
                                      "attendu@dans le dossier des données :@")
                           + files::nativePath(directory.isEmpty() ? files::folderText(QDir::currentPath()) : directory),
                       QStringLiteral("Aide"));
    else
        AfficheMessage(QStringLiteral("i#Impossible d'ouvrir le fichier d'aide."), QStringLiteral("Aide"));
}
