// The list window's searches and filter: the quick search on its column,
// the search dialog, and the filter dialog with its icons.
#include "lists/window/frmZUVListe.h"

#include "core/forms/Tooltips.h"
#include "lists/sql/FieldPriority.h"
#include "lists/sql/FilterSql.h"
#include "lists/sql/QueryClauses.h"
#include "lists/sql/QueryText.h"
#include "lists/sql/QuickSearch.h"
#include "lists/window/FieldPick.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmChercher.h"
#include "lists/window/frmListeFiltre.h"
#include "platform/icons/IconTheme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace lists {

// An index outside the columns is ignored. The typed text is cleared only when the column changes,
// so a value typed for one column is not then sought in another.
void frmZUVListe::setSearchColumn(int colonne)
{
    const auto& columns = engine_->columns();
    if (colonne < 0 || colonne >= columns.size())
        return;
    if (colonne != page_->searchColumn)
        txtRecherche_->clear();
    page_->searchColumn = colonne;
    btnRech0_->setText(columns[colonne].title + QLatin1Char(' '));
    page_->update();
}

// Offers the columns that come from a table field and pass the kSearchPriority test; computed
// columns without a source table are left out.
void frmZUVListe::chooseSearchColumn()
{
    const auto& columns = engine_->columns();
    FieldPickRequest request;
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns[i];
        if (c.sourceTable.isEmpty() || !LitProprieteChamp(db_.get(), c.sourceTable, c.sourceField, kSearchPriority))
            continue;
        request.labels << c.title;
        // The reference carries the real column index, since skipped columns shift the labels. If
        // columns 0 and 2 are offered, picking the second gives chosen = 1 and references[1] =
        // "2".
        request.references << QString::number(i);
    }
    const int chosen = pickField(request, btnRech0_);
    if (chosen >= 0 && chosen < request.references.size())
        setSearchColumn(request.references[chosen].toInt());
    txtRecherche_->setFocus();
}

// Takes the first sort item without its direction: "Nom DESC, Code" gives "Nom", which is then
// qualified with the list's table. An item that already has a dot is returned as it stands, and an
// empty ORDER BY gives an empty string.
QString frmZUVListe::GetChampFromOrderBy() const
{
    QString item = splitList(engine_->parts().orderBy).value(0).trimmed();
    if (item.toUpper().endsWith(QLatin1String(" DESC")))
        item.chop(5);
    item = item.trimmed();
    if (!item.isEmpty() && !item.contains(QLatin1Char('.')))
        item = EncadreNomChamp(table_, withoutBrackets(item));
    return item;
}

// Two ways in: with txtRech, the field is the quick search column and the value its text; without
// it, the field is the first sort column and the value the key typed, if there was one.
void frmZUVListe::OuvreRecherche(QChar KeyAscii, const QString* txtRech)
{
    // The dialog comes from instance() rather than being made here, so its database, table, query,
    // field and value are set again at each opening.
    frmChercher* dialog = frmChercher::instance();
    dialog->setDb(db_);
    dialog->setNomTable(table_);
    dialog->setSQL(engine_->queryText());
    QString champ;
    QString valeur;
    if (txtRech) {
        const auto& columns = engine_->columns();
        if (page_->searchColumn >= 0 && page_->searchColumn < columns.size()) {
            const ListColumn& c = columns[page_->searchColumn];
            if (!c.sourceTable.isEmpty())
                champ = EncadreNomChamp(c.sourceTable, c.sourceField);
        }
        valeur = *txtRech;
    } else {
        champ = GetChampFromOrderBy();
        if (!KeyAscii.isNull())
            valeur = KeyAscii;
    }
    dialog->proposeField(champ, champ.isEmpty() ? QString() : labelOrName(db_.get(), table_, champ));
    // Direct mode needs a field; it is off when the column has no source table or the list has no
    // sort.
    dialog->setModeDirect(!champ.isEmpty());
    dialog->proposeValue(valeur);
    dialog->setListe(this);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->valeur()->setFocus();
}

ListEngine::Found frmZUVListe::Chercher(const QString& condition, ListEngine::FindFrom from, const QString& valeur)
{
    const ListEngine::Found found = engine_->find(condition, from, valeur);
    afterMove();
    return found;
}

// Applies the filter rows, or removes the filter when none of them names a field, which is how the
// clear icon calls it with an empty list.
void frmZUVListe::TraiteFiltre(const QList<FilterCriterion>& lignes)
{
    bool active = false;
    for (const FilterCriterion& l : lignes)
        active = active || !l.champ.trimmed().isEmpty();
    QString from = engine_->parts().from;
    // Kept for comparison, because ConstruitFiltreSql may add joins to `from`.
    const QString listFrom = from;
    SqlFilter filtre = active ? ConstruitFiltreSql(db_.get(), lignes, from, table_) : SqlFilter();
    // Tested before anything is changed, so a filter that cannot be built leaves the current one
    // in force.
    if (!filtre.valid)
        return;
    // A criterion on a related table needs its join, which the list's own
    // query lacks: the rows are then chosen by their key in a sub-query.
    if (from != listFrom && engine_->keyFields().size() == 1) {
        // With key K and condition C the result reads K IN (SELECT K FROM the joined tables WHERE
        // C), so the list's own FROM stays unchanged. The condition must bring its own leading
        // space, as " WHERE" ends without one.
        const QString key = EncadreNomChamp(table_, engine_->keyFields().first());
        filtre.condition = QLatin1Char(' ') + key + QStringLiteral(" IN (SELECT ") + key + QStringLiteral(" FROM ") + from
            + QStringLiteral(" WHERE") + filtre.condition + QLatin1Char(')');
    }
    // Set before TitreListe and updateIcons, which both read filterActive_.
    filterActive_ = active;
    filterRows_ = active ? lignes : QList<FilterCriterion>();
    TitreListe(viewTitle_);
    updateIcons();
    // The same condition needs no new reading; the caption and icons are already up to date by
    // then.
    if (filtre.condition.trimmed() == engine_->filter())
        return;
    // The filter goes to the engine first, then the effective clause is asked for and used for the
    // rebuild.
    engine_->setFilter(filtre.condition);
    const QString clause = engine_->effectiveClause();
    engine_->regenerate(&clause);
    afterMove();
    notifyOwner(NoticeCurrentChanged);
}

QWidget* frmZUVListe::buildIcons()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanIcones"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QStringList pictures[2] = {{QStringLiteral("view-filter")}, {QStringLiteral("edit-clear")}};
    const QString letters[2] = {QStringLiteral("F"), QStringLiteral("X")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QStringLiteral("BtnIco%1").arg(i));
        // Without focus, a click on an icon leaves the keyboard where it was, in the list or the
        // search box.
        b->setFocusPolicy(Qt::NoFocus);
        // When the theme lacks the picture, the button shows its letter instead of staying blank.
        const QPixmap picture = icons::picture(pictures[i], 16);
        if (picture.isNull())
            b->setText(letters[i]);
        else
            b->setIcon(picture);
        forms::showTooltipOnHover(b);
        row->addWidget(b);
        icons_[i] = b;
    }
    connect(icons_[0], &QToolButton::clicked, this, [this] { guard("filter", [this] { OuvreFiltre(); }); });
    connect(icons_[1], &QToolButton::clicked, this, [this] { guard("filter", [this] { TraiteFiltre({}); }); });
    // Needs both entries of icons_ filled, so it comes after the loop.
    updateIcons();
    return panel;
}

void frmZUVListe::updateIcons()
{
    icons_[0]->setProperty("Tag", filterActive_ ? QStringLiteral("Modifier le filtre actuel de la liste")
                                                : QStringLiteral("Appliquer un filtre à la liste"));
    // A click releases the button, so the pressed look has to be set again; TraiteFiltre calls
    // this before its test for an unchanged condition.
    icons_[0]->setDown(filterActive_);
    icons_[1]->setProperty("Tag", QStringLiteral("Supprimer le filtre courant de la liste"));
    icons_[1]->setVisible(filterActive_);
}

void frmZUVListe::OuvreFiltre()
{
    frmListeFiltre dialog(this);
    dialog.setDb(db_);
    dialog.setNomTable(table_);
    dialog.SetValeurs(filterRows_);
    dialog.exec();
    // The dialog's result code is not read: the rows start as the current ones, and if GetValeurs
    // leaves them alone TraiteFiltre finds the same condition and does not regenerate.
    QList<FilterCriterion> lignes = filterRows_;
    dialog.GetValeurs(lignes);
    TraiteFiltre(lignes);
}

void frmZUVListe::quickSearch(bool next)
{
    const auto& columns = engine_->columns();
    const int col = page_->searchColumn;
    if (col < 0 || col >= columns.size())
        return;
    const ListColumn& c = columns[col];
    const QString text = txtRecherche_->text();
    SearchColumn sc{c.sourceTable, c.sourceField, c.name, c.type, c.size};
    // A "next" search passes an empty condition and relies on the engine to go on from the
    // previous one. A hit moves the focus to the rows; otherwise it goes to the text box, ready
    // for a correction.
    const auto found = engine_->search(next ? QString() : quickSearchCondition(sc, text), next, false, text);
    if (found == ListEngine::Found::Yes)
        page_->setFocus();
    else
        txtRecherche_->setFocus();
    afterMove();
}

// Finds the column by name, ignoring case; if two share the name, the last one wins. With
// FlagSurChampsOrderBy a valid current search column takes precedence over the name. With no
// column found, nothing happens.
void frmZUVListe::ChercherPremier(const QString& NomChamps, const QString& ValeurRecherche, bool FlagSurChampsOrderBy)
{
    const auto& columns = engine_->columns();
    int col = -1;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(NomChamps, Qt::CaseInsensitive) == 0)
            col = i;
    if (FlagSurChampsOrderBy && page_->searchColumn >= 0 && page_->searchColumn < columns.size())
        col = page_->searchColumn;
    if (col < 0)
        return;
    // Must precede setText: changing the column clears the search box and would erase the value.
    setSearchColumn(col);
    txtRecherche_->setText(ValeurRecherche);
    const ListColumn& c = columns[col];
    engine_->search(quickSearchCondition({c.sourceTable, c.sourceField, c.name, c.type, c.size}, ValeurRecherche), false, true,
                    ValeurRecherche);
    afterMove();
}

} // namespace lists
