#pragma once

#include "documents/engine/LigneDocument.h"

class frmDFCorps;

namespace body {

// Whether the body takes an entry in column `colonne` on line `ligne`: its
// tab stop where the column is on screen, the column's own rule elsewhere.
bool bodyTakesEntry(frmDFCorps* corps, int colonne, const LigneDocument& ligne);

} // namespace body
