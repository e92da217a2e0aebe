#pragma once

#include "documents/engine/Totaux.h"

// What the footer asks of the body that owns it. The body window fills it
// as its own issues come; tests use a recording stand-in.
class FooterBody {
public:
    virtual ~FooterBody() = default;

    // The body's footer information: the totals of its lines in memory with
    // the footer lines it keeps.
    virtual TotauxDocument InfosPied() = 0;
    // Applies a new price-update coefficient, bringing the net total to
    // `PvForce` (francs) or else `PvForceEuro` when not 0; true when the
    // footer information was recomputed.
    virtual bool MajCoeffActua(double CoeffActua, double PvForce, double PvForceEuro, bool GardeTTC) = 0;
    // The footer hands the focus back to the body.
    virtual void RetourPied(bool FlagModif) = 0;
    // Writes the lines and totals; false when the save failed.
    virtual bool ValideCorps(bool FlagQuitter, bool GardeTTC) = 0;
    // Adds or updates the franc/euro balancing line.
    virtual bool MajRegulEuro(double Ecart) = 0;
    // Hides the body window.
    virtual void CacheCorps() = 0;
    // Closes the body for a new document.
    virtual void FermeCorps() = 0;
};
