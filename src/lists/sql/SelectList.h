#pragma once

#include <QString>

// Surgery on the SELECT list of a list's query when the user adds, moves or
// removes a column. Items are cut at top-level commas only, so a function
// with several arguments or a quoted text holding a comma stays whole.
namespace lists {

// The item inserted after item `after` (from 0); at the end when `after` is
// out of range.
QString insertSelectItem(const QString& liste, int after, const QString& item);
// Item `from` moved before item `before`; at the end when `before` is out of
// range. The list is unchanged when `from` is out of range.
QString moveSelectItem(const QString& liste, int from, int before);
// Item `index` taken out with one neighbouring comma.
QString removeSelectItem(const QString& liste, int index);

// The query with its SELECT list replaced; DISTINCT, DISTINCTROW or TOP n in
// front of the list and everything from FROM on are kept as written.
QString replaceSelectList(const QString& requete, const QString& liste);
// Everything from ORDER BY to the end replaced by the new sort (appended
// when the query has none); an empty sort drops it.
QString replaceOrderBy(const QString& requete, const QString& orderBy);

} // namespace lists
