#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"

#include <QList>
#include <QString>

// Tables, fields and indexes made in a company database after those of the
// reference database, with the engine's own schema calls.
namespace reorg {

// A field of `def` with the model's name, type, size, attributes, default,
// required and empty-string settings (not yet appended).
dao::Field fieldLike(const dao::TableDef& def, const dao::Field& model);
dao::Index indexLike(const dao::TableDef& def, const dao::Index& model);

// Same fields, in order, and the same primary and unique settings.
bool sameIndex(const dao::Index& a, const dao::Index& b);

// Every user property of `from` set on `to` (added, or changed when it differs).
void copyProperties(const dao::Properties& from, dao::TableDef& to);
void copyProperties(const dao::Properties& from, dao::Field& to);

// Creates `name` with the model's fields, then `extraFields` (fields of the
// company's own table kept as they are); with its indexes when asked. The
// user properties of the model and of the extra fields go with them.
void createTableLike(dao::Database& base, const dao::TableDef& model, const QString& name,
                     const QList<dao::Field>& extraFields = {}, bool withIndexes = true);

} // namespace reorg
