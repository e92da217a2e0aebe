#pragma once

#include "lists/exporting/ExportColumns.h"
#include "platform/dao/Forward.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

class QIODevice;

namespace excel {
class Workbook;
} // namespace excel

// The writers of a list export: each reads the record set from its first
// record to its end and leaves it there, or reads the list's query forward
// once. Errors are thrown.
namespace lists {

// The list's query, for the writers that only read values: read forward,
// it gives the rows of the list's record set in the same order without
// keeping them.
struct ExportQuery {
    dao::Database& db;
    QString sql;
};

// One line of a text kind (clipboard, fixed width, delimited) from the
// record's values, ended by CR LF.
QString exportLine(int kind, const QVector<QVariant>& values, const QList<ExportColumn>& columns);

// The clipboard takes no more than this; the line that passes it is the last.
inline constexpr int kClipboardLimit = 60000;

// The clipboard's text; false when it passed the limit and the lines
// stopped there.
bool clipboardText(dao::Recordset& rs, const QList<ExportColumn>& columns, QString& text);
// Fixed width or delimited, in Windows-1252.
void writeTextFile(const ExportQuery& rows, const QList<ExportColumn>& columns, int kind, QIODevice& out);
// Makes `table` in `target` with one field per column (name, type and size
// of the record set's field) and copies the raw values, committing every
// 51 rows.
void writeTable(dao::Recordset& rs, const QList<ExportColumn>& columns, dao::Database& target, const QString& table);
// The titles in row 1, the lines from row 3; numeric fields as numbers.
void writeSheet(const ExportQuery& rows, const QList<ExportColumn>& columns, excel::Workbook& book);

} // namespace lists
