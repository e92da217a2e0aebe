/*
 * Pops the body's line and column menus and carries out what was chosen. Both menus work in two
 * steps: the entries are prepared and the menu shown, with the choice copied into locals, then the
 * choice is run under a second error handler. Line entries are run here through the body window,
 * while column entries go to the columnMenuChosen hook. installBodyMenus() connects all this to
 * the keys, buttons and mouse by filling windowHooks(). One BodyMenus per body is found again by
 * its object name.
 */
#include "documents/bodywindow/BodyMenus.h"

#include "core/errors/HandleErrors.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "documents/bodywindow/BodyGrid.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/LineMenu.h"
#include "documents/engine/PressePapierLignes.h"
#include "platform/win/Beep.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace body {

namespace {

constexpr int kOptionsButton = 10;

// Names the place for the error handler, for example "Devis (MnuL)".
QString tag(frmDFCorps* w, const char* where)
{
    return (w->document().devis() ? QStringLiteral("Devis") : QStringLiteral("Facture")) + QLatin1String(where);
}

QAction* entryAt(frmPopupMenu& m, const MenuPlace& p)
{
    // Pointers to the form's own maps, in the same order as the names below, so the lookup sees
    // entries as they stand now.
    QMap<int, QAction*>* arrays[] = {&m.MnuLigDevFac, &m.MnuLigDevFacIns, &m.MnuLigDevFacAff, &m.MnuLigDevFacOpt};
    const char* names[] = {"MnuLigDevFac", "MnuLigDevFacIns", "MnuLigDevFacAff", "MnuLigDevFacOpt"};
    for (int i = 0; i < 4; ++i)
        if (p.array == QLatin1String(names[i]))
            return arrays[i]->value(p.index);
    return nullptr;
}

} // namespace

// Both objects are children of the body window and are deleted with it. of() searches for the
// object name set here, so the two strings must stay equal.
BodyMenus::BodyMenus(frmDFCorps* corps) : QObject(corps), corps_(corps), menus_(new frmPopupMenu(corps))
{
    setObjectName(QStringLiteral("BodyMenus"));
    menus_->setObjectName(QStringLiteral("frmPopMenu"));
}

BodyMenus* BodyMenus::of(frmDFCorps* corps)
{
    if (auto* existing = corps->findChild<BodyMenus*>(QStringLiteral("BodyMenus"), Qt::FindDirectChildrenOnly))
        return existing;
    return new BodyMenus(corps);
}

void BodyMenus::prepareLineMenu()
{
    BodyDocument& doc = corps_->document();
    // The states come from the current line as the store holds it at this moment, so they are
    // worked out afresh before the menu pops.
    const LigneDocument& l = doc.store().line(corps_->screen().currentLine());
    LineMenuContext c;
    c.selection = corps_->screen().hasSelection();
    c.editable = !corps_->readOnly();
    c.clipboardLines = !PressePapierLignes().empty();
    c.type = l.Type;
    c.nivOuv = l.NivOuv;
    c.variante = l.Drapeaux.Variante;
    c.nonEdit = l.Drapeaux.NonEdit;
    c.sautPage = l.Drapeaux.SautPage;
    c.pleinEcran = doc.settings().pleinEcran;
    c.barreIcones = doc.settings().barreIcones;
    const LineMenuStates states = lineMenuStates(c);
    for (int i = 0; i < int(LineMenuEntry::Count); ++i) {
        QAction* a = entryAt(*menus_, placeOf(LineMenuEntry(i)));
        a->setEnabled(states[size_t(i)].enabled);
        if (a->isCheckable())
            a->setChecked(states[size_t(i)].checked);
    }
}

void BodyMenus::lineMenu(std::optional<QPoint> at)
{
    QString titre;
    // An empty title or -1 means that nothing was chosen. Both live outside the handler so that
    // the second step can test them.
    int index = -1;
    handleErrors(tag(corps_, " (MnuL)"), [&] {
        prepareLineMenu();
        if (!at) {
            // With no point given, the menu hangs from the bottom left corner of the current cell,
            // turned into screen coordinates.
            const QRect r = corps_->grid()->cellRect(corps_->screen().currentRow(), corps_->screen().currentPosition());
            at = corps_->grid()->mapToGlobal(r.bottomLeft());
        }
        menus_->AfficheSurPremiere(menus_->MnuGestLigDevFac, *at);
        titre = menus_->MnuTitre();
        index = menus_->Mnuindex();
    });
    if (!titre.isEmpty() && index >= 0)
        handleErrors(tag(corps_, " (MnuL)"), [&] { runLineEntry(titre, index); });
    // The current row is redrawn and the status shown even when nothing was chosen.
    ScreenChange c;
    c.touch(corps_->screen().currentRow());
    corps_->refresh(c);
    corps_->showStatus();
}

void BodyMenus::runLineEntry(const QString& titre, int index)
{
    const std::optional<LineMenuEntry> entry = lineMenuEntry(titre, index);
    if (!entry)
        return;
    // Entries that match a BodyAction take the same act() path as other actions. The switch below
    // serves those that have none.
    if (const std::optional<BodyAction> a = actionOf(*entry)) {
        corps_->act(*a);
        return;
    }
    switch (*entry) {
    case LineMenuEntry::Repaginate:
        corps_->Repagine();
        break;
    case LineMenuEntry::FullScreen:
        corps_->BasculePleinEcran();
        break;
    case LineMenuEntry::IconBar:
        corps_->BasculeBarreIcones();
        break;
    default:
        break;
    }
}

void BodyMenus::fillColumnEntries()
{
    QMap<int, QString> titles;
    for (const ColumnDescription& c : corps_->document().columns())
        titles.insert(c.numero, c.longTitle());
    // QMap keeps its keys sorted, so comparing the key lists tells whether the set of column
    // numbers changed, whatever order they were inserted in. The entries are rebuilt just in that
    // case.
    if (titles.keys() != menus_->MnuColDevFacIns.keys())
        menus_->setColumnEntries(titles);
    // A column already on screen is not offered for insertion: with columns 1 to 4 known and 2
    // displayed, entries 1, 3 and 4 are visible.
    for (auto it = menus_->MnuColDevFacIns.constBegin(); it != menus_->MnuColDevFacIns.constEnd(); ++it) {
        bool shown = false;
        for (const DisplayedColumn& d : corps_->screen().displayed())
            shown = shown || d.numero == it.key();
        it.value()->setVisible(!shown);
    }
}

void BodyMenus::columnMenu(QPoint at, int numero)
{
    QString titre;
    int index = -1;
    handleErrors(tag(corps_, " (MnuC)"), [&] {
        fillColumnEntries();
        // Runs after fillColumnEntries(), so the hook finds the entries built and has the last
        // word on them before the menu pops.
        if (windowHooks().prepareColumnMenu)
            windowHooks().prepareColumnMenu(corps_, *menus_, numero);
        menus_->AfficheSurPremiere(numero == 0 ? menus_->MnuGestPrmDevFac : menus_->MnuGestColDevFac, at);
        titre = menus_->MnuTitre();
        index = menus_->Mnuindex();
    });
    if (titre.isEmpty() || index < 0)
        return;
    // Stays false when the hook is unset or declines the entry, and the choice then beeps. A menu
    // closed without a choice has already returned in silence.
    bool done = false;
    handleErrors(tag(corps_, " (MnuC)"), [&] {
        done = windowHooks().columnMenuChosen && windowHooks().columnMenuChosen(corps_, titre, index, numero);
    });
    if (!done)
        win::Beep();
}

void BodyMenus::columnMenuHere()
{
    const int numero = corps_->screen().currentColumn();
    // Titre is indexed by column number, and slot 0 is refused here because the layout menu has no
    // keyboard path through this method. A number outside the range gives no title and beeps, as a
    // hidden title does.
    QLabel* title = numero >= 1 && numero < int(corps_->Titre.size()) ? corps_->Titre[size_t(numero)] : nullptr;
    if (!title || !title->isVisible()) {
        win::Beep();
        return;
    }
    columnMenu(title->mapToGlobal(QPoint(0, title->height())), numero);
}

void installBodyMenus()
{
    windowHooks().lineMenu = [](frmDFCorps* w, std::optional<QPoint> at) { BodyMenus::of(w)->lineMenu(at); };
    windowHooks().columnMenu = [](frmDFCorps* w, QPoint at, int numero) { BodyMenus::of(w)->columnMenu(at, numero); };
    // The earlier handler is copied before it is replaced, and indexes other than kOptionsButton
    // are passed on to it. A handler installed before this call therefore keeps working. The
    // action hook below is chained in the same way, while lineMenu and columnMenu are simply
    // replaced.
    auto button = windowHooks().button;
    windowHooks().button = [button](frmDFCorps* w, int index) {
        if (index == kOptionsButton) {
            BodyMenus::of(w)->lineMenu(std::nullopt);
            return true;
        }
        return button && button(w, index);
    };
    auto action = windowHooks().action;
    windowHooks().action = [action](frmDFCorps* w, BodyAction a) {
        if (a == BodyAction::ColumnMenu) {
            BodyMenus::of(w)->columnMenuHere();
            return true;
        }
        return action && action(w, a);
    };
}

} // namespace body
