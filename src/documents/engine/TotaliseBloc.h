#pragma once

#include "core/settings/DocumentSettings.h"
#include "documents/engine/LigneDocument.h"
#include "documents/engine/Totaux.h"

#include <span>

// Index that stands for the whole document as its root section.
constexpr int kRootBlock = -1000;

// What a summation needs besides the lines: the document's VAT rates by code
// (index 0 unused) and the company's decimals.
struct CalculationContext {
    ParCodeTva Taux{};
    DocumentSettings settings;
};

// Sums the block that starts at `index` (kRootBlock: the whole document) over
// lines in display order, stored or in the editor's memory alike. Returns the
// index of the block's last line, or -1 when `index` is outside the lines.
int TotaliseBloc(std::span<const LigneDocument> lignes, int index, const CalculationContext& contexte,
                 TotauxBloc& totaux, bool sousTraite = false, bool variante = false);
