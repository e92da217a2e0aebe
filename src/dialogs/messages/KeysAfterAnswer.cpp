#include "dialogs/messages/KeysAfterAnswer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace messages {

void giveBackFocus(QWidget* previous, const QList<TypedKey>& typed)
{
    const QPointer<QWidget> before(previous);
    // Asked at once: keys typed while the window manager has not yet given
    // the keyboard back would go nowhere.
    if (before && before->window()->isVisible() && !before->window()->isActiveWindow())
        before->window()->activateWindow();
    if (typed.isEmpty())
        return;
    // Queued: the caller may still move the focus in answer to the message
    // (a refused entry goes back to its field).
    QMetaObject::invokeMethod(
        qApp,
        [before, typed] {
            QPointer<QWidget> target = QApplication::focusWidget();
            if (!target && before)
                target = before->window()->focusWidget() ? before->window()->focusWidget() : before.data();
            for (const TypedKey& k : typed) {
                if (!target)
                    return;
                const auto modifiers = Qt::KeyboardModifiers(k.modifiers);
                QKeyEvent press(QEvent::KeyPress, k.key, modifiers, k.text);
                QCoreApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, k.key, modifiers, k.text);
                QCoreApplication::sendEvent(target, &release);
                // A key may move the focus (Tab): the next one follows it.
                if (QWidget* now = QApplication::focusWidget())
                    target = now;
            }
        },
        Qt::QueuedConnection);
}

} // namespace messages
