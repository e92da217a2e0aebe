#pragma once

#include <QString>

namespace grid {
class Colonne;
}

namespace taxes {

// The six columns of the payment-terms grid, by identifier: "%", "T", "ME",
// "NJ", "JOUR" and "MP".
inline constexpr const char* kColPour = "%";
inline constexpr const char* kColType = "T";
inline constexpr const char* kColMois = "ME";
inline constexpr const char* kColJours = "NJ";
inline constexpr const char* kColJour = "JOUR";
inline constexpr const char* kColMode = "MP";

// The grid's layout when none was saved: the six columns at their widths.
QString defaultTermsLayout();

// Fills the column for one of the six identifiers (any case); false for any
// other.
bool describeTermsColumn(grid::Colonne& c, const QString& identifiant);

} // namespace taxes
