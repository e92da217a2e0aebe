// The list's layout as the user reshapes it: sort, column set and order,
// lines per record, and the write back to its view.
#include "lists/engine/ListEngine.h"

#include "core/messages/AfficheMessage.h"
#include "lists/sql/QueryClauses.h"
#include "lists/sql/QueryText.h"
#include "lists/sql/SelectList.h"
#include "platform/dao/Types.h"

namespace lists {

namespace {

// The expression of a computed item, without its alias.
QString withoutAlias(const QString& item)
{
    // The position counts from 1: for "[Prix]*2 AS Total" it is 9, and the 8 characters before it
    // are kept.
    const int as = DecoupeMot(item, QStringLiteral(" AS "), 0, true);
    return (as > 0 ? item.left(as - 1) : item).trimmed();
}

} // namespace

bool ListEngine::starQuery() const
{
    if (forcedSql_)
        return true;
    for (const QString& item : splitList(parts_.select)) {
        const QString t = item.trimmed();
        if (t == QLatin1String("*") || t.endsWith(QLatin1String(".*")))
            return true;
    }
    return false;
}

bool ListEngine::sortOn(int column, bool descending)
{
    if (column < 0 || column >= columns_.size())
        return false;
    // This refers into the column list, which opening a query sets up again: do not read it after
    // setSql.
    const ListColumn& c = columns_[column];
    if (c.type == dao::dbLongBinary) {
        AfficheMessage(QStringLiteral("i#Pas de tri possible sur ce champ."), QStringLiteral("Tri"));
        return false;
    }
    // Relies on the select items standing in the order of the columns; value() gives an empty text
    // when there is no such item.
    const QString item = splitList(parts_.select).value(column);
    // An aliased item counts as computed even when it comes from a table, and is sorted on its
    // expression without the alias.
    const bool computed = c.sourceTable.isEmpty() || DecoupeMot(item, QStringLiteral(" AS "), 0, true) > 0;
    QString sort;
    if (computed)
        sort = c.expression.isEmpty() ? withoutAlias(item) : withoutAlias(c.expression);
    else
        sort = EncadreNomChamp(c.sourceTable, c.sourceField);
    // Memos are sorted on their first 50 characters, so two that differ only later rank as equal.
    // DESC is added after this, or it would end up inside the Left$ call.
    if (!computed && c.type == dao::dbMemo)
        sort = QStringLiteral("Left$(") + sort + QStringLiteral(", 50)");
    if (descending)
        sort += QStringLiteral(" DESC");
    // The new sort takes the place of the earlier one; sorts do not add up.
    const QString sql = replaceOrderBy(normaliseQuery(baseSql_), sort);
    const QString previous = baseSql_;
    // Read by openQuery, which then leaves layoutBase_ alone. It must fall right after the call,
    // or later openings would not update that text either.
    computedSort_ = computed;
    const bool ok = setSql(sql);
    computedSort_ = false;
    // openQuery had already taken the new text, while the recordset shown is still the previous
    // one.
    if (!ok)
        baseSql_ = previous;
    if (ok) {
        sortedColumn_ = column;
        ascending_ = !descending;
        // The new query starts with an empty page: read its first lines
        // now, or the list shows nothing until the next move.
        refreshPage();
        notifyPosition();
    }
    return ok;
}

// A column from another table, or a computed one, can go even if it bears a key field's name: the
// key is protected only in the list's own table.
bool ListEngine::columnRemovable(int column) const
{
    if (column < 0 || column >= columns_.size() || columns_.size() < 2)
        return false;
    const ListColumn& c = columns_[column];
    if (c.sourceTable.compare(table_, Qt::CaseInsensitive) != 0)
        return true;
    for (const QString& key : keyFields_)
        if (key.compare(c.sourceField, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

bool ListEngine::runLayoutQuery(const QString& select)
{
    // Starts from layoutBase_, so a sort on a computed column is lost when the columns change. The
    // caller must have built the select list from that same text.
    const QString sql = replaceSelectList(normaliseQuery(layoutBase_), select);
    const QString previousBase = baseSql_;
    const QString previousLayout = layoutBase_;
    if (!setSql(sql)) {
        // The previous recordset stays, and with it the query it came from.
        baseSql_ = previousBase;
        layoutBase_ = previousLayout;
        return false;
    }
    // Set only once the query has opened, so a refused change leaves nothing to save.
    viewModified_ = true;
    sqlModified_ = true;
    return true;
}

bool ListEngine::addField(int afterColumn, const QString& reference)
{
    const int dot = referenceDotIndex(reference);
    // A reference without a table is taken as a field of the list's own table.
    const QString table = dot < 0 ? table_ : withoutBrackets(reference.left(dot));
    const QString field = withoutBrackets(dot < 0 ? reference : reference.mid(dot + 1));
    for (ListColumn& c : columns_) {
        if (c.sourceTable.compare(table, Qt::CaseInsensitive) != 0 || c.sourceField.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        // A width of 0 or 1 means a collapsed column. Widening it is enough: no query is run and
        // only the view, not its SQL, is marked modified.
        if (c.width > 1)
            return false;
        c.width = defaultWidth(c);
        viewModified_ = true;
        return true;
    }
    const QueryParts base = DecoupeRequete(normaliseQuery(layoutBase_));
    return runLayoutQuery(insertSelectItem(base.select, afterColumn, EncadreNomChamp(table, field)));
}

bool ListEngine::moveColumn(int column, int beforeColumn)
{
    const int end = int(columns_.size());
    // An index out of range means after the last column.
    if (beforeColumn < 0 || beforeColumn > end)
        beforeColumn = end;
    // Putting a column before itself or before its right neighbour changes nothing: with 4
    // columns, moving 1 before 2, or 3 to the end, is refused.
    if (column < 0 || column >= end || column == beforeColumn || column + 1 == beforeColumn)
        return false;
    const QueryParts base = DecoupeRequete(normaliseQuery(layoutBase_));
    return runLayoutQuery(moveSelectItem(base.select, column, beforeColumn));
}

bool ListEngine::removeColumn(int column)
{
    if (!columnRemovable(column))
        return false;
    const QString previous = layoutBase_;
    QString base = normaliseQuery(layoutBase_);
    // The sort goes with its column, so the query no longer orders by a field the list has
    // dropped.
    if (sortedColumn_ == column)
        base = replaceOrderBy(base, QString());
    // Set beforehand because runLayoutQuery starts from it. On failure that method restores only
    // this text, already without its sort, so the full one is put back below.
    layoutBase_ = base;
    if (runLayoutQuery(removeSelectItem(DecoupeRequete(base).select, column)))
        return true;
    layoutBase_ = previous;
    return false;
}

void ListEngine::setLinesPerRecord(int lines)
{
    view_.linesPerRecord = lines;
    viewModified_ = true;
}

void ListEngine::setFixedColumn(int lastFixed)
{
    view_.colFixe = lastFixed;
    viewModified_ = true;
}

void ListEngine::setColourRules(const QList<ColourRule>& rules)
{
    colourRules_ = PrepareConditions(rules, columns_);
    // The text form kept in the view is made from the prepared rules and reaches the view row with
    // the next saveView.
    view_.couleurs = colourItems(colourRules_);
    viewModified_ = true;
}

bool ListEngine::saveView()
{
    if (!viewModified() && !sqlModified_)
        return false;
    if (layoutsLocked() || !view_.found)
        return false;
    // Filled in a copy, so that a failed write leaves both the view in memory and the modified
    // flags as they were, and a later call can try again.
    SavedView v = view_;
    v.sql = layoutBase_;
    v.largeurs.clear();
    v.titres.clear();
    v.formats.clear();
    v.totalledFlags.clear();
    // The four lists run in step with the columns, one entry each, in the same order.
    for (const ListColumn& c : columns_) {
        v.largeurs << QString::number(c.width);
        v.titres << c.title;
        v.formats << c.format;
        v.totalledFlags << (c.totalled ? QStringLiteral("-1") : QStringLiteral("0"));
    }
    if (!writeView(db_.get(), v, sqlModified_))
        return false;
    // Without a change to the query, the view in memory keeps its own SQL, though the copy carries
    // layoutBase_.
    if (sqlModified_)
        view_.sql = v.sql;
    view_.largeurs = v.largeurs;
    view_.titres = v.titres;
    view_.formats = v.formats;
    view_.totalledFlags = v.totalledFlags;
    viewModified_ = false;
    viewChanged_ = false;
    sqlModified_ = false;
    return true;
}

} // namespace lists
