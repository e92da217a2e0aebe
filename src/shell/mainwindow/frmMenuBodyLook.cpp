/*
 * Lends the main window's caption and icon bar to the callers of a shared look object, then takes
 * them back. Installing fills that object with lambdas that capture this window, so they must be
 * released before the window goes. While the look is on, ownCaption_ holds the window's own title
 * and bodyCaption_ the part after the dash, so either can change without losing the other.
 */
#include "shell/mainwindow/frmMenu.h"

#include "core/forms/MainWindowLook.h"
#include "shell/mainwindow/IconBar.h"

#include <QAction>
#include <QFrame>

void frmMenu::installBodyLook()
{
    forms::MainWindowLook& look = forms::mainWindowLook();
    look.fullScreen = [this](const QString& caption) { bodyLook(true, caption); };
    look.normal = [this] { bodyLook(false, QString()); };
    look.bottomPanelTop = [this] { return PicDecor->mapToGlobal(QPoint(0, 0)).y(); };
}

void frmMenu::releaseBodyLook()
{
    forms::mainWindowLook() = forms::MainWindowLook();
}

// Each look is applied only when it changes something.
void frmMenu::bodyLook(bool on, const QString& caption)
{
    QAction* barre = action(QStringLiteral("Fen"), 0);
    if (on) {
        // Saved on the first call alone: a second caption would otherwise store "Own - A" as the
        // own title and show "Own - A - B".
        if (!bodyLook_)
            ownCaption_ = windowTitle();
        bodyLook_ = true;
        bodyCaption_ = caption;
        setWindowTitle(ownCaption_ + QStringLiteral(" - ") + caption);
        PanIcones->CarreDecor->hide();
        if (barre)
            barre->setEnabled(false);
        return;
    }
    if (!bodyLook_)
        return;
    bodyLook_ = false;
    bodyCaption_.clear();
    setWindowTitle(ownCaption_);
    // The disabled entry kept its check mark, which tells whether the bar was shown before.
    PanIcones->CarreDecor->setVisible(!barre || barre->isChecked());
    if (barre)
        barre->setEnabled(true);
}

void frmMenu::ownCaption(const QString& caption)
{
    ownCaption_ = caption;
    setWindowTitle(bodyLook_ ? caption + QStringLiteral(" - ") + bodyCaption_ : caption);
}
