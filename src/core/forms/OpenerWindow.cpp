#include "core/forms/OpenerWindow.h"

#include "core/forms/FormTable.h"
#include "core/forms/ScreenFit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

const char* const kPlacedOnOpener = "forms.placedOnOpener";
const char* const kGivesWay = "forms.givesWayToOwner";

} // namespace

namespace {

// The window each window was opened from, kept until it is shown.
QHash<const QWidget*, QPointer<QWidget>>& owners()
{
    static QHash<const QWidget*, QPointer<QWidget>> kept;
    return kept;
}

void setOwner(QWidget* window)
{
    const QPointer<QWidget> owner = owners().value(window);
    QWindow* native = window->windowHandle();
    if (owner && native && owner->windowHandle() && native->transientParent() != owner->windowHandle())
        native->setTransientParent(owner->windowHandle());
}

} // namespace

QWidget* ownerWindow(QWidget* w)
{
    if (const QPointer<QWidget> owner = owners().value(w))
        return owner;
    // A window kept in front of the main window is its child all the same.
    if (const QWindow* native = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr)
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->windowHandle() == native)
                return t;
    if (QWidget* parent = w->parentWidget())
        return parent->window();
    return nullptr;
}

namespace {

// The window last activated: once a message closes, the window system may
// leave no window active while the user is still in the one it came from.
QPointer<QWidget>& lastActive()
{
    static QPointer<QWidget> last;
    return last;
}

// A window that can own another: up, and staying up.
bool canOwn(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && type != Qt::SplashScreen && type != Qt::Popup && type != Qt::ToolTip
           && !w->property(kGivesWay).toBool();
}

} // namespace

QWidget* openerWindow()
{
    QWidget* main = mainWindow();
    QWidget* w = QApplication::activeWindow();
    if (!w)
        w = QApplication::activeModalWidget();
    if (!w)
        w = lastActive();
    // A window closing, or going by itself, hands its windows to its own.
    for (int depth = 0; w && !canOwn(w) && depth < 8; ++depth)
        w = ownerWindow(w);
    if (w && canOwn(w))
        return w;
    return main && main->isVisible() ? main : nullptr;
}

void givesWayToOwner(QWidget* window)
{
    if (window)
        window->setProperty(kGivesWay, true);
}

void declareTransient(QWidget* window, QWidget* opener)
{
    if (!window || !window->isWindow() || !opener || opener->window() == window)
        return;
    QWidget* owner = opener->window();
    if (!owners().contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { owners().remove(window); });
    owners().insert(window, owner);
    // Made before its first show, the native window would miss what the
    // window's code sets until then: told when it is shown.
    if (window->windowHandle())
        setOwner(window);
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
        if (e->type() == QEvent::WindowActivate && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            lastActive() = static_cast<QWidget*>(o);
        // A message goes (and is deleted) first: its owner is the one left.
        if (e->type() == QEvent::Hide && o == lastActive().data())
            lastActive() = ownerWindow(static_cast<QWidget*>(o));
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            ownedByOpener(static_cast<QWidget*>(o));
            setOwner(static_cast<QWidget*>(o));
            asDialog(static_cast<QWidget*>(o));
        }
        return false;
    }

private:
    // A dialog shown with neither parent nor declared owner (the printing
    // library's preview) belongs to the window it comes from, still the
    // active one as it shows: Qt gave it to its hidden leader window, which
    // a window manager lets fall behind ours. A plain window without parent
    // stays its own.
    static void ownedByOpener(QWidget* w)
    {
        if (w->parentWidget() || owners().contains(w) || w == mainWindow() || w->windowType() != Qt::Dialog)
            return;
        QWidget* opener = openerWindow();
        if (opener && opener != w)
            declareTransient(w, opener);
    }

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
