#pragma once

#include "documents/editor/RecalculeBloc.h"

#include <QString>

namespace body {

class LineStore;

// One row of the section recap: a section heading (not a subtotal), or the
// lines that come before the first section.
struct RecapEntry {
    int ligne = 0; // the line the recap goes to; 1 for the out-of-section row
    QString reference;   // 20 characters at most
    QString designation; // 50 characters at most
    double qte = 0;
    LinePrices prix; // unit figures, the section's or the lines' sums
    double temps = 0;
    double avt = 0;
};

// The recap form's side of the hand-over.
class RecapReceiver {
public:
    virtual ~RecapReceiver() = default;
    // Entry `Indtr` of the section table (0: out of section); -1 clears the
    // recap and comes with an empty entry.
    virtual void PutTabTr(int Indtr, const RecapEntry& entry) = 0;
    // Shows `NbTr` rows with row `RowSelect` (from 0) selected.
    virtual void ActiveForm(int NbTr, int RowSelect) = 0;
};

// Fills the recap: first cleared, then an out-of-section row when priced
// lines come before the first section, then every section heading in
// document order; then shows it on the row of the section of line
// `courante`. Returns the number of rows.
int AffRecap(LineStore& store, const RecalculSettings& s, int courante, RecapReceiver& recap);

} // namespace body
