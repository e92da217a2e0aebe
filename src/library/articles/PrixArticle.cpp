/*
 * Derives an article's prices forward from its dry cost, and its coefficient from the two rates.
 * PA 100, Fg 10 and Ben 20 give coefficient 1.32, Pr 110, Pv 132 and a margin of 22.
 */
#include "library/articles/PrixArticle.h"

#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "core/format/BorneValeurSaisie.h"
#include "core/messages/AfficheMessage.h"

void CalculePrixArticle(PrixArticle& p, int decPU)
{
    p.Pr = Arrondit(p.PA * (1 + p.Fg / 100), decPU);
    // Must precede the sale price step, which would otherwise replace a hand-fixed price by 0
    // times the coefficient.
    if (p.Pr == 0 && p.Pv != 0) {
        p.coef = kCoefPrixFixe;
        p.Ben = kBenPrixFixe;
    }
    if (p.coef < kCoefPrixFixe)
        p.Pv = Arrondit(p.PA * p.coef, decPU);
    p.PvTTC = Arrondit(p.Pv * (1 + TauxTva(p.CodeTva) / 100), decPU);
    p.Marge = Arrondit(p.Pv - p.Pr, decPU);
    if (p.Pv == 0) {
        p.MargePct = 0;
    } else {
        p.MargePct = Arrondit(p.Marge / p.Pv * 100, 2);
        // A price without cost has a margin of 100 %, shown as 99.99.
        if (p.MargePct >= 100)
            p.MargePct = 99.99;
    }
}

bool CalculeCoefficientArticle(PrixArticle& p, bool confirmer)
{
    if (p.PA == 0 && p.Pv != 0) {
        p.coef = kCoefPrixFixe;
        return true;
    }
    double c = Arrondit((1 + p.Fg / 100) * (1 + p.Ben / 100), 6);
    if (confirmer && c < 1 && p.PA != 0
        && AfficheMessage(QStringLiteral("?#Le prix de vente est inférieur au déboursé !@@Confirmez-vous votre saisie ?"),
                          QStringLiteral("Contrôle de saisie"), QStringLiteral("&Oui;+-&Non"))
               != 1)
        return false;
    // Bounded after the question, which judges the unbounded value.
    BorneValeurSaisie(9, c);
    p.coef = c;
    return true;
}
