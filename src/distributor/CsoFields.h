#pragma once

#include "platform/dao/Forward.h"

namespace distributor {

// The distributor's fields of `DefSte` and `ElementArt` and the news table
// `InfoGeneralCSO`, each added only when missing, with its display
// properties. Throws the database error when the file refuses.
void addCsoFields(dao::Database& company);

// Whether the news table holds a row; false when it cannot be read.
bool csoNewsAvailable(dao::Database& company);

} // namespace distributor
