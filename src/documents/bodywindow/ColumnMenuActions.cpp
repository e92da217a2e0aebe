/*
 * Carries out the column menu: choosing, saving and deleting layouts, adding and removing columns.
 * PrepareMenuColonnes sets up the entries from columnMenuState, and ActionMenuColonnes leads the
 * chosen one to its function. These functions work inside run(), which validates the cell being
 * typed before the layout is touched. They all act on the window's one current layout, which is
 * replaced whole when another is chosen and written under its number when saved.
 */
#include "documents/bodywindow/ColumnMenuActions.h"

#include "core/errors/HandleErrors.h"
#include "core/messages/AfficheMessage.h"
#include "dialogs/input/frmInput.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/ColumnEdits.h"
#include "documents/editor/SavedLayouts.h"
#include "platform/win/Beep.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

#include <functional>
#include <optional>

namespace body {

namespace {

// The result is false when the cell is refused, when the action declines, or when it fails before
// returning. `tag` follows the document word in the error context.
bool run(frmDFCorps& corps, const char* tag, const std::function<bool()>& action)
{
    bool done = false;
    const QString word = corps.document().devis() ? QStringLiteral("Devis") : QStringLiteral("Facture");
    handleErrors(word + QLatin1String(tag), [&] {
        // A value being typed is checked before the columns change under it.
        if (windowHooks().validateCell && !windowHooks().validateCell(&corps))
            return;
        done = action();
    });
    return done;
}

// The entries of the column menu after the saved layouts.
constexpr int kSaveEntry = 14;
constexpr int kSaveAsEntry = 15;
constexpr int kDeleteEntry = 16;
// The layout menu: "&Liste", "&Enregistrer", "E&nregistrer sous ...", "&Supprimer".
constexpr int kLayoutList = 0;
constexpr int kLayoutSave = 1;
constexpr int kLayoutSaveAs = 2;
constexpr int kLayoutDelete = 3;

// Column numbers run from 1 to this count; column n is at index n - 1 of the document's columns.
int columnCount(frmDFCorps& corps) { return int(corps.document().columns().size()); }

// The name typed in the input dialog, or nothing when it was left.
std::optional<QString> askName(frmDFCorps& corps, const QString& title)
{
    frmInput input(&corps);
    input.Saisie(QStringLiteral("Nom du colonnage"), corps.columnLayout().name, title, false);
    // The dialog gives its outcome through tag(): anything but "true" counts as left, and callers
    // then change nothing. An empty name typed and confirmed is still a name here.
    if (input.tag() != QLatin1String("true"))
        return std::nullopt;
    return layoutName(input.txt->text());
}

void show(frmDFCorps& corps, ColumnLayout layout)
{
    // The assignment replaces number, name and columns together, so a reference to the window's
    // layout held by a caller shows the new one afterwards.
    corps.columnLayout() = std::move(layout);
    corps.applyColumnLayout();
}

// The columns fitted to the grid again after one was added or removed.
void refit(frmDFCorps& corps)
{
    refitWidths(corps.columnLayout(), corps.gridWidth());
    corps.applyColumnLayout();
}

} // namespace

void ChoisitColonnage(frmDFCorps& corps, int numero)
{
    run(corps, " (MnuC)", [&] {
        const bool devis = corps.document().devis();
        // The default is set before the reading: readDefaultLayout is given no number, so this is
        // how `numero` gets loaded.
        setDefaultLayoutNumber(devis, numero);
        show(corps, readDefaultLayout(devis, corps.calculEuro(), columnCount(corps)));
        return true;
    });
}

bool EnregistreColonnage(frmDFCorps& corps)
{
    return run(corps, " (SPrm)", [&] {
        const std::optional<QString> name = askName(corps, QStringLiteral("Enregistrer ..."));
        if (!name)
            return false;
        ColumnLayout& layout = corps.columnLayout();
        layout.name = *name;
        // Saved with the progress column, it is the user's from now on.
        layout.progressAdded = false;
        // Written under the number already current. Layout 0 can be saved this way too, though
        // SupprimeColonnage refuses to delete it.
        writeLayoutText(corps.document().devis(), layout.numero, formatLayout(layout, corps.calculEuro()));
        return true;
    });
}

bool EnregistreColonnageSous(frmDFCorps& corps)
{
    return run(corps, " (SPrm)", [&] {
        const bool devis = corps.document().devis();
        // Looked for before the name is asked, so that nobody types a name when no number is left;
        // a negative result means none is.
        const int numero = nextFreeLayout(devis);
        if (numero < 0) {
            win::Beep();
            return false;
        }
        const std::optional<QString> name = askName(corps, QStringLiteral("Enregistrer sous..."));
        if (!name)
            return false;
        ColumnLayout& layout = corps.columnLayout();
        layout.name = *name;
        // The window's layout takes the new number, so a later "Enregistrer" writes to this one
        // and not to the layout it was copied from.
        layout.numero = numero;
        layout.progressAdded = false;
        writeLayoutText(devis, numero, formatLayout(layout, corps.calculEuro()));
        setDefaultLayoutNumber(devis, numero);
        return true;
    });
}

bool SupprimeColonnage(frmDFCorps& corps)
{
    return run(corps, " (MnuC)", [&] {
        const ColumnLayout& layout = corps.columnLayout();
        // Number 0 is the standard layout.
        if (layout.numero == 0) {
            AfficheMessage(QStringLiteral("!#Vous ne pouvez pas supprimer le colonnage standard."), QStringLiteral("Colonnage"));
            return false;
        }
        // Only answer 1, the first button "&Oui", goes on to delete.
        if (AfficheMessage(QStringLiteral("?#Supprimer le colonnage '") + layout.name + QStringLiteral("' ?"),
                           QStringLiteral("Colonnage"), QStringLiteral("&Oui;+-&Non"))
            != 1)
            return false;
        const bool devis = corps.document().devis();
        deleteLayout(devis, layout.numero);
        // `layout` refers to the window's own layout, which show() overwrites here, so its number
        // and name are used before this point.
        show(corps, readDefaultLayout(devis, corps.calculEuro(), columnCount(corps)));
        return true;
    });
}

bool AjouteColonne(frmDFCorps& corps, int numero, int position)
{
    return run(corps, " (Sc_ACol)", [&] {
        // `numero` comes from the menu index and is checked before it indexes both the columns and
        // Titre: with 12 columns, 1 to 12 pass.
        if (numero < 1 || numero > columnCount(corps))
            return false;
        const ColumnDescription& c = corps.document().columns()[size_t(numero - 1)];
        QLabel* title = corps.Titre[size_t(numero)];
        // The long title measured in the label's own font, plus 12 pixels: a text 70 wide asks for
        // 82. refit() may change it afterwards.
        const int width = title->fontMetrics().horizontalAdvance(c.longTitle()) + 12;
        // Only Added goes on to the refit. A full grid is explained to the user, while a column
        // already shown is passed over in silence.
        switch (addColumn(corps.columnLayout(), position, numero, width)) {
        case AddColumn::Full:
            AfficheMessage(QStringLiteral("i#Le nombre maximum de colonnes@disponibles à l'écran est atteint !")
                               + QStringLiteral("@@Vous ne pouvez pas mettre@en place plus de ")
                               + QString::number(kMaxDisplayedColumns) + QStringLiteral(" colonnes."),
                           QStringLiteral("Information"));
            return false;
        case AddColumn::AlreadyShown:
            return false;
        case AddColumn::Added:
            break;
        }
        refit(corps);
        return true;
    });
}

bool RetireColonne(frmDFCorps& corps, int position)
{
    return run(corps, " (Sc_SupCol)", [&] {
        // When the removal is declined the layout is not refitted and the user just hears a beep.
        if (!removeColumn(corps.columnLayout(), position)) {
            win::Beep();
            return false;
        }
        refit(corps);
        return true;
    });
}

ColumnMenuState columnMenuState(frmDFCorps& corps)
{
    ColumnMenuState s;
    const bool devis = corps.document().devis();
    const ColumnLayout& current = corps.columnLayout();
    const std::vector<SavedLayout> saved = savedLayouts(devis);
    // The ampersand makes the number the entry's shortcut: layout 2 named "Court" reads "&2 -
    // Court".
    for (const SavedLayout& l : saved)
        s.layouts.push_back({l.numero, QStringLiteral("&") + QString::number(l.numero) + QStringLiteral(" - ") + l.name,
                             l.numero == current.numero});
    s.saveAsEnabled = int(saved.size()) < kMaxLayouts;
    s.deleteEnabled = current.numero != 0;
    const int count = columnCount(corps);
    // One longer than the count so that the column number is the index: of three columns with 1
    // and 3 displayed, the result is false, false, true, false.
    s.insertable.assign(size_t(count + 1), false);
    for (int n = 1; n <= count; ++n)
        s.insertable[size_t(n)] = !isDisplayed(current, n);
    return s;
}

void PrepareMenuColonnes(frmDFCorps& corps, frmPopupMenu& menus, int numero)
{
    const ColumnMenuState s = columnMenuState(corps);
    // Every layout entry is hidden and unchecked first, otherwise a layout deleted since the last
    // opening would still be listed.
    for (int n = 0; n < frmPopupMenu::kLayoutEntries; ++n) {
        QAction* a = menus.MnuColDevFac.value(frmPopupMenu::kFirstLayoutEntry + n);
        if (!a)
            continue;
        a->setVisible(false);
        a->setChecked(false);
    }
    for (const ColumnMenuState::Layout& l : s.layouts) {
        if (QAction* a = menus.MnuColDevFac.value(frmPopupMenu::kFirstLayoutEntry + l.numero)) {
            a->setText(l.caption);
            a->setChecked(l.checked);
            a->setVisible(true);
        }
    }
    const auto enable = [&](int index, bool on) {
        if (QAction* a = menus.MnuColDevFac.value(index))
            a->setEnabled(on);
    };
    // Entry 1 removes the column: it needs a displayed column and at least one other to remain. A
    // `numero` of 0 disables it.
    enable(1, numero >= 1 && corps.columnLayout().columns.size() > 1 && isDisplayed(corps.columnLayout(), numero));
    enable(kSaveAsEntry, s.saveAsEnabled);
    enable(kDeleteEntry, s.deleteEnabled);
    // The keys of this submenu are column numbers; those beyond the document's columns are hidden
    // as well.
    for (auto it = menus.MnuColDevFacIns.constBegin(); it != menus.MnuColDevFacIns.constEnd(); ++it)
        it.value()->setVisible(it.key() < int(s.insertable.size()) && s.insertable[size_t(it.key())]);
    // The layout menu of the row-header title saves and deletes the same way.
    const auto enableLayout = [&](int index, bool on) {
        if (QAction* a = menus.MnuPrmDevFac.value(index))
            a->setEnabled(on);
    };
    // The list entry has no counterpart in ActionMenuColonnes, so it stays disabled.
    enableLayout(kLayoutList, false);
    enableLayout(kLayoutSaveAs, s.saveAsEnabled);
    enableLayout(kLayoutDelete, s.deleteEnabled);
}

bool ActionMenuColonnes(frmDFCorps& corps, const QString& titre, int index, int numero)
{
    const auto& columns = corps.columnLayout().columns;
    // Stays -1 when the column is not displayed. Removal tests for that, while insertion hands it
    // on to addColumn.
    int position = -1;
    for (int p = 0; p < int(columns.size()); ++p)
        if (columns[size_t(p)].numero == numero)
            position = p;
    if (titre == QLatin1String("MnuColDevFacIns"))
        return AjouteColonne(corps, index, position);
    if (titre == QLatin1String("MnuPrmDevFac")) {
        // The layout menu's entries are translated and sent through this function once more under
        // the column menu's title: index 1 becomes 14, 2 becomes 15 and 3 becomes 16.
        static const QMap<int, int> sameAs{{kLayoutSave, kSaveEntry}, {kLayoutSaveAs, kSaveAsEntry}, {kLayoutDelete, kDeleteEntry}};
        if (!sameAs.contains(index))
            return false;
        return ActionMenuColonnes(corps, QStringLiteral("MnuColDevFac"), sameAs.value(index), numero);
    }
    if (titre != QLatin1String("MnuColDevFac"))
        return false;
    if (index == 1)
        return position >= 0 && RetireColonne(corps, position);
    // Undoes the offset that PrepareMenuColonnes added to the layout number.
    if (index >= frmPopupMenu::kFirstLayoutEntry && index < frmPopupMenu::kFirstLayoutEntry + frmPopupMenu::kLayoutEntries) {
        ChoisitColonnage(corps, index - frmPopupMenu::kFirstLayoutEntry);
        return true;
    }
    // From here true means that the entry belonged to this menu, even if the user left the dialog
    // or the action declined.
    switch (index) {
    case kSaveEntry:
        EnregistreColonnage(corps);
        return true;
    case kSaveAsEntry:
        EnregistreColonnageSous(corps);
        return true;
    case kDeleteEntry:
        SupprimeColonnage(corps);
        return true;
    default:
        return false;
    }
}

void installColumnMenuActions()
{
    // Both hooks are replaced, not chained to earlier ones.
    windowHooks().prepareColumnMenu = [](frmDFCorps* w, frmPopupMenu& menus, int numero) {
        PrepareMenuColonnes(*w, menus, numero);
    };
    windowHooks().columnMenuChosen = [](frmDFCorps* w, const QString& titre, int index, int numero) {
        return ActionMenuColonnes(*w, titre, index, numero);
    };
}

} // namespace body
