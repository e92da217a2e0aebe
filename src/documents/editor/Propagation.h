#pragma once

#include "documents/editor/PriceCascade.h"

#include <QString>

#include <array>
#include <optional>

namespace body {

// What a block recomputation spreads to the lines of the block. Unset items
// leave the lines as they are; an empty record only sums the block.
struct Propagation {
    // Overhead rate per element type: supply (and free lines), labour, equipment.
    std::array<std::optional<double>, 3> Fg{};
    std::optional<double> Ben;
    // The sale price a work or section must reach, in the currency of
    // calculation.
    std::optional<double> cible;
    std::optional<double> ratioPrix;
    std::optional<double> ratioTemps; // unit times × (1 + ratio)
    std::optional<double> ratioQte;   // labour and equipment quantities × (1 + ratio)
    std::optional<double> ratioQteMO;  // labour quantities only
    std::optional<double> ratioQteMat; // equipment quantities only
    std::optional<quint8> Tva;
    std::optional<QString> Unite;
    std::optional<QString> Compte;
    std::optional<QString> FourSsTrait;
    std::optional<bool> Variante;
    std::optional<bool> NonEdit;
    std::optional<double> Avt;
    // Every line's net prices follow its sale price and the actualisation
    // coefficient.
    bool prixNets = false;
    // A difference of the net total, in the currency of calculation, spread
    // over the net prices of the included lines.
    std::optional<double> resteNet;

    bool empty() const
    {
        return !Fg[0] && !Fg[1] && !Fg[2] && !Ben && !cible && !ratioPrix && !ratioTemps && !ratioQte && !ratioQteMO
            && !ratioQteMat && !Tva && !Unite && !Compte && !FourSsTrait && !Variante && !NonEdit && !Avt && !prixNets
            && !resteNet;
    }
    // Items the lines take whatever their prices.
    bool touchesLines() const
    {
        return Fg[0] || Fg[1] || Fg[2] || Ben || ratioPrix || ratioTemps || ratioQte || ratioQteMO || ratioQteMat
            || Tva || Unite || Compte || FourSsTrait || Variante || NonEdit || Avt || prixNets;
    }
};

// The record for a change typed on an aggregate line `tete` (its prices
// and times as they were before the change; a typed sale price is already
// in the currency of calculation).
Propagation propagationFor(const SpreadRequest& r, const LigneDocument& tete);

} // namespace body
