/*
 * Posts simulated clicks to a control and, for long work, empties the pending input. The drain
 * puts a temporary filter on the application, runs the queued events through it, and reports
 * whether a stop key or a click on the stop window was among them.
 */
#include "core/messages/WindowMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ctl/VirtualKeys.h"

void EnvoieMessageFenetre(QWidget* controle)
{
    if (!controle)
        return;
    const QPointF local(1, 1);
    const QPointF global = controle->mapToGlobal(local.toPoint());
    QCoreApplication::postEvent(controle, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                          Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(controle, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                          Qt::NoButton, Qt::NoModifier));
}

namespace {

// Lives for one drain only; once set, found stays true while the remaining input is swallowed.
class InputDrain : public QObject {
public:
    InputDrain(int key, QWidget* window) : m_key(key), m_window(window) {}
    bool found = false;

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        // Window-level events are left to reach their widget, where they are
        // caught with the receiver known.
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget)
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            // Every key press is swallowed, whether or not it is the awaited one.
            if (ctl::virtualKey(static_cast<QKeyEvent*>(e)) == m_key)
                found = true;
            return true;
        case QEvent::MouseButtonRelease:
            // Only the release counts, as for a real click; a null window never matches.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && m_window
                && (widget == m_window || m_window->isAncestorOf(widget)))
                found = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            return true;
        // Paints, timers and other events still go through, so other code can run during the poll.
        default:
            return false;
        }
    }

private:
    int m_key;
    // Becomes null if an event handled during the drain deletes the window.
    QPointer<QWidget> m_window;
};

} // namespace

bool TraiteMessagesAttente(int codeTouche, QWidget* fenetre)
{
    if (!QCoreApplication::instance())
        return false;
    InputDrain drain(codeTouche, fenetre);
    QCoreApplication::instance()->installEventFilter(&drain);
    // Events already posted go first, then processEvents fetches those waiting in the system; both
    // pass the filter.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&drain);
    return drain.found;
}
