/*
 * Builds a column title's pop-up menu from the grid's state, shows it and carries out the choice.
 * Each added entry writes its index into the menu form's tag when triggered, and the switch reads
 * that tag once the menu has closed. The grid is parked just before the menu shows and released by
 * apresMenu afterwards, except when a column move starts. Columns are handled by their position in
 * the grid, counted from 1.
 */
#include "grid/view/GridTitleMenu.h"

#include "dialogs/input/frmInput.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "grid/model/Scroll.h"
#include "grid/view/FrmListeChampsScroll.h"
#include "platform/ctl/StdCoche.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace grid {

namespace {

// These values are both the keys in the menu's Col and the tags read back after it closes. Layouts
// take 6 to 14, so the commands after them start well above that range.
enum Item {
    AjouterColonnes = 0,
    Deplacer = 1,
    Supprimer = 2,
    SepComplement = 3,
    AjouterComplement = 4,
    SepParametrages = 5,
    PremierParametrage = 6,
    DernierParametrage = 14,
    SepCommandes = 89,
    Enregistrer = 90,
    EnregistrerSous = 91,
    SupprimerParametrage = 92,
};

// An empty caption makes a separator, which is left unconnected and so can never become the chosen
// tag.
QAction* addEntry(frmPopupMenu& menus, int index, const QString& caption)
{
    QAction* a = caption.isEmpty() ? menus.OptionsCol->addSeparator() : menus.OptionsCol->addAction(caption);
    a->setObjectName(QStringLiteral("Col") + QString::number(index));
    menus.Col.insert(index, a);
    if (!a->isSeparator())
        QObject::connect(a, &QAction::triggered, &menus, [&menus, index] { menus.setTag(QString::number(index)); });
    return a;
}

// The returned function may run long after this call, so it holds the form through a QPointer,
// which reads null once the form is deleted. An answer comes back only when the dialog's tag is
// "true"; otherwise the result is empty.
LayoutNameAsker nameAsker(QWidget* hostForm)
{
    QPointer<QWidget> form(hostForm);
    return [form](const QString& caption, const QString& label, const QString& nom,
                  bool defaut) -> std::optional<LayoutNameAnswer> {
        frmInput input(form.data());
        input.chkDéfaut->show();
        input.chkDéfaut->setChecked(defaut);
        input.Saisie(label, nom, caption);
        if (input.tag() != QStringLiteral("true"))
            return std::nullopt;
        return LayoutNameAnswer{input.txt->text(), input.chkDéfaut->isChecked()};
    };
}

QStringList titles(const Scroll& grid, const QList<int>& positions)
{
    QStringList out;
    for (int at : positions)
        out << grid.colonne(at)->TitreLong();
    return out;
}

// Rows index the same list that titles() was given: positions 3, 5, 8 with rows 0 and 2 give 3 and
// 8. Rows must lie within that list, as no range check is made.
QList<int> picked(const QList<int>& positions, const QList<int>& rows)
{
    QList<int> out;
    for (int row : rows)
        out << positions[row];
    return out;
}

} // namespace

void AfficheMenuTitre(Scroll& grid, QWidget* hostForm, int position, const QPoint& at)
{
    if (!grid.validerAvantMenu())
        return;
    const QList<int> hidden = grid.hiddenColumns();
    const QList<int> shown = grid.shownColumnsFor(position);
    const QList<int> outside = grid.complementColumns(false);
    const QList<int> inside = grid.complementColumns(true);
    const bool custom = grid.personnalisable();
    // Stays 0 when no column is shown, which matches no position since those start at 1.
    int firstShown = 0;
    for (int i = 1; i <= grid.NbCol() && firstShown == 0; ++i)
        if (grid.colonne(i)->shownInGrid())
            firstShown = i;

    frmPopupMenu menus;
    menus.Col[AjouterColonnes]->setVisible(custom && !hidden.isEmpty());
    menus.Col[Deplacer]->setVisible(!grid.hasStyle(gridstyle::TriImmediat) && shown.size() > 1
                                    && !(grid.hasStyle(gridstyle::PremiereFixe) && position == firstShown));
    menus.Col[Supprimer]->setVisible(custom && shown.size() > 1);
    const bool toComplement = custom && !outside.isEmpty() && inside.isEmpty()
                              && !grid.hasStyle(gridstyle::SansAjoutCompl);
    addEntry(menus, SepComplement, QString())->setVisible(toComplement);
    addEntry(menus, AjouterComplement, QStringLiteral("Ajouter dans le &complément"))->setVisible(toComplement);

    const QList<LayoutMenuEntry> layouts = grid.layoutMenu();
    QList<qint32> ids;
    if (!layouts.isEmpty()) {
        addEntry(menus, SepParametrages, QString());
        // Nine layouts fit at most; further ones are left out of the menu. ids grows in step, so
        // the third layout has index 8 and its id is ids[2].
        for (int k = 0; k < layouts.size() && PremierParametrage + k <= DernierParametrage; ++k) {
            QAction* a = addEntry(menus, PremierParametrage + k, layouts[k].caption);
            a->setCheckable(true);
            a->setChecked(layouts[k].checked);
            ids << layouts[k].id;
        }
        addEntry(menus, SepCommandes, QString());
        addEntry(menus, Enregistrer, QStringLiteral("&Enregistrer"));
        addEntry(menus, EnregistrerSous, QStringLiteral("E&nregistrer Sous..."));
        addEntry(menus, SupprimerParametrage, QStringLiteral("S&upprimer"))->setVisible(layouts.size() > 1);
    }
    // Separators don't count: a menu holding nothing else is not opened, and the grid is not
    // parked.
    bool anything = false;
    for (QAction* a : menus.OptionsCol->actions())
        anything = anything || (!a->isSeparator() && a->isVisible());
    if (!anything)
        return;

    // From here each way out must call apresMenu, apart from the column move.
    grid.parkForMenu();
    menus.Affiche(menus.OptionsCol, at);
    bool ok = false;
    // A tag that is not a number means that no entry was chosen.
    const int chosen = menus.tag().toInt(&ok);
    if (!ok) {
        grid.apresMenu();
        return;
    }
    switch (chosen) {
    case AjouterColonnes:
        if (const QList<int> rows = ChoisitChamps(hostForm, titles(grid, hidden)); !rows.isEmpty())
            grid.AjouteColonnes(picked(hidden, rows));
        break;
    case Deplacer:
        // The drag ends with the next click and puts the edit field back itself.
        grid.DebutDeplacement(position);
        return;
    case Supprimer:
        grid.SupprimeColonne(position);
        break;
    case AjouterComplement:
        if (const QList<int> rows = ChoisitChamps(hostForm, titles(grid, outside)); !rows.isEmpty())
            grid.AjouteDansComplement(picked(outside, rows));
        break;
    case Enregistrer:
        grid.EnregistrerParametrage(nameAsker(hostForm));
        break;
    case EnregistrerSous:
        grid.EnregistrerParametrageSous(nameAsker(hostForm));
        break;
    case SupprimerParametrage:
        grid.SupprimerParametrage();
        break;
    default:
        // Layout entries end up here: index 8 picks ids[2]. The size check keeps other values from
        // reading past the list.
        if (chosen >= PremierParametrage && chosen - PremierParametrage < ids.size())
            grid.ChoisirParametrage(ids[chosen - PremierParametrage]);
        break;
    }
    grid.apresMenu();
}

// The mouse position is read when the menu opens, not when the callback is installed.
void installTitleMenu(Scroll& grid, QWidget* hostForm)
{
    QPointer<QWidget> form(hostForm);
    grid.setTitleMenu([&grid, form](int position) { AfficheMenuTitre(grid, form.data(), position, QCursor::pos()); });
}

} // namespace grid
