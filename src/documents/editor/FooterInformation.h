#pragma once

#include "documents/engine/Totaux.h"

#include <optional>

namespace body {

class BodyDocument;

// The totals of the lines in memory, by the document engine's own
// summation, so that the footer shows what a save stores: figures by type
// and by VAT code, options, subcontracting, times, and the six totals of
// the top-level lines before the first section and of the level-1
// sections. `FlagFacAvt` is the invoice flag; it changes no figure.
TotauxDocument DFCalcDevFac(const BodyDocument& doc, bool FlagFacAvt = false);

// The footer information after the lines changed: the body totals, the
// previous invoice of a progress invoice deducted, the footer lines and
// total including VAT the body keeps, VAT by code. `GardeTTC` keeps that
// total when the VAT it implies lies within 0.05 of the computed VAT; when
// not given, it is kept when `actuelles` retained a VAT other than the
// computed one. The body's lines are marked modified.
TotauxDocument CalculeInfosPied(BodyDocument& doc, const TotauxDocument& actuelles, double coefficient, bool facture,
                                std::optional<bool> GardeTTC = std::nullopt);

} // namespace body
