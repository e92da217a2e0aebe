#pragma once

#include "platform/ctl/Forward.h"

namespace grid {

// Whether a grid's cell may be left: an entry its format refuses is shown
// ("Erreur saisie") and keeps the cell.
bool cellEntryAccepted(ctl::StdSais* cell);

} // namespace grid
