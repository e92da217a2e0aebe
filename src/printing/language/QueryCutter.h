#pragma once

#include <QString>

#include <functional>

// The list layer's cutting of a query into its clauses, lent to the
// language for the calling form's extra criteria ("..." lists). A "GROUP
// BY" that follows the tables stays in `from`.
namespace printing::language {

struct QueryCut {
    QString select;
    QString from;
    QString where;
    QString orderBy;
};

using QueryCutter = std::function<QueryCut(const QString& sql)>;
void setQueryCutter(QueryCutter cutter);
const QueryCutter& queryCutter();

} // namespace printing::language
