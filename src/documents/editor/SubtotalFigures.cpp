/*
 * Rebuilds the document's subtotals in one pass from the last line to the first. A subtotal met on
 * the way opens a group, the lines above it join the group and add their amounts, and the next
 * subtotal or heading ends it. Going upwards means that the subtotal is already zeroed and flagged
 * when its first line arrives.
 */
#include "documents/editor/SubtotalFigures.h"

#include "core/format/Arrondit.h"
#include "documents/editor/LineStore.h"

namespace body {

namespace {

// The section heading line n lies in, 0 when out of section.
int headingOf(const LineStore& store, int n)
{
    for (int h = n - 1; h >= 1; --h)
        if (store.line(h).Type == kSection)
            return h;
    return 0;
}

bool counts(const LigneDocument& l, bool sectionVariante)
{
    // Components are left out because their work's line already carries their amount; counting
    // both would double it.
    if (isSectionOrSubtotal(l.Type) || isContinuation(l.Type) || isComponent(l.Type, l.NivOuv))
        return false;
    // The flags must match: a line not included is left out of an ordinary section's subtotal, but
    // it counts in a section that is itself not included.
    return l.Drapeaux.Variante == sectionVariante;
}

} // namespace

void RecalculeSousTotaux(LineStore& store, int decPTot)
{
    QString code; // the subtotal closing the group being walked, "" when none
    int total = 0;
    for (int i = store.count(); i >= 1; --i) {
        LigneDocument& l = store.at(i);
        if (l.Type == kSection) {
            code.clear();
            continue;
        }
        if (l.Type == kSubtotal) {
            code = l.IdSsTotal;
            total = i;
            const int h = headingOf(store, i);
            l.Drapeaux.Variante = h ? store.line(h).Drapeaux.Variante : store.outOfSection().Drapeaux.Variante;
            l.Qte = 0;
            l.Prix = LinePrices{};
            l.Temps = 0;
            continue;
        }
        // The code is given even to lines whose amounts are not counted below, so group membership
        // does not depend on the flags.
        l.IdSsTotal = code;
        if (code.isEmpty())
            continue;
        LigneDocument& s = store.at(total);
        if (!counts(l, s.Drapeaux.Variante))
            continue;
        // Each product is rounded before it is added, so the subtotal agrees with the line
        // amounts: three lines at 1.004 with quantity 1 and two decimals make 3.00, not 3.01.
        const auto add = [&](double& somme, double prix) { somme = Arrondit(somme + Arrondit(prix * l.Qte, decPTot), decPTot); };
        add(s.Prix.Deb, l.Prix.Deb);
        add(s.Prix.Pr, l.Prix.Pr);
        add(s.Prix.Pv, l.Prix.Pv);
        add(s.Prix.PvEuro, l.Prix.PvEuro);
        add(s.Prix.PvNet, l.Prix.PvNet);
        add(s.Prix.PvNetEuro, l.Prix.PvNetEuro);
        s.Temps = Arrondit(s.Temps + Arrondit(l.Temps * l.Qte, 2), 2);
    }
}

} // namespace body
