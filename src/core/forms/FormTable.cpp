/*
 * Keeps the state shared by the form-opening code: a fixed table linking each open child to its
 * parent, and a single set of hooks holding the main window, the callbacks of higher subsystems
 * and the list of loaded forms. Lookups scan the table and skip free entries, so a null result
 * means no link, or no room left in the case of firstFreeEntry. Callbacks that were never set do
 * nothing or give null, so callers need no check of their own.
 */
#include "core/forms/FormTable.h"
#include "core/forms/WindowChildren.h"

#include "core/errors/ErrorHooks.h"
#include "platform/ctl/StdBout.h"

#include <QMainWindow>

namespace forms {

namespace {

constexpr int kGrey = 12632256;
constexpr int kBlack = 0;

struct Hooks {
    QPointer<QWidget> mainWindow;
    ListFinder listFinder;
    std::function<void(bool, QWidget*)> openList;
    std::function<void()> defaultWork;
    std::function<void()> tooltipHider;
    QList<QPointer<QWidget>> loaded;
};

Hooks& hooks()
{
    // Built at the first call, so setters may run from other static initialisers without depending
    // on their order.
    static Hooks h;
    return h;
}

} // namespace

std::array<FormEntry, kFormTableSize>& formTable()
{
    static std::array<FormEntry, kFormTableSize> table;
    return table;
}

FormEntry* entryOfChild(const QWidget* child)
{
    for (FormEntry& e : formTable())
        if (!e.isFree() && e.child == child)
            return &e;
    // A null child also ends here, since free entries are skipped before the comparison.
    return nullptr;
}

FormEntry* entryOfParent(const QWidget* parent)
{
    // With several children open from one parent, the first in table order is returned.
    for (FormEntry& e : formTable())
        if (!e.isFree() && e.parent == parent)
            return &e;
    return nullptr;
}

FormEntry* firstFreeEntry()
{
    for (FormEntry& e : formTable())
        if (e.isFree())
            return &e;
    return nullptr;
}

void clearEntry(FormEntry& e)
{
    e = FormEntry();
}

void resetFormTable()
{
    for (FormEntry& e : formTable())
        clearEntry(e);
}

QList<QWidget*> loadedForms()
{
    QList<QWidget*> forms;
    // A QPointer turns null when its widget is destroyed, so this drops the forms gone since the
    // last call.
    hooks().loaded.removeAll(QPointer<QWidget>());
    for (const QPointer<QWidget>& w : std::as_const(hooks().loaded))
        forms << w.data();
    return forms;
}

void noteLoaded(QWidget* form)
{
    // A destroyed form's pointer is null, so a new form at the same address is still added.
    if (!form || hooks().loaded.contains(form))
        return;
    hooks().loaded << form;
    // The error report names the loaded windows.
    errors::setLoadedCaptionsProvider([] {
        QStringList captions;
        if (mainWindow())
            captions << mainWindow()->windowTitle();
        for (QWidget* w : loadedForms())
            if (w != mainWindow())
                captions << w->windowTitle();
        return captions;
    });
}

void setMainWindow(QWidget* window)
{
    // Another main window: the windows kept in front of the old one go back
    // to their owners.
    if (hooks().mainWindow && hooks().mainWindow != window)
        releaseWindowChildren(hooks().mainWindow);
    hooks().mainWindow = window;
}

QWidget* mainWindow()
{
    return hooks().mainWindow;
}

QRect mainClientArea()
{
    QWidget* main = mainWindow();
    if (!main)
        return QRect();
    QWidget* client = main;
    if (auto* w = qobject_cast<QMainWindow*>(main); w && w->centralWidget())
        client = w->centralWidget();
    // Position and size both come from the central widget when there is one, which leaves out
    // menus, tool bars and the status bar.
    return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
}

void setListFinder(ListFinder finder) { hooks().listFinder = std::move(finder); }
QWidget* findParentList(QWidget* parent, QWidget* form, bool onlyVisible)
{
    return hooks().listFinder ? hooks().listFinder(parent, form, onlyVisible) : nullptr;
}

void setOpenListNotifier(std::function<void(bool, QWidget*)> n) { hooks().openList = std::move(n); }
void notifyOpenList(bool opening, QWidget* form)
{
    try {
        if (hooks().openList)
            hooks().openList(opening, form);
    } catch (...) {
        // The rights subsystem's errors are ignored here.
    }
}

void setDefaultWorkOpener(std::function<void()> opener) { hooks().defaultWork = std::move(opener); }
void openDefaultWork()
{
    if (hooks().defaultWork)
        hooks().defaultWork();
}

void setTooltipHider(std::function<void()> hider) { hooks().tooltipHider = std::move(hider); }
void hideTooltip()
{
    if (hooks().tooltipHider)
        hooks().tooltipHider();
}

namespace {

// Walked by hand rather than with findChildren: a window releasing its parent
// from inside that parent's destruction meets emptied child slots.
void greyButtonsUnder(const QObject* node, const QWidget* window, bool grey)
{
    for (QObject* child : node->children()) {
        if (!child)
            continue;
        // A child window is also in this tree, but its buttons report another window() and keep
        // their colour.
        if (auto* b = qobject_cast<ctl::StdBout*>(child); b && b->window() == window) {
            b->setForeColor(grey ? kGrey : kBlack);
            // Paints at once, so the new colour shows even if the event loop does not run soon.
            b->repaint();
        }
        greyButtonsUnder(child, window, grey);
    }
}

} // namespace

void setButtonsGrey(QWidget* window, bool grey)
{
    if (window)
        greyButtonsUnder(window, window, grey);
}

} // namespace forms
