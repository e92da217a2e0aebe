#pragma once

#include "documents/editor/RecalculeBloc.h"

namespace body {

class LineStore;

// Gives every section heading its number in its reference: "1", "2", ...
// for sections, the section's number, "." and the rank for sub-sections.
void RenumeroteTranches(LineStore& store);

// Inserts a section (niveau 1) or sub-section (2) heading before line
// `ligne`; the lines of the old section that follow move into it and the
// figures are recomputed. Refused, with its message, inside a text or a
// work and past the section limit. Returns the heading's line, 0 when
// refused.
int InsereTranche(LineStore& store, int ligne, int niveau, const RecalculSettings& s);

// Inserts a subtotal before line `ligne`, closing the lines above it up to
// the previous subtotal or section heading. Same refusals. Returns its
// line, 0 when refused.
int InsereSousTotal(LineStore& store, int ligne, const RecalculSettings& s);

// The section headings and subtotals recomputed from their lines.
void MajTranchesEtSousTotaux(LineStore& store, const RecalculSettings& s);

} // namespace body
