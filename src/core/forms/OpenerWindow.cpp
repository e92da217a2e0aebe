#include "core/forms/OpenerWindow.h"

#include "core/forms/ScreenFit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

const char* const kPlacedOnOpener = "forms.placedOnOpener";

} // namespace

void declareTransient(QWidget* window, QWidget* opener)
{
    if (!window || !window->isWindow() || !opener || opener->window() == window)
        return;
    QWidget* owner = opener->window();
    owner->winId();
    window->winId();
    if (window->windowHandle() && window->windowHandle()->transientParent() != owner->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
}

namespace {

// Qt shows a window to the window system right after its show event: its
// native window's type is changed there, the widget keeping its own flags.
class OwnedWindows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType())
            asDialog(static_cast<QWidget*>(o));
        return false;
    }

private:
    static void asDialog(QWidget* w)
    {
        QWindow* native = w->windowHandle();
        if (!w->isWindow() || !w->parentWidget() || !native || (native->flags() & Qt::WindowType_Mask) != Qt::Window)
            return;
        const Qt::WindowFlags flags = native->flags();
        // A window that chose no buttons had a plain window's: a dialog's
        // would lose minimise and maximise.
        constexpr Qt::WindowFlags chosen = Qt::CustomizeWindowHint | Qt::FramelessWindowHint | Qt::WindowTitleHint
                                           | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                                           | Qt::WindowCloseButtonHint;
        Qt::WindowFlags dialog = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
        if (!(flags & chosen))
            dialog |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                      | Qt::WindowCloseButtonHint;
        native->setFlags(dialog);
        if (!native->transientParent())
            native->setTransientParent(w->parentWidget()->window()->windowHandle());
    }
};

} // namespace

void installOwnedWindows()
{
    static OwnedWindows* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new OwnedWindows(qApp);
    qApp->installEventFilter(filter);
}

void placeOnOpener(QWidget* window, QWidget* opener)
{
    if (!window || !window->isWindow() || !opener || window->testAttribute(Qt::WA_Moved)
        || window->property(kPlacedOnOpener).toBool() || window->property(kPlacesItself).toBool()
        || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    window->setProperty(kPlacedOnOpener, true);
    const QWidget* owner = opener->window();
    QScreen* screen = owner->screen();
    if (!screen)
        return;
    // Before its first show a window not sized by its code has Qt's default
    // size, not the one it will show at.
    const QSize size = window->isVisible() || window->testAttribute(Qt::WA_Resized)
                           ? window->size()
                           : window->sizeHint().expandedTo(window->minimumSize());
    QRect inner(QPoint(), size);
    inner.moveCenter(owner->frameGeometry().center());
    const QRect place = insideArea(inner, expectedMargins(window), screen->availableGeometry(), false);
    window->move(place.topLeft() - QPoint(expectedMargins(window).left(), expectedMargins(window).top()));
}

} // namespace forms
