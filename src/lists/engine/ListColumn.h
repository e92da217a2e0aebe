#pragma once

#include <QString>

namespace lists {

// A column of the list: one field of the recordset and its layout.
struct ListColumn {
    QString name;          // field name in the recordset
    QString sourceTable;   // empty for a computed column
    QString sourceField;
    int type = 0;
    int size = 0;
    int width = 0;         // reference units; 0 hides the column
    QString title;
    QString format;
    bool rightAligned = false;
    bool summable = false;
    bool totalled = false;
    double total = 0;
    QString expression;    // a computed column's text in the SELECT list

    QString identity() const { return sourceTable.isEmpty() ? expression : sourceTable + QLatin1Char('.') + sourceField; }
};

} // namespace lists
