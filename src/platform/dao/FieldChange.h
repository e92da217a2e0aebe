#pragma once

#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"

namespace dao {

// Whether the field of a recordset was set since Edit or AddNew (the
// engine's DataUpdated).
bool DataUpdated(const Field& field);
// The same for the field at `column` of `rs`, without making the field.
bool DataUpdated(const Recordset& rs, int column);

} // namespace dao
