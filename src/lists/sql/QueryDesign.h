#pragma once

#include "lists/sql/QueryText.h"
#include "platform/dao/Forward.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The query of a view as the query editor shows it: the columns, up to four
// criteria and two sort keys, or the text itself when the query says more
// than those can.
namespace lists {

struct DesignColumn {
    QString reference;    // the SELECT item, "Table.Field"
    QString caption;
    int loadedPlace = 0;  // 1-based place in the query as loaded; 0 when added
};

struct DesignCriterion {
    QString reference;
    QString caption;
    QString operatorText;   // "=", ..., "Entre", "Dans", "Comme"
    QString valeur;
};

struct DesignSort {
    QString reference;
    QString caption;
    bool descending = false;
};

struct QueryDesign {
    bool sqlMode = false;
    QString sqlText;
    QList<DesignColumn> columns;
    std::array<DesignCriterion, 4> criteria;
    std::array<DesignSort, 2> sorts;
};

// "Table.Field" for each key field of the main table.
QStringList keyReferences(const QString& table, const QStringList& champsId);

// The design of a query; a query the visual form cannot show comes back in
// SQL mode with its text. The key fields are added to the columns.
QueryDesign loadQueryDesign(dao::Database* db, const QString& table, const QStringList& keys, const QString& sql);

struct BuiltQuery {
    QString sql;
    bool valid = true;   // false: a criterion was refused (message shown)
};

// The query text of a design: joins for the columns, criteria and sorts of
// other tables, and the PARAMETERS line of the criteria's open values.
BuiltQuery buildQuery(dao::Database* db, const QString& table, const QueryDesign& design);

// The caption of a field in the editor's lists; its reference when the
// field has no caption of its own.
QString designCaption(dao::Database* db, const QString& table, const QString& reference);

} // namespace lists
