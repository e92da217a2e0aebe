/*
 * Works out an article's prices after one tariff change. P and R move the dry cost PA, either on a
 * supplier row through ChangeLigne and then PrendDebourse, or directly in ChangeArticle; F, B and
 * C move a rate or the coefficient, V the sale price. With the sale price fixed the rates are
 * derived from it, otherwise it follows the coefficient. A refused change returns false before any
 * price is modified.
 */
#include "library/pricechanges/ChangeTarif.h"

#include "core/format/Arrondit.h"
#include "core/format/BorneValeurSaisie.h"

namespace {

bool fixed(const ChangeTarif& c)
{
    return c.pvFixe && c.code != QLatin1Char('B') && c.code != QLatin1Char('C') && c.code != QLatin1Char('V');
}

double costPrice(double pa, double fg, int decPU)
{
    return Arrondit(pa * (1 + fg / 100), decPU);
}

double coefFromRates(double fg, double ben)
{
    // Fg 10 and Ben 20 give 1.1 * 1.2 = 1.32.
    return Arrondit((1 + fg / 100) * (1 + ben / 100), 6);
}

void salePriceFromCoef(PrixArticle& p, int decPU)
{
    // From kCoefPrixFixe upwards the coefficient is not used as a multiplier and the sale price
    // stays.
    if (p.coef < kCoefPrixFixe)
        p.Pv = Arrondit(p.PA * p.coef, decPU);
}

} // namespace

bool AccepteDebourse(const ChangeTarif& c, const PrixArticle& p, double n)
{
    if (!fixed(c))
        return true;
    if (n <= 0)
        return false;
    // At a coefficient of 1.32 a cost of 100 is compared with 132 and passes; at 0.9 it is
    // compared with 90 and is refused.
    return !(n > Arrondit(n * p.coef, c.decPU));
}

void TauxDepuisPvFixe(PrixArticle& p, double d)
{
    if (p.Pr == 0 && p.Pv == 0)
        return;
    double ben = p.Pr == 0 ? kBenPrixFixe : Arrondit((p.Pv / p.Pr - 1) * 100, 4);
    BorneValeurSaisie(8, ben);
    p.Ben = ben;
    // Taken on the dry cost and not on Pr, so it covers Fg as well as Ben: Pv 132 on d 100 gives
    // 1.32. With no dry cost it is rebuilt from the rates.
    p.coef = d != 0 ? Arrondit(p.Pv / d, 6) : coefFromRates(p.Fg, p.Ben);
}

bool ChangeLigne(const ChangeTarif& c, const PrixArticle& article, LignePrixAchat& ligne)
{
    double n = 0;
    double q = ligne.PAPublic;
    if (c.code == QLatin1Char('P')) {
        // A PAPublic of 200 raised by 5 % becomes 210, and a RemiseFour of 10 then gives a net
        // 189.
        q = Arrondit(c.pourcentage ? ligne.PAPublic * (1 + c.valeur / 100) : ligne.PAPublic + c.valeur, c.decPU);
        n = Arrondit(q * (1 - ligne.RemiseFour / 100), c.decPU);
    } else if (c.code == QLatin1Char('R')) {
        n = Arrondit(ligne.PAPublic * (1 - c.valeur / 100), c.decPU);
    } else {
        return false;
    }
    if (!AccepteDebourse(c, article, n))
        return false;
    if (c.code == QLatin1Char('P'))
        ligne.PAPublic = q;
    else
        ligne.RemiseFour = c.valeur;
    ligne.PaNet = n;
    return true;
}

void PrendDebourse(const ChangeTarif& c, PrixArticle& p, double n)
{
    if (fixed(c)) {
        // Pr has to be set first, because TauxDepuisPvFixe divides by it.
        p.Pr = costPrice(n, p.Fg, c.decPU);
        TauxDepuisPvFixe(p, n);
    } else if (p.coef < kCoefPrixFixe) {
        p.Pv = Arrondit(n * p.coef, c.decPU);
    }
    p.PA = n;
    p.Pr = costPrice(n, p.Fg, c.decPU);
}

bool ChangeArticle(const ChangeTarif& c, PrixArticle& p)
{
    const double v = c.valeur;
    switch (c.code.unicode()) {
    case 'P':
    case 'R': {
        double n = c.code == QLatin1Char('R') ? p.PA * (1 - v / 100) : c.pourcentage ? p.PA * (1 + v / 100) : p.PA + v;
        n = Arrondit(n, c.decPU);
        if (!AccepteDebourse(c, p, n))
            return false;
        PrendDebourse(c, p, n);
        return true;
    }
    case 'F':
        p.Fg = v;
        p.Pr = costPrice(p.PA, v, c.decPU);
        if (fixed(c)) {
            TauxDepuisPvFixe(p, p.PA);
        } else {
            p.coef = coefFromRates(p.Fg, p.Ben);
            salePriceFromCoef(p, c.decPU);
        }
        return true;
    case 'B':
        p.Ben = v;
        p.coef = coefFromRates(p.Fg, v);
        salePriceFromCoef(p, c.decPU);
        return true;
    case 'C':
        // The profit rate is worked back from the coefficient: 1.32 with Fg 10 gives 20.
        p.Ben = Arrondit((v / (1 + p.Fg / 100) - 1) * 100, 4);
        p.coef = v;
        salePriceFromCoef(p, c.decPU);
        return true;
    case 'V': {
        const double s = Arrondit(c.pourcentage ? p.Pv * (1 + v / 100) : p.Pv + v, c.decPU);
        // The new sale price must be strictly above PA; an equal one is refused.
        if (!(s > p.PA))
            return false;
        p.Pv = s;
        p.Pr = costPrice(p.PA, p.Fg, c.decPU);
        TauxDepuisPvFixe(p, p.PA);
        return true;
    }
    default:
        return false;
    }
}
