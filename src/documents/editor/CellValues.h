#pragma once

#include "documents/engine/LigneDocument.h"

#include <QVariant>

#include <array>

namespace body {

inline constexpr int kCellCount = 31;

struct CellContext {
    bool calculEuro = false;           // the document computes in euros
    bool dossierEuro = false;          // the document is kept in euros (its margin too)
    double tauxEuro = 6.55957;         // francs for one euro
    int decimalesTotal = 2;
    bool avancementComposantes = false; // progress shown on work components
};

struct LineAmounts {
    double francs = 0;
    double euros = 0;
};

// The line's amount in both currencies, one derived from the other.
LineAmounts lineAmounts(const LigneDocument& ligne, const CellContext& contexte);
// (net price − cost price) ÷ net price × 100, 2 decimals; 0 without a price.
double lineMargin(const LigneDocument& ligne, const CellContext& contexte);
// Whether the progress cell shows anything on this line.
bool progressShown(const LigneDocument& ligne, const CellContext& contexte);

// What the grid shows for a line, by column number 1 to 31 (index 0 unused).
using CellValues = std::array<QVariant, kCellCount + 1>;
CellValues ValeursCellules(const LigneDocument& ligne, const CellContext& contexte);

} // namespace body
