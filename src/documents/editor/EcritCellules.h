#pragma once

#include "documents/engine/LigneDocument.h"

namespace body {

class BodyDocument;

// The progress an invoice line keeps when the cursor leaves it: none where
// progress means nothing, 100 % where there is nothing to progress on.
void normaliseProgress(LigneDocument& ligne, bool avancementComposantes);

// Writes back the line whose cells were typed into, once the cursor has
// left it. True when a line changed (its row is to be drawn again).
bool EcritCellules(BodyDocument& doc);

} // namespace body
