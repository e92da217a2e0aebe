#pragma once

#include <QString>
#include <QVariant>

namespace grid {

class Colonne;

// The display format of a column: its `FormatAff`, else one derived from
// its entry type (numbers with the decimals of the entry format, short
// dates, choice lists); empty for none.
QString displayFormat(const Colonne& c);

// The text a cell shows: an amount column's value converted by the rate
// (`cours` 0 or 1 converts nothing; `inverse` divides), then formatted.
QString cellText(const Colonne& c, const QVariant& valeur, double cours, bool inverse);

} // namespace grid
