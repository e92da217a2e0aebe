#pragma once

#include "documents/engine/TotaliseBloc.h"

// The line-based part of a document's totals: figures by type, by VAT code,
// options, subcontracting and times. The lines placed before the first
// section count with the sections, as the body editor shows them.
void TotaliseDocument(std::span<const LigneDocument> lignes, const CalculationContext& contexte,
                      TotauxDocument& totaux);
