/*
 * Computes the prices of one article along a chain: public price less discount gives the net price
 * W, overheads Fg give the cost price Pr, and profit Ben or the coefficient gives the sale price
 * Pv. CalculeNouvellesValeurs applies a general change to the current values, while
 * ChangeValeurSaisie follows one typed value through the others, backwards where needed. In both,
 * a coefficient of kCoefPrixFixe or more means that the sale price is not derived from W. Neither
 * touches the database.
 */
#include "library/priceupdate/TarifManuel.h"

#include "core/format/Arrondit.h"
#include "core/format/BorneValeurSaisie.h"
#include "core/format/PrixAvantRemise.h"
#include "core/messages/AfficheMessage.h"

#include "platform/runtime/Format.h"

namespace {

const QString kTitre = QStringLiteral("Tarifs des articles");
const QString kControle = QStringLiteral("Contrôle de saisie");

// Combines the two rates into one factor on the net price: Fg 20 and Ben 25 give 1.2 * 1.25 = 1.5.
double coefFromRates(double fg, double ben)
{
    return Arrondit((1 + fg / 100) * (1 + ben / 100), 6);
}

// At kCoefPrixFixe or above, Pv is left at the value it already has.
void salePrice(SaisieTarif& s)
{
    if (s.nouveau.coef < kCoefPrixFixe)
        s.nouveau.Pv = s.W * s.nouveau.coef;
}

// Cost price, then sale price, from W.
void follow(SaisieTarif& s)
{
    // W and Fg must already hold their new values. Ben and coef are kept, so the sale price moves
    // in step with W.
    s.nouveau.Pr = s.W * (100 + s.nouveau.Fg) / 100;
    salePrice(s);
}

// The public price before the stored discount, or a refusal when the
// discount takes it all: the public price is kept.
bool publicFromNet(ValeursTarif& n)
{
    // On a refusal the message has been shown and PAPublic is untouched, so callers only have to
    // return false.
    const std::optional<double> avant = PrixAvantRemise(n.PaNet, n.Remise);
    if (!avant) {
        AfficheMessage(QStringLiteral("!#La remise du fournisseur est de 100 % ou plus :@le prix d'achat public ne "
                                      "peut être@calculé. Corrigez d'abord la remise."),
                       kControle);
        return false;
    }
    n.PAPublic = *avant;
    return true;
}

// Only answer 1, the Oui button, counts as consent.
bool confirms(const QString& what)
{
    return AfficheMessage(QStringLiteral("?#Le prix de vente est inférieur prix d'achat net !@@Confirmez-vous ") + what
                              + QStringLiteral(" ?"),
                          kControle, QStringLiteral("&Oui;+-&Non"))
           == 1;
}

QString rate(double v)
{
    return runtime::Format(v, QStringLiteral("#,0.0000"));
}

} // namespace

// Copies the current values, applies the one change, then rebuilds W, Pr, Ben, coef and Pv in that
// order, as each step uses the ones before it. For P and V the value is a percentage or an amount
// to add; for R, F, B and C it replaces the rate or coefficient.
void CalculeNouvellesValeurs(const ChangeTarif& c, SaisieTarif& s)
{
    const ValeursTarif& a = s.actuel;
    ValeursTarif& n = s.nouveau;
    const double v = c.valeur;
    const QChar code = c.code.toUpper();
    // The fixed sale price is ignored for B, C and V, which are themselves changes to the sale
    // price.
    const bool fixe = c.pvFixe && code != QLatin1Char('B') && code != QLatin1Char('C') && code != QLatin1Char('V');
    n = a;
    if (code == QLatin1Char('P')) {
        // A public price of 200 raised by 5 % becomes 210, and with a discount of 20 the net price
        // is 168. As an amount, 5 gives 205 and 164.
        n.PAPublic = c.pourcentage ? a.PAPublic * (100 + v) / 100 : a.PAPublic + v;
        n.PaNet = n.PAPublic * (100 - a.Remise) / 100;
    } else if (code == QLatin1Char('R')) {
        n.Remise = v;
        n.PaNet = a.PAPublic * (100 - v) / 100;
    } else if (code == QLatin1Char('F')) {
        n.Fg = v;
    } else if (code == QLatin1Char('B')) {
        n.Ben = v;
    } else if (code == QLatin1Char('C')) {
        n.coef = v;
    } else if (code == QLatin1Char('V')) {
        // Here the sale price is the given and the profit the result, so this case returns before
        // the general rules below. With W 100, Fg 10 and Pv 150 raised by 10 %, Pr is 110, Pv 165,
        // Ben 50 and coef 1.65.
        s.W = n.PaNet;
        n.Pr = s.W * (100 + n.Fg) / 100;
        n.Pv = c.pourcentage ? a.Pv * (100 + v) / 100 : a.Pv + v;
        // A zero cost price allows no ratio, so kBenPrixFixe stands for the profit; if the sale
        // price is 0 too, the current profit stays.
        if (n.Pr == 0 && n.Pv != 0)
            n.Ben = kBenPrixFixe;
        else if (n.Pr != 0)
            n.Ben = (n.Pv / n.Pr - 1) * 100;
        n.coef = coefFromRates(n.Fg, n.Ben);
        return;
    }
    s.W = n.PaNet;
    n.Pr = s.W * (100 + n.Fg) / 100;
    if (fixe) {
        if (n.Pr == 0) {
            n.Pv = 0;
            n.Ben = a.Ben;
        } else {
            // The sale price stays and the profit absorbs the change: with Pv 150 and a new Pr of
            // 120, Ben becomes 25.
            n.Pv = a.Pv;
            n.Ben = (a.Pv / n.Pr - 1) * 100;
        }
    } else if (code != QLatin1Char('B')) {
        n.Ben = a.Ben;
    }
    // A coefficient fixed by hand is not derived again from a purchase price
    // change: the sale price stays, as in the automatic update.
    const bool handFixed = !fixe && a.coef >= kCoefPrixFixe && (code == QLatin1Char('P') || code == QLatin1Char('R'));
    // The coefficient was given, so the profit is solved from it: 1.5 with Fg 20 gives 1.5 / 1.2 =
    // 1.25, a profit of 25.
    if (code == QLatin1Char('C'))
        n.Ben = Arrondit((n.coef / (1 + n.Fg / 100) - 1) * 100, 4);
    else if (!handFixed)
        n.coef = coefFromRates(n.Fg, n.Ben);
    if (!fixe)
        n.Pv = n.coef < kCoefPrixFixe ? s.W * n.coef : a.Pv;
}

// Works on the copy t and assigns it to s only at the end, so a refusal at any point leaves the
// caller's values whole.
bool ChangeValeurSaisie(SaisieTarif& s, int champ, double valeur)
{
    SaisieTarif t = s;
    ValeursTarif& n = t.nouveau;
    switch (champ) {
    case kChampPublic:
    case kChampRemise:
        (champ == kChampPublic ? n.PAPublic : n.Remise) = valeur;
        n.PaNet = n.PAPublic * (100 - n.Remise) / 100;
        t.W = n.PaNet;
        follow(t);
        break;
    case kChampNet:
        n.PaNet = valeur;
        if (t.fourniture) {
            // Without a public price yet, the net price typed gives it.
            if (n.PAPublic != 0 && n.PaNet > n.PAPublic) {
                AfficheMessage(QStringLiteral("!#Le prix d'achat net ne peut être@supérieur au prix d'achat public !"),
                               kTitre);
                return false;
            }
            if (n.PAPublic == 0) {
                if (!publicFromNet(n))
                    return false;
            } else {
                const double r = (1 - n.PaNet / n.PAPublic) * 100;
                // The discount is capped and the net price taken back from it to keep the three in
                // agreement: public price 200 and a typed net price of 0 give 99.99 and 0.02.
                if (r > 99) {
                    n.Remise = 99.99;
                    n.PaNet = n.PAPublic * (100 - 99.99) / 100;
                } else {
                    n.Remise = r;
                }
            }
        } else {
            // For types M and A there is no separate public price: it follows the net price.
            n.PAPublic = n.PaNet;
        }
        t.W = n.PaNet;
        follow(t);
        break;
    case kChampFg:
        n.Fg = valeur;
        // Must come before follow, which takes the sale price from the coefficient.
        n.coef = coefFromRates(n.Fg, n.Ben);
        follow(t);
        break;
    case kChampPr:
        n.Pr = valeur;
        if (n.Pr < t.W) {
            AfficheMessage(QStringLiteral("!#Le prix de revient ne peut être@inférieur au prix d'achat net !"),
                           kControle);
            return false;
        }
        if (n.PaNet == 0) {
            // Without a net price the overhead rate is kept and the net price
            // taken back from the cost price, so that the chain still holds.
            n.PaNet = n.Pr / (1 + n.Fg / 100);
            if (!publicFromNet(n))
                return false;
            t.W = n.PaNet;
            salePrice(t);
            break;
        }
        // W 100 and a typed cost price of 130 give Fg 30. With W at 0 there is no ratio and the
        // rate is set to 100.
        n.Fg = t.W == 0 ? 100 : (n.Pr / t.W - 1) * 100;
        n.coef = coefFromRates(n.Fg, n.Ben);
        salePrice(t);
        break;
    case kChampBen:
        n.Ben = valeur;
        // Compares the sale price this profit would give with the net price: Pr 120 and Ben -20
        // give 96, which asks for confirmation when W is 100.
        if (n.Pr * (100 + n.Ben) / 100 < t.W && !confirms(QStringLiteral("le bénéfice saisi")))
            return false;
        n.coef = coefFromRates(n.Fg, n.Ben);
        salePrice(t);
        break;
    case kChampCoef:
        n.coef = valeur;
        // A coefficient below 1 means selling under the net price; the question is skipped if the
        // article has no current net price.
        if (t.actuel.PaNet != 0 && n.coef < 1 && !confirms(QStringLiteral("le coefficient saisi")))
            return false;
        n.Ben = Arrondit((n.coef / (1 + n.Fg / 100) - 1) * 100, 4);
        salePrice(t);
        break;
    case kChampPv: {
        n.Pv = valeur;
        if (n.Pv < t.W && !confirms(QStringLiteral("le prix de vente saisi")))
            return false;
        if (n.Pr == 0) {
            // A profit of -100 % gives no cost price: the sale price is it.
            if (n.Ben <= -100) {
                n.Pr = n.Pv;
                n.Ben = 0;
            } else {
                // The cost price is taken back from the sale price: Pv 150 with Ben 25 gives Pr
                // 120.
                n.Pr = n.Pv / (1 + n.Ben / 100);
            }
            n.Fg = t.W == 0 ? 100 : (n.Pr / t.W - 1) * 100;
        } else {
            // avant keeps the profit as obtained, for the message, while b may be brought down to
            // the ceiling. The typed sale price stays in either case.
            const double avant = (n.Pv / n.Pr - 1) * 100;
            double b = avant;
            if (BorneValeurSaisie(8, b))
                AfficheMessage(QStringLiteral("i#Le bénéfice obtenu : ") + rate(avant)
                                   + QStringLiteral(" %@est au dessus du plafond : ") + rate(kBenPrixFixe)
                                   + QStringLiteral(" %"),
                               kControle);
            n.Ben = b;
        }
        // salePrice is not called here, since it would replace the typed price with W times the
        // rounded coefficient.
        n.coef = coefFromRates(n.Fg, n.Ben);
        break;
    }
    default:
        return false;
    }
    s = t;
    return true;
}
