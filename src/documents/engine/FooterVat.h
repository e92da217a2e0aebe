#pragma once

#include "documents/engine/TotaliseBloc.h"

#include <optional>
#include <vector>

// What the estimate of a progress series leaves to bill once the invoices
// of the series up to the previous one are deducted, by VAT code, in the
// estimate's currency.
struct ChainRemainder {
    bool CalculEuro = false;
    ParCodeTva HTNet{};
    ParCodeTva TVA{};
};

// The previous invoice of a progress series, as stored in its own currency.
struct PreviousInvoice {
    bool CalculEuro = false;
    double TotalHT = 0;
    ParCodeTva HT{};
    // The net of the series up to this invoice, in its currency.
    double HTNetSerie = 0;
    std::optional<ChainRemainder> reste;
};

struct FooterInput {
    bool CalculEuro = false; // the document's own currency is the euro
    double coefficient = 1;
    std::optional<PreviousInvoice> previous;
    std::vector<FooterLine> footerLines; // as stored: NumLig 1 to 5 in order
    bool deferredVat = false;
    double forcedTotalInclVat = 0; // in the document's currency
};

// What follows the line totals: the adjustment percentage, the deduction of
// the previous invoice, the footer lines, VAT by code and the forced total
// including VAT. `totaux` comes filled by TotaliseDocument. The invoice that
// completes its series bills what the estimate leaves, to the cent.
void applyFooterAndVat(TotauxDocument& totaux, const FooterInput& input, const CalculationContext& contexte);
