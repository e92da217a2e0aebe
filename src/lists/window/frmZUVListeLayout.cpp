// The list window's layout editing: the header's mouse, the column and
// general pop-up menus, the font and the write back to the view.
#include "lists/window/frmZUVListe.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/NotAvailable.h"
#include "dialogs/input/frmInput.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "lists/engine/ListEngine.h"
#include "lists/views/SavedViews.h"
#include "lists/window/FontChoice.h"
#include "lists/window/frmCouleurs.h"
#include "lists/window/frmListeChamps.h"
#include "lists/window/ListPage.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

namespace lists {

// Turns header clicks, drags and pop-up menu choices into changes of the engine's columns, sort
// order and selection, then refreshes the page. A menu is shown, its answer is read from the tag
// of the shared frmPopupMenu as a number, and that number leads to ModifieColonnage,
// menuPresentation or one of the static hooks. Since the search column is held as an index, it is
// found again by title after columns change. EnregPropListe leaves the writing of the view to the
// engine.
std::function<QString(frmZUVListe*, const QPoint&)> frmZUVListe::fieldPicker;
// While this is empty the print choice does nothing, whereas an export choice without an exporter
// shows a message.
std::function<void(frmZUVListe*)> frmZUVListe::listPrinter;
std::function<void(frmZUVListe*, int)> frmZUVListe::listExporter;

// Each slot runs inside guard, so an exception is reported there instead of passing through Qt's
// signal dispatch.
void frmZUVListe::connectHeader()
{
    connect(page_, &ListPage::headerClicked, this, [this](int column) {
        guard("header", [this, column] {
            // Clicks on one column alternate: the first sorts ascending (21), the second
            // descending (20), the third ascending again.
            const bool descending = column == engine_->sortedColumn() && engine_->sortAscending();
            ModifOrderBy(descending ? 20 : 21, column);
        });
    });
    connect(page_, &ListPage::columnResized, this, [this](int) {
        guard("column width", [this] {
            // A changed width belongs to the view, and the columns may now need more or less room
            // than the surface has.
            engine_->setViewModified();
            AfficheHScroll();
            page_->update();
        });
    });
    connect(page_, &ListPage::columnDropped, this, [this](int column, int x) {
        guard("column drop", [this, column, x] { ModifieColonnage(3, column, x); });
    });
    connect(page_, &ListPage::menuRequested, this, [this](int column, bool inHeader, QPoint at) {
        guard("menu", [&] {
            if (inHeader)
                AffPopupMenuCol(column, at);
            else
                AffPopupMenu(column, at);
        });
    });
}

void frmZUVListe::applyStoredFont()
{
    if (const auto font = storedListFont())
        page_->setFont(*font);
    // Needed even without a stored font, because this call gives the engine its scale and its text
    // measuring function.
    ChangePolice(false);
}

void frmZUVListe::ChangePolice(bool flag)
{
    if (flag) {
        // A cancelled dialog returns before anything is changed or stored.
        const auto font = chooseFont(page_->font(), this);
        if (!font)
            return;
        page_->setFont(*font);
        storeListFont(*font);
        engine_->setViewModified();
    }
    // The divisor is a floating value so that fractions survive: 38 pixels give 2.0, and 28 give
    // about 1.47 rather than 1.
    engine_->scale = page_->fontMetrics().horizontalAdvance(QStringLiteral("AIM")) / 19.0;
    // The font is read at each call, so later measurements follow a font change. The function
    // holds `this` and must not outlive the window.
    engine_->textWidth = [this](const QString& t) { return page_->fontMetrics().horizontalAdvance(t); };
    if (flag && activated_) {
        // Another font changes how many lines fit, so the page size is set again before the
        // display is refreshed.
        engine_->setPageLines(page_->linesFitting());
        afterMove();
    }
}

void frmZUVListe::ModifOrderBy(int Ordre, int IndCol)
{
    const auto& columns = engine_->columns();
    if (IndCol < 0 || IndCol >= columns.size())
        return;
    // Copied before the sort, because the column is looked up again by title afterwards.
    const QString title = columns[IndCol].title;
    dernExpClick_ = columns[IndCol].identity();
    // 20 sorts descending and any other value ascending. On failure the search column and the
    // buttons stay as they were.
    if (!engine_->sortOn(IndCol, Ordre == 20))
        return;
    // The column just sorted also becomes the search column.
    refindSearchColumn(title);
    enableButtons();
    afterMove();
}

// Titles are compared because indexes shift: if "Nom" is at 2 and column 0 is removed, it is found
// at 1. The first match wins when titles repeat, and column 0 is taken when none matches.
void frmZUVListe::refindSearchColumn(const QString& title)
{
    const auto& columns = engine_->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].title == title) {
            setSearchColumn(i);
            return;
        }
    setSearchColumn(0);
}

// Adding, removing and dropping share the refresh at the end. Starting a move returns at once, and
// the drop comes back later as code 3 through the page's columnDropped signal.
void frmZUVListe::ModifieColonnage(int CodeModif, int IndCol, int X)
{
    const auto& columns = engine_->columns();
    // Taken before the columns change; value() gives a blank column when the index is out of
    // range.
    const QString searchTitle = columns.value(page_->searchColumn).title;
    bool changed = false;
    switch (CodeModif) {
    case 0: {
        // For code 0, X is only where the field picker opens; for code 3 it is the drop point.
        const QPoint at = mapToGlobal(QPoint(X, 0));
        const QString reference = fieldPicker ? fieldPicker(this, at) : pickTableField(db_.get(), table_, engine_->keyFields(), at);
        if (reference.isEmpty())
            return;
        changed = engine_->addField(IndCol, reference);
        break;
    }
    case 1:
        page_->beginMove(IndCol);
        return;
    case 2:
        changed = engine_->removeColumn(IndCol);
        break;
    case 3: {
        const int before = page_->columnAt(X);
        // A drop past the last column has no column under it, so the count is passed instead: with
        // 5 columns, the target is 5.
        changed = engine_->moveColumn(IndCol, before < 0 ? int(columns.size()) : before);
        break;
    }
    default:
        return;
    }
    if (!changed) {
        page_->update();
        return;
    }
    refindSearchColumn(searchTitle);
    enableButtons();
    afterMove();
}

void frmZUVListe::invertHeader(int column)
{
    page_->invertedColumn = column;
    // repaint() draws at once, so the inverted header shows before the menu opens; update() would
    // wait for the event loop. -1 inverts none.
    page_->repaint();
}

void frmZUVListe::AffPopupMenuCol(int IndCol, const QPoint& at)
{
    // Without the layout right, or on a "*" query, there is nothing to offer.
    if (layoutsLocked() || engine_->starQuery())
        return;
    // The menu object is shared, so its entries are set again before each display.
    frmPopupMenu& menus = frmPopupMenu::instance();
    const bool modifiable = engine_->view().modifiable;
    menus.Col[0]->setEnabled(modifiable);
    menus.Col[1]->setEnabled(IndCol >= 0);
    menus.Col[2]->setEnabled(modifiable && IndCol >= 0 && engine_->columnRemovable(IndCol));
    invertHeader(IndCol);
    menus.Affiche(menus.OptionsCol, at);
    invertHeader(-1);
    bool ok = false;
    const int code = menus.tag().toInt(&ok);
    // Without this test, a tag that is not a number would convert to 0 and be taken as "add
    // columns".
    if (ok)
        ModifieColonnage(code, IndCol, mapFromGlobal(at).x());
}

void frmZUVListe::AffPopupMenu(int IndCol, const QPoint& at)
{
    frmPopupMenu& menus = frmPopupMenu::instance();
    const auto& columns = engine_->columns();
    const bool onColumn = IndCol >= 0 && IndCol < columns.size();
    const bool anySelected = engine_->marksCount() > 0 || engine_->selectAll();
    // Entries that act on several records make sense only when the list allows multiple selection.
    for (int i : {3, 4, 5})
        menus.Opt[i]->setVisible(multiSelect_);
    menus.Opt[2]->setVisible(multiSelect_);
    menus.Opt[4]->setEnabled(anySelected);
    menus.Opt[5]->setEnabled(anySelected);
    menus.Opt[1]->setVisible(!simple_);
    menus.Opt[8]->setVisible(!closingOnly_);
    menus.Opt[7]->setVisible(!layoutsLocked());
    const int lastFixed = engine_->view().colFixe;
    // Columns are fixed from the left up to colFixe: with 1, columns 0 and 1 show the mark.
    menus.SousOpt[2]->setChecked(onColumn && IndCol <= lastFixed);
    menus.SousOpt[0]->setEnabled(onColumn);
    menus.SousOpt[1]->setEnabled(onColumn);
    menus.SousOpt[2]->setEnabled(onColumn);
    menus.SousOpt[5]->setVisible(gestionTotaux_);
    menus.SousOpt[5]->setCheckable(true);
    // onColumn must come first, as it keeps a click outside the columns from indexing the list.
    menus.SousOpt[5]->setEnabled(onColumn && columns[IndCol].summable);
    menus.SousOpt[5]->setChecked(onColumn && columns[IndCol].totalled);
    invertHeader(IndCol);
    menus.Affiche(menus.OptionsGen, at);
    invertHeader(-1);
    bool ok = false;
    const int code = menus.tag().toInt(&ok);
    if (!ok)
        return;
    switch (code) {
    case 1:
        OuvreVues();
        return;
    case 3:
        engine_->clearAllMarks();
        engine_->setSelectAll(true);
        break;
    case 4:
        // Only the flag is flipped; the individual marks are left as they are.
        engine_->setSelectAll(!engine_->selectAll());
        break;
    case 5:
        DeselectionGlobale(false);
        engine_->setSelectAllDefault(false);
        break;
    case 10:
        if (listPrinter)
            listPrinter(this);
        return;
    default:
        // Codes 40 to 45 become export kinds 0 to 5, so 42 asks for kind 2.
        if (code >= 40 && code <= 45) {
            if (listExporter)
                listExporter(this, code - 40);
            else
                AfficheNonDisponible(titre_);
            return;
        }
        if (code >= 20 && code <= 27)
            menuPresentation(code, IndCol);
        return;
    }
    // Reached only by the selection choices 3, 4 and 5; the others have returned.
    updateCounters();
    page_->update();
}

// Cases that break mark the view as modified and refresh it; those that return, such as a
// cancelled input, leave it unmarked. The columns are edited in place through the engine's
// reference.
void frmZUVListe::menuPresentation(int code, int column)
{
    auto& columns = engine_->columns();
    const bool onColumn = column >= 0 && column < columns.size();
    switch (code) {
    case 20:
    case 21: {
        if (!onColumn)
            return;
        frmInput input(this);
        const bool title = code == 20;
        input.Saisie(title ? QStringLiteral("Nouveau titre de la colonne") : QStringLiteral("Nouveau format de données"),
                     title ? columns[column].title : columns[column].format,
                     title ? QStringLiteral("Titre") : QStringLiteral("Format"));
        if (input.tag() != QLatin1String("true"))
            return;
        (title ? columns[column].title : columns[column].format) = input.txt->text();
        // The index is the same but its title has changed, so the search column is set again.
        if (title && column == page_->searchColumn)
            setSearchColumn(column);
        break;
    }
    case 22: {
        if (!onColumn)
            return;
        const int lastFixed = engine_->view().colFixe;
        if (frmPopupMenu::instance().SousOpt[2]->isChecked()) {
            if (column > lastFixed)
                engine_->setFixedColumn(column);
        } else if (column <= lastFixed) {
            // Releasing a column also releases the fixed ones to its right: with columns 0 to 2
            // fixed, releasing 1 leaves only 0. Releasing column 0 gives -1, none fixed.
            engine_->setFixedColumn(column - 1);
        }
        break;
    }
    case 24: {
        frmInput input(this);
        input.Saisie(QStringLiteral("Nombre de lignes par enregistrement"), QString::number(qMax(1, engine_->view().linesPerRecord)),
                     QStringLiteral("Hauteur de ligne"));
        if (input.tag() != QLatin1String("true"))
            return;
        bool ok = false;
        const int lines = input.txt->text().trimmed().toInt(&ok);
        // Text that is not a whole number gets the same message as 0 or 21.
        if (!ok || lines < 1 || lines > 20) {
            AfficheMessage(QStringLiteral("!#La valeur saisie doit être comprise entre 1 et 20"), QStringLiteral("Erreur"));
            return;
        }
        engine_->setLinesPerRecord(lines);
        // Comes after the new record height, on which the number of records that fit depends.
        engine_->setPageLines(page_->linesFitting());
        break;
    }
    case 25:
        if (!onColumn || !columns[column].summable)
            return;
        columns[column].totalled = !columns[column].totalled;
        // Totals are computed again only while their line is shown; if that fails, the line is
        // hidden.
        if (page_->showTotals && !engine_->computeTotals())
            showTotals(false);
        break;
    case 23:
        editColourRules();
        break;
    case 27:
        ChangePolice(true);
        // ChangePolice marks the view itself, and only when a font was chosen, so the shared
        // ending is skipped.
        return;
    default:
        return;
    }
    engine_->setViewModified();
    afterMove();
}

// The dialog gets its context and the current rules before exec(), which blocks, and its values
// then replace the engine's. The caller marks the view as modified.
void frmZUVListe::editColourRules()
{
    frmCouleurs dialog(this);
    dialog.setDb(db_);
    dialog.setNomTable(table_);
    dialog.setSQL(engine_->queryText());
    dialog.setColumns(engine_->columns());
    dialog.SetValeurs(engine_->colourRules());
    dialog.exec();
    engine_->setColourRules(dialog.GetValeurs());
}

bool frmZUVListe::EnregPropListe()
{
    // Answers false while there is no engine, without calling it.
    return engine_ && engine_->saveView();
}

QString frmZUVListe::GetDernExpMove(int x, QString* ValeurTable, QString* ValeurChamps, QString* TitreColonne,
                                    QVariant* ChampID, QString* NomChampsID, bool* LigneIdentifiee) const
{
    const int column = page_->columnAt(x);
    const auto& columns = engine_->columns();
    const bool found = column >= 0 && column < columns.size();
    // Stands in when no column is at x, so the texts come out empty without a test for each. It
    // must live as long as the reference below.
    const ListColumn none;
    const ListColumn& c = found ? columns[column] : none;
    if (ValeurTable)
        *ValeurTable = c.sourceTable;
    if (ValeurChamps)
        *ValeurChamps = c.sourceField;
    if (TitreColonne)
        *TitreColonne = c.title;
    if (ChampID)
        *ChampID = found ? engine_->getId() : QVariant();
    if (NomChampsID)
        *NomChampsID = found ? engine_->keyFields().join(QLatin1Char(',')) : QString();
    if (LigneIdentifiee)
        *LigneIdentifiee = found && engine_->hasCurrent();
    return found ? c.identity() : QString();
}

} // namespace lists
