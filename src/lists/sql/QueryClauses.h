#pragma once

#include <QString>
#include <QStringList>

// Conditions added to a list's query: the owner's restriction, the user's
// filter, the totals query.
namespace lists {

// The owner's main condition and its extra clause: "(M) AND (C)", or the one
// that is not empty.
QString CombineClauses(const QString& principale, const QString& clause);

// The clause added to the query's own WHERE as "(W) AND (clause)", or as a
// new WHERE before GROUP BY, else before ORDER BY, else at the end. An empty
// clause leaves the query as it is.
QString insertClause(const QString& requete, const QString& clause);

// "SELECT DISTINCTROW ..." in place of "SELECT ...".
QString insertDistinctRow(const QString& requete);

// The ORDER BY items of a query whose memo fields (named in `champsMemo`,
// "Table.Field" in upper case) sort on their first 50 characters.
QString sortOnMemos(const QString& requete, const QStringList& champsMemo);

// The first sort item: its text without a leading "LEFT(" and a trailing
// "DESC", and the direction of the whole sort.
struct SortItem {
    QString item;
    bool ascending = true;
};
SortItem firstSortItem(const QString& orderBy);

// The query of the totals: one SUM per summable expression.
QString totalsQuery(const QStringList& expressions, const QString& from, const QString& where);

// Splits a list at its top-level commas.
QStringList splitList(const QString& liste);

} // namespace lists
