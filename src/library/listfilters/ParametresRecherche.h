#pragma once

#include "platform/ctl/Forward.h"

// The default, the search list and the check of a query parameter known by
// its definition number (1 to 49): action -1 sets the default, 1 opens the
// search, any other value checks the field. False only when a check fails.
bool ParametresRecherche(int numero, ctl::StdSais* champ, int action);
