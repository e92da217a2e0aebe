#pragma once

#include <QString>

namespace body {

class LineStore;

// The columns the body's search looks in.
inline constexpr int kSearchReference = 1;
inline constexpr int kSearchDesignation = 3;

// The walks over the lines of the body: a text searched in the references
// or the designations, and the designations handed to the spelling check.
// Both look at the lines after a given one, to the end of the document.

// Whether the line's reference (column 1) or designation piece (else),
// trimmed, holds `texte`, letter case aside.
bool lineHolds(const LineStore& store, int n, int colonne, const QString& texte);

// The first line after `apres`, up to `jusqua` included, that holds the
// text; 0 when none.
int findLine(const LineStore& store, int apres, int jusqua, int colonne, const QString& texte);

// The first line after `apres`, up to `jusqua` included, with a designation
// piece to check; 0 when none.
int nextDesignation(const LineStore& store, int apres, int jusqua);

} // namespace body
