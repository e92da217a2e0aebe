#pragma once

#include <QApplication>
#include <QString>
#include <QTime>

// What the main window's files share: its title, the clock's text and the
// normal pointer put back.
namespace mainwindow {

inline const QString kTitle = QStringLiteral("Velmarot Pradellonier");

inline QString clockText()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).left(5);
}

inline void restoreCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace mainwindow
