/*
 * Builds the record that stands for the lines before the first section, with unit quantity and its
 * prices used as totals. The loop adds up quantity times price for the lines that count and stops
 * at the first section.
 */
#include "documents/editor/LineZero.h"

#include "core/format/Arrondit.h"
#include "documents/editor/LineTypes.h"

namespace body {

LigneDocument lineZero(std::span<const LigneDocument> lignes, const QString& formule, const QString& resultat,
                       int dec)
{
    LigneDocument zero;
    zero.NumBuf = 0;
    zero.IdTranche = QStringLiteral("00");
    zero.Type = kSection;
    zero.NivTr = 1;
    zero.Libelle = QStringLiteral("<Hors Tranche>");
    zero.Qte = 1;
    zero.FormuleMetre = formule;
    zero.ResultatMetre = resultat;
    LinePrices& z = zero.Prix;
    for (const LigneDocument& l : lignes) {
        if (l.Type == kSection)
            break;
        // Components count through their work; options and subtotals not at all.
        if (l.Type == kSubtotal || isContinuation(l.Type) || isComponent(l.Type, l.NivOuv) || l.Drapeaux.Variante
            || !LigneValorisee(l))
            continue;
        // Each product is rounded before it is added: at two decimals, two lines of 3 x 1.333 give
        // 4.00 + 4.00 = 8.00, not 7.998 rounded afterwards.
        auto fois = [&](double prix) { return Arrondit(prix * l.Qte, dec); };
        z.Deb += fois(l.Prix.Deb);
        z.Pr += fois(l.Prix.Pr);
        z.Pv += fois(l.Prix.Pv);
        z.PvEuro += fois(l.Prix.PvEuro);
        z.PvNet += fois(l.Prix.PvNet);
        z.PvNetEuro += fois(l.Prix.PvNetEuro);
        zero.Temps += Arrondit(l.Temps * l.Qte, 2);
    }
    return zero;
}

} // namespace body
