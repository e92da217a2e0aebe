#pragma once

#include "documents/engine/Totaux.h"

#include <optional>

namespace body {

class BodyDocument;

// The most recomputations of the whole document an actualisation makes.
inline constexpr int kActualisationPasses = 5;

// A document whose net total is brought to a figure: each pass recomputes
// it, the first with the net prices at the coefficient, the next ones
// spreading the difference left (in the currency of calculation).
class NetTotalSearch {
public:
    virtual ~NetTotalSearch() = default;
    virtual void pass(std::optional<double> ecart) = 0;
    virtual double netTotal() const = 0;
    // The prices of the nearest total so far are kept, to come back to.
    virtual void keepNearest() = 0;
    virtual void restoreNearest() = 0;
};

struct NetTotalOutcome {
    int passes = 0;
    double ecart = 0; // the difference left, at unit-price decimals
};

// Passes while the difference is not 0, is no larger than the net total,
// differs from the previous pass's and fewer than five passes were made;
// the document is left at the nearest total reached. Without `cible`,
// the single pass at the coefficient.
NetTotalOutcome seekNetTotal(NetTotalSearch& document, std::optional<double> cible, int decPU);

struct PriceUpdateOutcome {
    NetTotalOutcome recherche;
    TotauxDocument infos; // the footer information recomputed
};

// Applies the actualisation coefficient `CoeffActua` to every net price,
// bringing the net total to `PvForce` (francs) or else, when that is 0,
// `PvForceEuro`, when not 0; then recomputes the footer information
// (CalculeInfosPied) from `actuelles`. Nothing is saved.
PriceUpdateOutcome MajCoeffActua(BodyDocument& doc, const TotauxDocument& actuelles, double CoeffActua, double PvForce,
                                 double PvForceEuro, bool GardeTTC = true);

} // namespace body
