#pragma once

#include "documents/editor/RecalculeBloc.h"

namespace body {

class DeferredRedraw;
class LineStore;

// What a line outside works, a work or a section heading adds to the
// headings and the subtotal around it: each price times its quantity
// rounded to total decimals, time times quantity rounded to 2; a section
// counts once.
struct SectionAmounts {
    double Deb = 0;
    double Pr = 0;
    double Pv = 0;
    double PvEuro = 0;
    double PvNet = 0;
    double PvNetEuro = 0;
    double Temps = 0;
};
SectionAmounts amountsOf(const LigneDocument& ligne, int decPTot);

// Line `ligne` (outside works, a work or a section heading) was `avant`
// and is now what the store holds: the difference of its amounts goes to
// its section heading, each enclosing heading in turn, and its subtotal.
// Each heading then takes the rates of its new figures and, on an invoice,
// its progress. False, with nothing changed, when the line's VAT code
// changed: the headings' common code needs a fresh summation.
bool MajTranchesParDifference(LineStore& store, int ligne, const LigneDocument& avant, const RecalculSettings& s,
                              DeferredRedraw* changes = nullptr);

} // namespace body
