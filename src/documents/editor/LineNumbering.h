#pragma once

#include "documents/engine/LigneDocument.h"

namespace body {

class LineStore;

// Whether the line takes a number: a printed section heading, work, or
// article or free line outside works that has figures.
bool takesNumber(const LigneDocument& ligne);
// The depth of a line's number: a heading's section level, one more for
// the others.
int numberLevel(const LigneDocument& ligne);

// Numbers the numbered lines from line `from` on, each from the previous
// numbered line at its level or above. `niveau` is the level of the line
// that changed; the walk stops at the first number that was already right
// once nothing deeper than it has changed. Returns the last line whose
// number changed (less than `from` when none).
int RenumeroteLignes(LineStore& store, int from, int niveau);

} // namespace body
