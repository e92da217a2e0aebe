/*
 * An event filter on each menu judges a single key, then removes itself from them all and is
 * deleted. Modifier keys pass without using it up, and hiding the first menu also ends it.
 */
#include "shell/mainwindow/FirstKeyGuard.h"

#include <QKeyEvent>
#include <QMenu>

namespace shell {

FirstKeyGuard::FirstKeyGuard(const QList<QMenu*>& menus, QObject* parent) : QObject(parent)
{
    for (QMenu* m : menus) {
        menus_ << m;
        m->installEventFilter(this);
    }
}

bool FirstKeyGuard::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Hide && watched == menus_.value(0)) {
        release();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    // Shift pressed for a capital is not yet the key typed.
    switch (k->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return false;
    default:
        break;
    }
    const bool letter = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !k->text().isEmpty()
                        && k->text().at(0).isLetterOrNumber();
    if (letter) {
        // Last to first, so the top menu closes last. Its Hide event runs release(), which empties
        // menus_ inside this loop; that is harmless only because index 0 is the final turn.
        for (qsizetype i = menus_.size() - 1; i >= 0; --i)
            if (menus_[i])
                menus_[i]->close();
    }
    release();
    return letter;
}

void FirstKeyGuard::release()
{
    for (const QPointer<QMenu>& m : menus_)
        if (m)
            m->removeEventFilter(this);
    menus_.clear();
    deleteLater();
}

} // namespace shell
