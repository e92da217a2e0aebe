#pragma once

#include "platform/ctl/KeyNames.h"
#include "platform/ctl/StdBout.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

// What a user meets in a window just opened: it lies on the screen, stays in
// front of the main window, and every key its buttons show presses them.
namespace walk {

// The windows up besides the main one: top-level ones and those of the main
// window's work area.
inline QList<QWidget*> openWindows(QWidget* main, QMdiArea* zone)
{
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == main || !w->isVisible() || qobject_cast<QMenu*>(w))
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::ToolTip || type == Qt::Popup || type == Qt::SplashScreen)
            continue;
        found << w;
    }
    if (zone)
        for (QMdiSubWindow* s : zone->subWindowList())
            if (s->isVisible() && s->widget())
                found << s->widget();
    return found;
}

inline QString windowName(const QWidget* w)
{
    return w->objectName().isEmpty() ? w->windowTitle() : w->objectName();
}

// Under a real X server (make x11-walk), what the window manager reads:
// WM_TRANSIENT_FOR naming the owner's window.
inline QString x11OwnerFault(QWidget* w, const QWindow* owner)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QString();
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()),
                                          QStringLiteral("WM_TRANSIENT_FOR")});
    if (!xprop.waitForFinished(10000))
        return windowName(w) + QStringLiteral(": xprop did not answer");
    // "WM_TRANSIENT_FOR(WINDOW): window id # 0x40000d"
    const QString said = QString::fromLatin1(xprop.readAllStandardOutput()).trimmed();
    bool number = false;
    const qulonglong id = said.section(QLatin1Char('#'), 1).trimmed().toULongLong(&number, 16);
    if (!number || id != owner->winId())
        return windowName(w) + QStringLiteral(": xprop reads \"%1\", not window %2").arg(said).arg(owner->winId());
    return QString();
}

// What the window system was told of the window's owner: the window it was
// opened from, else a window manager lets a click on the main window (or on
// that window) hide it.
inline QString ownerFault(QWidget* w, QWidget* opener)
{
    const QWindow* owner = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    if (!owner)
        return windowName(w) + QStringLiteral(": no transient parent");
    if (const QString f = x11OwnerFault(w, owner); !f.isEmpty())
        return f;
    if (opener && owner != opener->window()->windowHandle())
        return windowName(w) + QStringLiteral(": transient for %1, not for its opener %2")
                                   .arg(owner->objectName(), windowName(opener->window()));
    return QString();
}

// The buttons of `w` that show their key under an English name: a user
// reads "Pg Suiv", "Pg Préc", "Ech", "Inser", "Suppr", "Entrée", never the
// lists' "Sup" and "Ent".
inline QStringList englishKeyNames(QWidget* w)
{
    static const QStringList english{QStringLiteral("PGDN"),  QStringLiteral("PGUP"),   QStringLiteral("PAGEDOWN"),
                                     QStringLiteral("PAGEUP"), QStringLiteral("ESC"),   QStringLiteral("ESCAPE"),
                                     QStringLiteral("ENTER"), QStringLiteral("DEL"),    QStringLiteral("INS"),
                                     QStringLiteral("HOME"),  QStringLiteral("END"),    QStringLiteral("SUP"),
                                     QStringLiteral("ENT")};
    QStringList found;
    for (ctl::StdBout* b : w->findChildren<ctl::StdBout*>())
        if (english.contains(ctl::shownKeyName(b->keyLabel()).toUpper()))
            found << windowName(w) + QStringLiteral(" shows its key in English: ") + b->Caption();
    return found;
}

// Top-level windows only: a window of the work area lies in the main window.
// `opener` is the window it was opened from, when known.
inline QStringList placeFaults(QWidget* w, QWidget* opener = nullptr)
{
    QStringList faults;
    if (!w->isWindow())
        return faults;
    if (!w->parentWidget())
        faults << windowName(w) + QStringLiteral(": no parent");
    if (const QString f = ownerFault(w, opener); !f.isEmpty())
        faults << f;
    const QRect area = w->screen()->availableGeometry();
    // A window manager places and frames a window after it is shown: read
    // where it settles, not where it stood in between.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        (void)QTest::qWaitForWindowExposed(w, 2000);
        (void)waitUntil([&] { return area.contains(w->frameGeometry()); }, 1000);
    }
    const QRect frame = w->frameGeometry();
    if (!area.contains(frame))
        faults << QStringLiteral("%1: %2,%3 %4x%5 off %6x%7")
                      .arg(windowName(w))
                      .arg(frame.x())
                      .arg(frame.y())
                      .arg(frame.width())
                      .arg(frame.height())
                      .arg(area.width())
                      .arg(area.height());
    return faults;
}

struct ShownKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The key a button's label shows; key 0 for F1 (the help) and for labels
// that name no key the forms route.
inline ShownKey shownKey(const QString& label)
{
    const QString l = label.trimmed().toUpper();
    if (l.size() >= 2 && l.at(0) == QLatin1Char('F')) {
        bool ok = false;
        const int n = l.mid(1).toInt(&ok);
        if (ok && n >= 2 && n <= 12)
            return {Qt::Key_F1 + n - 1};
        return {};
    }
    if (l == QLatin1String("ECH") || l == QLatin1String("ESC") || l == QLatin1String("ECHAP"))
        return {Qt::Key_Escape};
    if (l == QLatin1String("ENT") || l == QLatin1String("ENTREE") || l == QString::fromUtf8("ENTRÉE"))
        return {Qt::Key_Return};
    if (l == QLatin1String("+"))
        return {Qt::Key_Plus, Qt::KeypadModifier};
    if (l == QLatin1String("-"))
        return {Qt::Key_Minus, Qt::KeypadModifier};
    return {};
}

// Swallows the presses a button receives and counts them: the key is seen
// to reach its button without running what the button does.
class PressCatcher : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            ++presses;
            return true;
        }
        return e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonDblClick;
    }
};

// While a key is handled, closes each window that came up since `before`,
// telling `onOpened` of it first: a window its opener waits for (the grid's
// complement) holds the key press until it closes.
class OpenedWindowCloser : public QObject {
public:
    explicit OpenedWindowCloser(const QList<QWidget*>& before, std::function<void(QWidget*)> onOpened = {})
        : before_(before), onOpened_(std::move(onOpened))
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
    }
    int closed = 0;

private:
    void tick()
    {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (!t->isVisible() || before_.contains(t) || t->isModal() || qobject_cast<QMenu*>(t)
                || t->windowType() == Qt::ToolTip || t->windowType() == Qt::Popup)
                continue;
            if (onOpened_)
                onOpened_(t);
            ++closed;
            // A window that refuses to close would hold its opener for ever.
            if (!t->close())
                t->hide();
        }
    }

    QList<QWidget*> before_;
    std::function<void(QWidget*)> onOpened_;
    QTimer timer_;
};

// What a key may do besides pressing its button: a message or a modal
// window comes (counted by `said`), a window opens or closes, the focus
// moves on.
struct Scene {
    int said = 0;
    QList<QWidget*> windows;
    QWidget* focus = nullptr;

    static Scene now(const std::function<int()>& said)
    {
        Scene s;
        s.said = said();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                s.windows << w;
        std::sort(s.windows.begin(), s.windows.end());
        s.focus = QApplication::focusWidget();
        return s;
    }
    bool operator==(const Scene& o) const { return said == o.said && windows == o.windows && focus == o.focus; }
};

// A user's first act in a window just opened: a character typed into the
// field that has the focus, when it is one that takes text.
inline void typeIntoFirstField(QWidget* w)
{
    QApplication::setActiveWindow(w->window());
    QWidget* field = w->focusWidget();
    if (!field || !field->isVisible() || !field->isEnabled() || !field->testAttribute(Qt::WA_InputMethodEnabled))
        return;
    QTest::keyClicks(field, QStringLiteral("1"));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// An error message that is the right answer on the demonstration data: the
// key ("window: \"caption\"") or a part of the message, and why.
struct ExpectedError {
    const char* what;
    const char* reason;
};

// Types each key the window's buttons show into the field that has the
// focus, and lists the buttons whose key did nothing: neither pressed the
// button nor did anything else a user sees. An error message is no answer:
// a key that shows one is listed too, unless `expected` gives its reason.
// Esc comes last: the window may answer it by closing. A list window is
// left out: it runs its buttons' actions from the keys of the same
// definition that writes their captions, without pressing them.
inline QStringList keyFaults(QWidget* w, const std::function<int()>& said, const std::function<QStringList()>& errors,
                             const std::function<bool(const QString& key, const QStringList& shown)>& expected)
{
    if (w->inherits("lists::frmZUVListe"))
        return {};
    QList<QPointer<ctl::StdBout>> buttons;
    for (ctl::StdBout* b : w->findChildren<ctl::StdBout*>())
        if (b->isVisibleTo(w) && b->isEnabled() && shownKey(b->keyLabel()).key != 0)
            buttons << b;
    std::stable_sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) {
        return shownKey(a->keyLabel()).key != Qt::Key_Escape && shownKey(b->keyLabel()).key == Qt::Key_Escape;
    });
    QStringList faults;
    // A key may close the window, and delete it.
    const QString name = windowName(w);
    QPointer<QWidget> window(w);
    for (const QPointer<ctl::StdBout>& b : buttons) {
        if (!window || !window->isVisible() || !b || !b->isVisible() || !b->isEnabled())
            break;
        const ShownKey k = shownKey(b->keyLabel());
        const QString caption = b->Caption();
        PressCatcher catcher;
        b->installEventFilter(&catcher);
        QApplication::setActiveWindow(window->window());
        QWidget* target = window->focusWidget() ? window->focusWidget() : window.data();
        const QString from = target->objectName();
        const Scene before = Scene::now(said);
        const qsizetype errorsBefore = errors().size();
        int heldOpen = 0;
        {
            OpenedWindowCloser closer(before.windows);
            QTest::keyClick(target, Qt::Key(k.key), k.modifiers);
            heldOpen = closer.closed;
        }
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        if (b)
            b->removeEventFilter(&catcher);
        const QString key = QStringLiteral("%1: \"%2\"").arg(name, caption);
        const QStringList shown = errors().mid(errorsBefore);
        if (!shown.isEmpty()) {
            if (!expected(key, shown))
                faults << QStringLiteral("%1 shows an error on its key from %2: %3").arg(key, from, shown.join(QLatin1Char('/')));
            continue;
        }
        const bool reacted = catcher.presses > 0 || heldOpen > 0 || !window || !window->isVisible()
                             || !(Scene::now(said) == before);
        if (!reacted)
            faults << QStringLiteral("%1 does nothing on its key from %2").arg(key, from);
    }
    return faults;
}

// Presses, for real, each key the window's buttons show but Esc, and lists
// the place faults of the windows that open from it (`placeOf` checks those
// a modal loop holds, as they come). Each window opened is closed again; the
// run stops when the window itself goes.
inline QStringList openedWindowFaults(QWidget* w)
{
    if (w->inherits("lists::frmZUVListe"))
        return {};
    QStringList faults;
    const QString name = windowName(w);
    QPointer<QWidget> window(w);
    QList<ShownKey> keys;
    for (ctl::StdBout* b : w->findChildren<ctl::StdBout*>()) {
        const ShownKey k = shownKey(b->keyLabel());
        const bool known = std::any_of(keys.cbegin(), keys.cend(), [&](const ShownKey& o) { return o.key == k.key; });
        if (b->isVisibleTo(w) && b->isEnabled() && k.key != 0 && k.key != Qt::Key_Escape && !known)
            keys << k;
    }
    for (const ShownKey& k : keys) {
        if (!window || !window->isVisible())
            break;
        QList<QWidget*> before;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible())
                before << t;
        QApplication::setActiveWindow(window->window());
        QWidget* target = window->focusWidget() ? window->focusWidget() : window.data();
        {
            OpenedWindowCloser closer(before, [&](QWidget* held) {
                for (const QString& f : placeFaults(held))
                    faults << name + QStringLiteral(" > ") + f;
            });
            QTest::keyClick(target, Qt::Key(k.key), k.modifiers);
        }
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QList<QPointer<QWidget>> opened;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && !before.contains(t) && !qobject_cast<QMenu*>(t) && t->windowType() != Qt::ToolTip
                && t->windowType() != Qt::Popup)
                opened << t;
        for (const QPointer<QWidget>& o : opened) {
            if (!o)
                continue;
            for (const QString& f : placeFaults(o, window))
                faults << name + QStringLiteral(" > ") + f;
            o->close();
            QCoreApplication::processEvents();
        }
    }
    return faults;
}

} // namespace walk
