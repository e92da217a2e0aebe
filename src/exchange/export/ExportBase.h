#pragma once

#include "exchange/export/ExportFieldColumns.h"
#include "platform/dao/Forward.h"

#include <functional>

// The table of another database that an export fills: checked when it
// exists, made from the source's fields when it does not.
// The message ("!#...") of an existing table that does not take the
// columns (another number of fields, or other names), empty when it does.
QString checkTargetTable(dao::Database& cible, const QString& table, const QList<ExportFieldColumn>& colonnes);
// Makes `table` in `cible` with one field per column, of the source
// field's name, type and size.
void createTargetTable(dao::Database& source, const QString& tableSource, dao::Database& cible, const QString& table,
                    const QList<ExportFieldColumn>& colonnes);

struct CompteExportBase {
    qint64 ecrits = 0;
    qint64 ignores = 0;  // rows the target refused
};
// Adds the rows of `sql` to the target table, column i into its field i; a
// row the target refuses is skipped and counted. `progres` hears the rows
// read so far.
CompteExportBase exportToDatabase(dao::Database& source, const QString& sql, dao::Database& cible, const QString& table,
                             const std::function<void(qint64)>& progres = {});
