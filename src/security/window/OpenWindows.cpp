#include "security/window/OpenWindows.h"

#include "core/forms/FormTable.h"
#include "lists/window/frmZUVListe.h"
#include "security/rights/MenuRights.h"
#include "security/rights/Rights.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace security {

void installOpenWindowNotifier()
{
    forms::setOpenListNotifier([](bool opening, QWidget* form) { InscritListeOuverte(opening, form); });
}

namespace {

struct Counted {
    QString key;
    bool modal = false;
    bool listWindow = false;
};

// The windows counted open: each is counted out once, by its release or,
// when it goes without one, by its destruction.
QHash<QWidget*, Counted>& counted()
{
    static QHash<QWidget*, Counted> forms;
    return forms;
}

void countOut(QWidget* form)
{
    const auto it = counted().constFind(form);
    if (it == counted().constEnd())
        return;
    const Counted c = *it;
    counted().erase(it);
    InscritListeOuverte(c.key, c.modal, c.listWindow, false);
}

} // namespace

void InscritListeOuverte(bool opening, QWidget* form)
{
    if (!form)
        return;
    if (!opening) {
        countOut(form);
        return;
    }
    if (counted().contains(form) || suspended())
        return;
    Counted c;
    c.listWindow = form->objectName().toUpper() == QLatin1String("FRMZUVLISTE");
    c.key = form->objectName();
    if (c.listWindow)
        if (auto* list = qobject_cast<lists::frmZUVListe*>(form))
            c.key = list->GetType();
    c.modal = form->isModal() || form->windowModality() != Qt::NonModal;
    counted().insert(form, c);
    QObject::connect(form, &QObject::destroyed, [form] { countOut(form); });
    InscritListeOuverte(c.key, c.modal, c.listWindow, true);
}

namespace {

// The menu an entry sits in; none for a title of the menu bar (the bar's
// overflow popup may hold it too).
QMenu* containingMenu(QAction* entry, QMenuBar** bar)
{
    QMenu* menu = nullptr;
    for (QObject* o : entry->associatedObjects()) {
        if (auto* b = qobject_cast<QMenuBar*>(o)) {
            *bar = b;
            return nullptr;
        }
        if (auto* m = qobject_cast<QMenu*>(o); m && !menu)
            menu = m;
    }
    return menu;
}

bool anyVisibleEntryEnabled(const QMenu* menu)
{
    for (const QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator() && a->isEnabled())
            return true;
    return false;
}

} // namespace

void settleParentMenus(const QList<QAction*>& entries)
{
    // Every walk goes to the top: a parent is settled again after each change
    // below it, so the last word on it sees all of its entries.
    for (QAction* entry : entries) {
        QMenuBar* bar = nullptr;
        for (QMenu* parent = containingMenu(entry, &bar); parent; parent = containingMenu(parent->menuAction(), &bar)) {
            const bool enabled = anyVisibleEntryEnabled(parent);
            QAction* title = parent->menuAction();
            bar = nullptr;
            if (!containingMenu(title, &bar) && bar)
                title->setProperty("Tag", enabled);
            else
                title->setEnabled(enabled);
        }
    }
}

} // namespace security
