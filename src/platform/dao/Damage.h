#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Files the engine found damaged. Once a read meets damage (3343), nothing
// more is written to that file in this run: every write raises 3343 too, so
// no work is saved into a file that may lose it.
namespace dao {

bool IsDamaged(const QString& file);
// After a successful repair.
void ClearDamaged(const QString& file);
// Called once for each file newly found damaged, on the thread that met it:
// the layer above records that the file needs reorganising.
void SetDamageListener(std::function<void(const QString& file)> listener);

// The check made when a file is opened: the file's own page and schema
// records, then the tables named (each with its indexes). Raises 3343 and
// marks the file when it finds damage. Its cost grows with the tables
// named, not with the file.
void CheckTables(class Database& db, const QStringList& tables);

// The whole file checked, every page of every table and index (SQLite's
// quick check, without comparing indexes with their rows), as an opening
// does before anything is written to the file. Raises 3343 and marks the
// file when it finds damage. Its cost grows with the file.
void CheckWholeFile(class Database& db);

namespace detail {
void markDamaged(const QString& file);
// 3343 on `file` found damaged by a check: its first finding and statement
// are what SQLite said.
[[noreturn]] void raiseDamaged(const QString& file, const QString& finding, const QString& statement);
} // namespace detail

} // namespace dao
