/*
 * Relays tooltip calls to the hooks installed by setTooltipHooks and tracks which window owns the
 * tips. Two event filters drive it: one follows a window's activation and visibility to take or
 * give back the ownership, the other turns mouse moves into showTooltip calls. Hooks and owner
 * share one static state, so hooks installed later serve filters already in place.
 */
#include "core/forms/Tooltips.h"

#include "platform/win/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QWidget>

namespace forms {

namespace {

struct TooltipState {
    TooltipHooks hooks;
    // Reads as null by itself once the owner window is destroyed.
    QPointer<QWidget> owner;
};

TooltipState& state()
{
    static TooltipState s;
    return s;
}

// Gives the tips back only when this window still holds them: the window
// activated next may already have taken them.
void releaseOwner(QWidget* window)
{
    if (state().owner.data() == window)
        setTooltipOwner(nullptr);
}

class OwnerFilter : public QObject {
public:
    explicit OwnerFilter(QWidget* window) : QObject(window), window_(window) {}
    // The filter is a child of the window and dies during its destruction, when the guarded
    // pointer may already read null. A null owner therefore also counts as this window, so that
    // the hook is told to let go.
    ~OwnerFilter() override
    {
        // The window is being destroyed: its pointer may still be the owner.
        if (state().owner.isNull() || state().owner.data() == window_)
            setTooltipOwner(nullptr);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == window_) {
            switch (e->type()) {
            case QEvent::Show:
            case QEvent::WindowActivate:
                setTooltipOwner(window_);
                break;
            case QEvent::WindowDeactivate:
            case QEvent::Hide:
                releaseOwner(window_);
                break;
            default:
                break;
            }
        }
        // The event is only observed; the window still handles it.
        return false;
    }

private:
    QWidget* window_;
};

class HoverFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove)
            showTooltip(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void setTooltipHooks(TooltipHooks hooks) { state().hooks = std::move(hooks); }

void showTooltip(QWidget* control, const QString& text)
{
    if (state().hooks.show)
        state().hooks.show(control, text);
}

void setTooltipOwner(QWidget* window)
{
    // Recorded even without a hook, so tooltipOwner answers in either case.
    state().owner = window;
    if (state().hooks.setOwner)
        state().hooks.setOwner(window);
}

QWidget* tooltipOwner() { return state().owner; }

int tooltipTextWidthTwips(const QString& text)
{
    if (state().hooks.textWidthTwips)
        return state().hooks.textWidthTwips(text);
    return win::pixelsToTwips(QFontMetrics(QApplication::font()).horizontalAdvance(text));
}

// The digit "0" stands for the average character when a width is counted in characters.
int tooltipCharacterWidthTwips() { return tooltipTextWidthTwips(QStringLiteral("0")); }

void ownTooltipsWhileActive(QWidget* window)
{
    if (!window)
        return;
    window->installEventFilter(new OwnerFilter(window));
    // A window already shown has had its Show event before the filter was there, so it takes the
    // tips at once.
    if (window->isActiveWindow() || window->isVisible())
        setTooltipOwner(window);
}

void showTooltipOnHover(QWidget* control)
{
    if (!control)
        return;
    // Without tracking, Qt sends mouse moves only while a button is pressed.
    control->setMouseTracking(true);
    control->installEventFilter(new HoverFilter(control));
}

} // namespace forms
