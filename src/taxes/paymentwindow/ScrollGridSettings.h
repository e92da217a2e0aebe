#pragma once

#include "grid/model/Scroll.h"
#include "taxes/paymentwindow/FormPlaces.h"

namespace taxes {

// A grid of the grid engine as the payment-terms window services use it.
class ScrollGridSettings : public GridSettings {
public:
    explicit ScrollGridSettings(grid::Scroll& grille) : grille_(grille) {}
    void setInitialPlacement(bool on) override { grille_.setModePlacementInitial(on); }
    void EffaceDonnee() override { grille_.EffaceDonnee(); }
    void StockerParametrage(bool avecMessage) override { grille_.StockerParametrage(avecMessage); }

private:
    grid::Scroll& grille_;
};

} // namespace taxes
