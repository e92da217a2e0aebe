/*
 * Applies the rule of the one price field the user has changed. `AppliqueRegle` works on a copy of
 * the prices held at focus, turns the typed value back into the rates and coefficient that would
 * produce it, then lets `CalculePrixArticle` rebuild the prices forward. A refusal returns the
 * prices at focus unchanged. A rule must therefore leave its result in PA, Fg, Ben or the
 * coefficient, since the forward pass recomputes Pr, and Pv too unless the price is fixed.
 */
#include "library/articles/ReglesPrix.h"

#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "core/format/BorneValeurSaisie.h"
#include "core/messages/AfficheMessage.h"
#include "platform/entry/EntryCheck.h"
#include "platform/entry/EntryFormat.h"

namespace {

const QString kControl = QStringLiteral("Contrôle de saisie");
const QString kYesNo = QStringLiteral("&Oui;+-&Non");

bool confirm(const QString& text, const QString& title = kControl)
{
    return AfficheMessage(text, title, kYesNo) == 1;
}

bool confirmBelowCost(const QString& what)
{
    return confirm(QStringLiteral("?#Le prix de vente est inférieur au déboursé !@@Confirmez-vous ") + what
                   + QStringLiteral(" ?"));
}

bool askDryCost()
{
    return confirm(QStringLiteral("?#Souhaitez-vous recalculer le@déboursé correspondant ?"), QStringLiteral("Déboursé"));
}

// Takes the value by copy because `BorneValeurSaisie` changes its argument in place.
double clamp(int kind, double value)
{
    BorneValeurSaisie(kind, value);
    return value;
}

ResultatRegle refused(const PrixArticle& atFocus)
{
    ResultatRegle r;
    r.accepte = false;
    r.prix = atFocus;
    return r;
}

// The sale price typed (or derived from the price including VAT):
// everything of rule 5 after its question.
void afterSalePrice(PrixArticle& p, bool zeroAtFocus, int decPU)
{
    // Offered only when there was neither a cost nor a sale price before, so an existing price is
    // never traced back to a new cost.
    if (p.Pr == 0 && zeroAtFocus && askDryCost()) {
        // A profit rate of -100 would make the divisor below zero, so the cost is taken equal to
        // the sale price with no profit.
        if (p.Ben == -100) {
            p.Pr = p.Pv;
            p.coef = 1;
            p.Ben = 0;
        } else {
            // Works the chain backwards: Pv 120 with Ben 20 gives Pr 100, and Fg 25 then gives PA
            // 80.
            p.Pr = Arrondit(p.Pv / (1 + p.Ben / 100), decPU);
        }
        p.PA = Arrondit(p.Pr / (1 + p.Fg / 100), decPU);
    }
    if (p.Pr != 0) {
        // Pv 132 over Pr 110 gives a profit of 20 %. The coefficient keeps six decimals so that
        // the forward pass finds the typed price again: PA 3 and Pv 10 give 3.333333, and 9.999999
        // rounds to 10.00.
        p.Ben = clamp(8, Arrondit((p.Pv / p.Pr - 1) * 100, 4));
        if (p.PA != 0)
            p.coef = clamp(9, Arrondit(p.Pv / p.PA, 6));
        else
            CalculeCoefficientArticle(p, false);
    }
}

QString marginPercentError()
{
    // The message comes from the entry format, so it is worded like the one for a wrong entry.
    entry::EntryFormat f;
    entry::applyShortFormat(f, QStringLiteral("2.2;B;<99.99"), entry::TypeNumber);
    return entry::entryErrorText(f);
}

} // namespace

QString MotifModification(const QString& libelle)
{
    // The colon goes before the cut: "Coef. multiplicateur:" then fits exactly in the 20
    // characters.
    return QString(libelle).remove(QLatin1Char(':')).trimmed().left(20);
}

QString LibelleChampPrix(ChampPrix champ)
{
    switch (champ) {
    case ChampPrix::PA: return QStringLiteral("Déboursé sec:");
    case ChampPrix::Fg: return QStringLiteral("Frais généraux:");
    case ChampPrix::Ben: return QStringLiteral("Bénéfice:");
    case ChampPrix::coef: return QStringLiteral("Coef. multiplicateur:");
    case ChampPrix::Pr: return QStringLiteral("Prix de revient:");
    case ChampPrix::Pv: return QStringLiteral("Prix de vente H.T.:");
    case ChampPrix::PvTTC: return QStringLiteral("P.V. T.T.C.:");
    case ChampPrix::Marge: return QStringLiteral("Marge nette H.T.:");
    case ChampPrix::MargePct: return QStringLiteral("Marge nette en %:");
    case ChampPrix::CodeTva: return QStringLiteral("Code TVA:");
    }
    return QString();
}

ResultatRegle AppliqueRegle(ChampPrix champ, const PrixArticle& auFocus, double valeur, const ContexteArticle& c)
{
    ResultatRegle r;
    r.prix = auFocus;
    r.motif = MotifModification(LibelleChampPrix(champ));
    PrixArticle& p = r.prix;
    bool chain = true;
    switch (champ) {
    case ChampPrix::PA:
        p.PA = valeur;
        // Asked only for a supply with a default supplier. A text in return is the reason for
        // refusing the new dry cost.
        if (c.type == QLatin1String("F") && c.numPA != 0 && c.modifPaNetExterne) {
            const QString answer = c.modifPaNetExterne(c.numPA, valeur);
            if (!answer.isEmpty()) {
                AfficheMessage(answer + QStringLiteral("@@Appuyez sur la touche F7 pour consulter@la liste des fournisseurs."),
                               kControl);
                return refused(auFocus);
            }
        }
        break;
    case ChampPrix::Fg:
    case ChampPrix::Ben:
        (champ == ChampPrix::Fg ? p.Fg : p.Ben) = valeur;
        // Without a dry cost, a remaining sale price would make the coefficient go back to the
        // fixed-price marker. The marker rate itself keeps the price.
        if (champ == ChampPrix::Ben && p.PA == 0 && p.Ben != kBenPrixFixe)
            p.Pv = 0;
        if (!CalculeCoefficientArticle(p, true))
            return refused(auFocus);
        break;
    case ChampPrix::coef:
        p.coef = valeur;
        if (p.PA != 0 && p.coef < 1 && !confirmBelowCost(QStringLiteral("le coefficient saisi")))
            return refused(auFocus);
        // Coefficient 1.32 with Fg 10 gives 1.32 / 1.1, a profit of 20 %.
        p.Ben = clamp(8, Arrondit((p.coef / (1 + p.Fg / 100) - 1) * 100, 4));
        // Same reason as for the profit rate: a sale price left here would turn the typed
        // coefficient into the marker.
        if (p.PA == 0 && p.coef != kCoefPrixFixe)
            p.Pv = 0;
        break;
    case ChampPrix::Pr:
        p.Pr = valeur;
        if (p.Pr < p.PA) {
            AfficheMessage(QStringLiteral("!#Le prix de revient ne peut être inférieur au déboursé !"), kControl);
            return refused(auFocus);
        }
        if (p.PA != 0) {
            // The typed cost price survives as an overhead rate: PA 100 and Pr 115 give Fg 15,
            // from which the chain finds 115 again.
            p.Fg = clamp(6, Arrondit((p.Pr / p.PA - 1) * 100, 4));
            CalculeCoefficientArticle(p, false);
        } else if (auFocus.Pr == 0 && askDryCost()) {
            p.PA = Arrondit(p.Pr / (1 + p.Fg / 100), c.decPU);
        }
        break;
    case ChampPrix::Pv:
        p.Pv = valeur;
        // Compared with the dry cost, not the cost price: a sale price between the two passes
        // without a question.
        if (p.Pv < p.PA && !confirmBelowCost(QStringLiteral("le prix saisi")))
            return refused(auFocus);
        afterSalePrice(p, auFocus.Pv == 0, c.decPU);
        break;
    case ChampPrix::PvTTC:
        if (valeur < p.PA && !confirmBelowCost(QStringLiteral("le prix saisi")))
            return refused(auFocus);
        // The VAT is taken off first: 120 at 20 % gives 100, then handled like a typed sale price.
        p.Pv = Arrondit(valeur / (1 + TauxTva(p.CodeTva) / 100), c.decPU);
        afterSalePrice(p, auFocus.PvTTC == 0, c.decPU);
        r.motif = QStringLiteral("P.V. T.T.C.");
        break;
    case ChampPrix::Marge:
        // A margin of 22 on a cost of 110 gives a profit of 20 %. Without a cost price the rate is
        // 0, which avoids the division.
        p.Ben = clamp(8, p.Pr == 0 ? 0 : Arrondit(((p.Pr + valeur) / p.Pr - 1) * 100, 4));
        CalculeCoefficientArticle(p, false);
        break;
    case ChampPrix::MargePct:
        // Only the entry format stops 100 % and more: a division by zero for a caller that passes it.
        if (valeur >= 100) {
            AfficheMessage(marginPercentError(), kControl);
            return refused(auFocus);
        }
        // The margin is a share of the sale price, the profit a share of the cost: a margin of 20
        // % means 1 / 0.8, a profit of 25 %.
        p.Ben = clamp(8, p.Pv == 0 ? 0 : Arrondit((p.Pv / (p.Pv * (1 - valeur / 100)) - 1) * 100, 4));
        CalculeCoefficientArticle(p, false);
        break;
    case ChampPrix::CodeTva:
        p.CodeTva = static_cast<int>(valeur);
        r.comptesTva = p.CodeTva != auFocus.CodeTva;
        // Without a dry cost the chain is skipped, so the other prices stay as they were at focus.
        chain = p.PA != 0;
        break;
    }
    // Refusals have returned before this point, so only accepted values reach the chain.
    if (chain)
        CalculePrixArticle(p, c.decPU);
    return r;
}
