#pragma once

#include "documents/engine/LigneDocument.h"

class frmDFCorps;

namespace body {

// Whether the body takes an entry in column `colonne` on line `ligne`, as
// its cursor would.
bool bodyTakesEntry(frmDFCorps* corps, int colonne, const LigneDocument& ligne);

} // namespace body
