#pragma once

#include "platform/dao/Field.h"

namespace dao {

// Whether the field of a recordset was set since Edit or AddNew (the
// engine's DataUpdated).
bool DataUpdated(const Field& field);

} // namespace dao
