#pragma once

namespace body {

class BodyDocument;

// Adds, or updates when found again, the line that settles a progress
// invoice whose origin was kept in the other currency, so that the net
// total moves by `Ecart` (in the currency of calculation); the whole
// document is recomputed and marked modified, not saved. A new line goes
// under a new section "Solde de facturation" after the last filled line.
// Returns the line, 0 when no section could be added.
int MajRegulEuro(BodyDocument& doc, double Ecart);

} // namespace body
