/*
 * Holds X11 key events that reach a window blocked by a modal one, then sends them on with xcb
 * once a suitable window has the keyboard. The native event filter fills a queue; a focus change,
 * a queued call or a timer empties it through one sending method. While the queue holds anything,
 * later keys join it, which keeps the typing order.
 */
#include "platform/win/ModalKeys.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <vector>

namespace win {

namespace {

// Climbs by transient parent first and by plain parent otherwise; a window counts as within
// itself.
bool within(const QWindow* w, const QWindow* ancestor)
{
    for (; w; w = w->transientParent() ? w->transientParent() : w->parent())
        if (w == ancestor)
            return true;
    return false;
}

QWindow* windowOf(xcb_window_t id)
{
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && xcb_window_t(w->winId()) == id)
            return w;
    return nullptr;
}

class ModalKeys : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ModalKeys(xcb_connection_t* connection) : QObject(qApp), connection_(connection)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) { sendTo(w); });
        // A modal window that never gets the keyboard must not keep the
        // keys: they go to the window that has it, else nowhere.
        deadline_.setSingleShot(true);
        deadline_.setInterval(kLongestHoldMs);
        // With no focus window, or one without a platform handle, sendTo leaves the queue as it
        // is, so the clear drops those keys.
        connect(&deadline_, &QTimer::timeout, this, [this] {
            modal_ = nullptr;
            sendTo(QGuiApplication::focusWindow());
            held_.clear();
        });
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit marks events made by a send request. Masking it lets keys sent by sendTo be
        // recognised here as key events too; they pass because the queue is already empty and
        // their window is not blocked.
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (!held_.empty()) {
            // Behind keys already held, whatever window it reached.
            held_.push_back(*key);
            return true;
        }
        QWindow* modal = QGuiApplication::modalWindow();
        QWindow* to = windowOf(key->event);
        if (!modal || !to || !blockedBy(to, modal))
            return false;
        modal_ = modal;
        held_.push_back(*key);
        // Started by the first held key and not restarted by later ones, so the limit runs from
        // that first key.
        deadline_.start();
        // With the focus already on the modal window no focus change will come to release the key.
        // The queued call does it after this filter has returned.
        if (QGuiApplication::focusWindow() == modal)
            QMetaObject::invokeMethod(this, [this] { sendTo(QGuiApplication::focusWindow()); }, Qt::QueuedConnection);
        return true;
    }

private:
    static bool blockedBy(const QWindow* to, const QWindow* modal)
    {
        if (within(to, modal) || to->type() == Qt::Popup || to->type() == Qt::ToolTip)
            return false;
        // An application-modal window blocks unrelated windows as well; another modal window
        // blocks just its own chain of parents.
        return modal->modality() == Qt::ApplicationModal || within(modal, to);
    }

    // Sent as the server sends them, to the window that has the keyboard.
    void sendTo(QWindow* w)
    {
        if (held_.empty() || !w || !w->handle())
            return;
        // The modal window first; another one only once the modal is gone.
        if (modal_ && modal_->isVisible() && w != modal_)
            return;
        deadline_.stop();
        std::vector<xcb_key_press_event_t> keys;
        // Emptied before sending, or the filter would hold the same keys again when they come
        // back.
        keys.swap(held_);
        for (xcb_key_press_event_t k : keys) {
            k.event = xcb_window_t(w->winId());
            k.child = XCB_NONE;
            // With an empty event mask the X server delivers to the client that created the
            // window, here this program.
            xcb_send_event(connection_, false, k.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&k));
        }
        xcb_flush(connection_);
    }

    static constexpr int kLongestHoldMs = 3000;

    xcb_connection_t* connection_;
    QPointer<QWindow> modal_;
    QTimer deadline_;
    std::vector<xcb_key_press_event_t> held_;
};

} // namespace

void keepKeysTypedAsModalWindowsOpen()
{
    // Set only once a connection is found, so a call made before the application object exists can
    // be repeated later.
    static bool installed = false;
    if (installed || !qGuiApp)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    installed = true;
    qGuiApp->installNativeEventFilter(new ModalKeys(x11->connection()));
}

} // namespace win
