/*
 * Fills the hooks that window-free code calls with Qt implementations, then installs the
 * owned-window event filter and the help opener.
 */
#include "core/forms/InstallWindowHooks.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "core/forms/AfficheAide.h"
#include "core/forms/OpenerWindow.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/WindowHooks.h"
#include "platform/win/PendingInput.h"

void installWindowHooks()
{
    windowhooks::Hooks h;
    h.restorePointers = [] {
        // Override cursors are stacked; popping until none is left undoes nested busy states.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    };
    h.busyPointer = [](bool on) {
        // Each true pushes one cursor and each false pops one, so calls must be paired.
        if (on)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    };
    h.repaintActiveWindow = [] {
        if (QWidget* active = QApplication::activeWindow())
            active->repaint();
    };
    h.escapePressed = [] { return TraiteMessagesAttente(27); };
    h.beep = [] { QApplication::beep(); };
    h.bringForward = [](QObject* o) {
        // Gives null for a null object or one that is not a widget.
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return;
        // show() alone would leave a minimised window minimised.
        if (w->isMinimized())
            w->showNormal();
        w->show();
        w->raise();
        w->activateWindow();
    };
    windowhooks::install(std::move(h));
    forms::installOwnedWindows();
    // F1 on a window and the "Aide" button of a message: nothing opened the
    // help before.
    modal::setHelpOpener([](int topic) { AfficheAide(QApplication::activeWindow(), topic); });
}
