#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Opens the help on the form's help topic (its "HelpContext"), or on the
// given one: the help program of the program folder when there is one,
// else the data directory's help text in a window of ours.
void AfficheAide(QWidget* feuille, int sujet = 0);

namespace systemhelpers {

// The data directory, ending with "/"; the shell installs its own.
void setDataDirectoryProvider(std::function<QString()> provider);

// The help program's arguments: "/D:" + data directory + "Pradel", then
// "/P:" + topic when there is one.
QStringList helpArguments(const QString& dataDirectory, int topic);

// The help text the window shows when no help program is installed.
QString helpTextFile(const QString& dataDirectory);

} // namespace systemhelpers
