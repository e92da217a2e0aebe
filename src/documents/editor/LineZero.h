#pragma once

#include "documents/engine/LigneDocument.h"

#include <span>

namespace body {

// The line stored first (NumLig 0): the out-of-section section, carrying the
// survey of the whole document and, as its own figures, the sums of the
// lines before the first section. The engine then counts those lines through
// it, so the stored totals are the ones the footer shows.
LigneDocument lineZero(std::span<const LigneDocument> lignes, const QString& formule, const QString& resultat,
                       int decimalesTotal);

} // namespace body
