/*
 * Runs one pass of the event loop with a filter on the application object that consumes keyboard
 * and mouse events bound for widgets. The filter lives on the stack for that pass and its flag
 * becomes the result. Other events, such as paints and timers, go through.
 */
#include "platform/win/PendingInput.h"

#include "platform/ctl/VirtualKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Swallows input addressed to widgets while it is installed, noting whether
// the awaited key or click was among it.
class InputSwallower : public QObject {
public:
    InputSwallower(int keyCode, QWidget* window) : m_keyCode(keyCode), m_window(window) {}

    bool found = false;

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget)
            return false; // window-level events become widget events below
        switch (e->type()) {
        case QEvent::KeyPress:
            // With keyCode 27, a press that virtualKey maps to 27 sets the flag; it stays set
            // whatever follows.
            if (ctl::virtualKey(static_cast<QKeyEvent*>(e)) == m_keyCode)
                found = true;
            return true;
        case QEvent::MouseButtonRelease:
            // The click counts on release. With no window given a release is still swallowed but
            // cannot set the flag.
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
        default:
            return false;
        }
    }

private:
    int m_keyCode;
    QWidget* m_window;
};

} // namespace

bool TraiteMessagesAttente(int keyCode, QWidget* window)
{
    InputSwallower swallower(keyCode, window);
    qApp->installEventFilter(&swallower);
    QCoreApplication::processEvents();
    // Removed before the return, so input arriving later reaches the widgets again.
    qApp->removeEventFilter(&swallower);
    return swallower.found;
}
