#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

// The file that carries estimates from one installation to another: the
// tables of the company database an estimate needs, with their definitions.
namespace transfer {

inline const QString kDatabaseFileName = QStringLiteral("VelmaDev.MDB");
inline const QString kListFileName = QStringLiteral("ListeDev.DAT");

// The nine tables, DefSte first.
const QStringList& transferTables();

// Makes a transfer database from the company's own definitions (fields,
// indexes and the field properties the forms read) and its settings row,
// compacted into a new temporary file of `dossierTemp`; gives its native
// path. The intermediate file is deleted. Errors are thrown.
QString createTransferDatabase(dao::Database& societe, const QString& dossierTemp);

// Empties the tables of a transfer database for another export; the
// settings row stays, as the receiving side reads its currency there.
void emptyTransferDatabase(dao::Database& base);

// The database keeps its amounts in euros (its `DefSte` row); false when it
// has none.
bool keepsEuros(dao::Database& base);

} // namespace transfer
