#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lists {

// A line of the field picker: a field (three blanks and its caption, with
// the reference it stands for) or a heading that cannot be chosen.
struct FieldLine {
    QString text;
    QString reference;
    bool heading = false;
};

// The fields of a table, then of its related tables (found through the
// relations when `tablesSupl` is empty, else those tables without linking).
// A related table's field that links it to the main table stands for the
// main table's field, unless that one is a key field: it is then left out.
// `priorityBit` -1: no filter. `caption` receives the main table's.
QList<FieldLine> tableFieldLines(dao::Database* db, const QString& table, const QStringList& tablesSupl,
                                 const QStringList& champsId, int priorityBit, QString* caption = nullptr);

// A column of a list as the picker sees it: its source, or none for an
// expression.
struct ColumnSource {
    QString table;
    QString field;
    QString name;
};

// The list's columns: computed ones (as the query says) stand for their
// name, and are left out for a search or with a priority filter.
QList<FieldLine> columnFieldLines(dao::Database* db, const QString& mainTable, const QString& sql,
                                  const QList<ColumnSource>& columns, int priorityBit, bool search);

} // namespace lists
