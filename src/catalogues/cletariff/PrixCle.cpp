/*
 * Computes an article's purchase, cost and sale prices from the tariff's, deriving a rate the user
 * left empty where the tariff price fixes it, and converts amounts between euros and francs.
 * Divisors of zero get fixed fallbacks.
 */
#include "catalogues/cletariff/PrixCle.h"

#include "core/format/Arrondit.h"

namespace cletariff {

PrixArticle prixNouvelArticle(double P, double N, const TauxImport& taux, int decPU)
{
    PrixArticle a;
    a.PA = N;
    a.Fg = taux.fg;
    a.Ben = taux.ben;
    if (!taux.prixVente && taux.fgVide) {
        a.Pr = P;
        // With P 100, N 80 and Ben 25, Fg becomes 25, Pv 125 and coef 1.5625.
        a.Fg = N == 0 ? 0 : Arrondit((P / N - 1) * 100, 4);
        a.Pv = Arrondit(a.Pr * (1 + a.Ben / 100), decPU);
    } else {
        a.Pr = Arrondit(N * (1 + a.Fg / 100), decPU);
        if (taux.prixVente && taux.benVide) {
            a.Pv = P;
            // With P 100, N 80 and Fg 10, Pr is 88 and Ben becomes 13.6364.
            a.Ben = a.Pr == 0 ? 0 : Arrondit((a.Pv / a.Pr - 1) * 100, 4);
        } else {
            a.Pv = Arrondit(a.Pr * (1 + a.Ben / 100), decPU);
        }
    }
    a.coef = N == 0 ? 1 : Arrondit(a.Pv / N, 6);
    return a;
}

PrixArticle prixArticleExistant(double N, double fgArticle, double coefArticle, int decPU)
{
    PrixArticle a;
    a.PA = N;
    a.Fg = fgArticle;
    a.coef = coefArticle;
    a.Pr = Arrondit(N * (100 + fgArticle) / 100, decPU);
    a.Pv = Arrondit(N * coefArticle, decPU);
    return a;
}

double enMonnaieSociete(double montant, bool tarifEuro, bool dossierEuro, double taux, int decPU)
{
    if (tarifEuro == dossierEuro || taux == 0)
        return montant;
    return Arrondit(tarifEuro ? montant * taux : montant / taux, decPU);
}

} // namespace cletariff
