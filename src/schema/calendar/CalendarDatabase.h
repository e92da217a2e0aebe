#pragma once

#include "schema/Database.h"

namespace schema {

// The calendar database: holidays, forced and rest days, alarms.
DatabaseDecl calendarDatabase();

} // namespace schema
