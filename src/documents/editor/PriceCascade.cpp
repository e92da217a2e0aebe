/*
 * Works out what one typed cell changes in the other figures of its line: cost, overhead, profit,
 * coefficient, sale price in both currencies, quantity and progress. cascadeCell runs a Cascade on
 * a copy, which replaces the line only if the value is accepted. On ordinary lines the figures are
 * derived at once; on works, sub-works and sections most changes become a SpreadRequest that the
 * caller applies to the contents. Net prices, the defaults of a free line and the check against
 * the previous invoice come last, because they depend on the finished figures.
 */
#include "documents/editor/PriceCascade.h"

#include "core/format/Arrondit.h"
#include "core/format/BorneValeurSaisie.h"
#include "core/format/Numbers.h"
#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "documents/editor/LineTypes.h"
#include "platform/runtime/Format.h"

#include <cmath>

namespace body {

namespace {

// From this coefficient on, the link between cost and sale price is cut: a new cost no longer
// gives a price, nor a typed price a cost.
constexpr double kCoefMax = 999.999999;

const QString kBelowCost = QStringLiteral("!#Le prix de vente est inférieur au déboursé !");

bool isFreeLine(const LigneDocument& l) { return l.Type == u' '; }

bool hasFigures(const LigneDocument& l) { return lineHasFigures(l); }

// Serves for a single change: the result builds up in `r_` during run. It edits the given line in
// place, even when it ends in a refusal, so it must be handed a copy.
class Cascade {
public:
    Cascade(LigneDocument& ligne, const CascadeSettings& s)
        : l_(ligne)
        , p_(ligne.Prix)
        , s_(s)
    {
    }

    CascadeResult run(int colonne, double valeur);

private:
    // A missing rate counts as 1, which avoids a division by zero and makes both currencies equal.
    double rate() const { return s_.tauxEuro > 0 ? s_.tauxEuro : 1; }
    double pu(double v) const { return Arrondit(v, s_.decPU); }
    double pv() const { return s_.dossierEuro ? p_.PvEuro : p_.Pv; }
    // The price in the currency of calculation; the other follows.
    void setPv(double v)
    {
        // Both prices are written together so that they never drift apart. At a rate of 6.55957
        // with two decimals, a price of 10 euros sets 65.60 francs.
        if (s_.dossierEuro) {
            p_.PvEuro = v;
            p_.Pv = pu(v * rate());
        } else {
            p_.Pv = v;
            p_.PvEuro = pu(v / rate());
        }
    }
    double factorFg() const { return 1 + p_.Fg / 100; }
    // With 10 % overhead and 20 % profit the coefficient is 1.1 x 1.2 = 1.32; profitFromCoef goes
    // back the other way, 1.32 / 1.1 giving 20 %.
    void coefficient() { p_.coef = Arrondit(factorFg() * (1 + p_.Ben / 100), 6); }
    void profitFromCoef() { p_.Ben = Arrondit((p_.coef / factorFg() - 1) * 100, 4); }
    void defaults();
    void costChanged();
    void priceCheck();
    bool saleTyped(int colonne, double valeur);
    bool progressTyped(double valeur);
    void netPrices();
    void figuresChanged(bool avant);
    bool previousProgressKept(int colonne);
    bool refuse(const QString& texte, const QString& titre)
    {
        AfficheMessage(texte, titre);
        return false;
    }
    bool ordinary(int colonne, double valeur);
    bool aggregate(int colonne, double valeur);

    LigneDocument& l_;
    LinePrices& p_;
    const CascadeSettings& s_;
    CascadeResult r_;
};

// Supplies rates where a price must be derived. The enclosing work's rates replace the line's own,
// with the overhead chosen by line type; the general defaults serve only a free line whose two
// rates are both 0. Other lines keep theirs.
void Cascade::defaults()
{
    if (s_.ouvrage) {
        const WorkRates& o = *s_.ouvrage;
        p_.Fg = l_.Type == u'M' ? o.FgMO : l_.Type == u'A' ? o.FgMat : o.FgF;
        p_.Ben = o.Ben;
    } else if (isFreeLine(l_) && p_.Fg == 0 && p_.Ben == 0) {
        p_.Fg = s_.fgDefaut;
        p_.Ben = s_.benDefaut;
    }
    coefficient();
    if (l_.Qte == 0)
        l_.Qte = s_.quantiteDefaut;
}

// Either the sale price or the coefficient gives way. With cost 100, overhead 10 % and price 150
// kept, the coefficient becomes 1.5 and the profit 36.3636 %. With recalculPrixVente, a
// coefficient of 1.32 stays and the price becomes 132.
void Cascade::costChanged()
{
    p_.Pr = pu(p_.Deb * factorFg());
    if (pv() != 0 && !s_.recalculPrixVente && p_.Deb != 0) {
        p_.coef = Arrondit(pv() / p_.Deb, 6);
        BorneValeurSaisie(9, p_.coef);
        profitFromCoef();
    } else if (p_.coef < kCoefMax) {
        setPv(pu(p_.Deb * p_.coef));
    }
    priceCheck();
}

// Raises a sale price below cost to the cost, then measures the profit on the cost price: 143
// against 110 gives 30 %. If that profit has to be bounded, the price is cleared instead. With no
// cost price, neither cost nor sale price can stand, and both go to 0.
void Cascade::priceCheck()
{
    if (pv() < p_.Deb) {
        setPv(p_.Deb);
        r_.beep = true;
    }
    if (p_.Pr != 0) {
        double ben = Arrondit((pv() - p_.Pr) / p_.Pr * 100, 4);
        if (BorneValeurSaisie(8, ben)) {
            setPv(0);
            r_.beep = true;
        } else {
            p_.Ben = ben;
        }
    } else if (pv() != 0 || p_.Deb != 0) {
        setPv(0);
        p_.Deb = 0;
        r_.beep = true;
    }
}

// Converts and checks the typed price before touching the line, then lets the cost, or the
// coefficient and profit, follow from it. Each question answered with anything but the first
// button refuses the change.
bool Cascade::saleTyped(int colonne, double valeur)
{
    const bool typedEuro = colonne == 11;
    double francs = 0;
    double euros = 0;
    if (typedEuro) {
        euros = valeur;
        francs = pu(euros * rate());
    } else {
        francs = valeur;
        euros = pu(francs / rate());
    }
    // The currency that does not lead must give back the typed price.
    if (s_.calculEuro && !typedEuro && pu(euros * rate()) != francs) {
        // At 6.55957 and two decimals, 10.00 francs become 1.52 euros, which give back 9.97
        // francs; that is the price offered instead.
        francs = pu(euros * rate());
        const QString texte = QStringLiteral("!#Le prix de vente unitaire saisi n'a pas d'équivalent")
            + QStringLiteral("@exact en Euro dans le mode de calcul en Euro.")
            + QStringLiteral("@Le prix s'en rapprochant est :@@") + runtime::Format(euros, s_.unitPriceFormat)
            + QStringLiteral(" Euro = ") + runtime::Format(francs, s_.unitPriceFormat) + QStringLiteral(" FrF.")
            + QStringLiteral("@@Souhaitez-vous appliquer ce prix ?");
        if (AfficheMessage(texte, QStringLiteral("Mode de calcul Euro"), QStringLiteral("&Oui;+-&Non")) != 1)
            return false;
    } else if (!s_.calculEuro && typedEuro && pu(francs / rate()) != euros) {
        euros = pu(francs / rate());
        const QString texte = QStringLiteral("!#Le prix de vente unitaire saisi n'a pas d'équivalent")
            + QStringLiteral("@exact en Francs dans le mode de calcul en Francs.")
            + QStringLiteral("@Le prix s'en rapprochant est :@@") + runtime::Format(francs, s_.unitPriceFormat)
            + QStringLiteral(" FrF. = ") + runtime::Format(euros, s_.unitPriceFormat) + QStringLiteral(" Eur")
            + QStringLiteral("@@Souhaitez-vous appliquer ce prix ?");
        if (AfficheMessage(texte, QStringLiteral("Mode de calcul"), QStringLiteral("&Oui;+-&Non")) != 1)
            return false;
    }
    const double nouveau = s_.dossierEuro ? euros : francs;
    // The question comes only when the price drops below cost; a line already below it can be
    // changed without being asked again. A section gets no choice and is refused.
    if (nouveau < p_.Deb && !(pv() < p_.Deb)) {
        if (l_.Type == kSection)
            return refuse(kBelowCost, QStringLiteral("Attention"));
        if (AfficheMessage(kBelowCost + QStringLiteral("@Confirmez-vous votre choix ?"), QStringLiteral("Attention"),
                           QStringLiteral("&Oui;+-&Non"))
            != 1)
            return false;
    }
    if (isAggregate(l_.Type)) {
        const double ancien = pv();
        // The block's own price is left alone, as it comes from its contents. A change of 0.01 %
        // or less is accepted but not spread: 1000.05 typed over 1000 does nothing. Testing
        // `ancien` for 0 first avoids the division.
        if (p_.Pr != 0 && (ancien == 0 || std::abs(nouveau / ancien - 1) > 0.0001))
            r_.spread = SpreadRequest{colonne, nouveau};
        return true;
    }
    p_.Pv = francs;
    p_.PvEuro = euros;
    // Without a cost, the cost is worked back from the price: 132 with a coefficient of 1.32 gives
    // a cost of 100 and, at 10 % overhead, a cost price of 110.
    if (p_.Deb == 0) {
        if (p_.coef < kCoefMax) {
            defaults();
            if (p_.coef != 0)
                p_.Deb = pu(nouveau / p_.coef);
            p_.Pr = pu(p_.Deb * factorFg());
        }
        return true;
    }
    p_.coef = Arrondit(nouveau / p_.Deb, 6);
    // When the coefficient had to be bounded, the typed price no longer matches it and is brought
    // back to cost times coefficient.
    if (BorneValeurSaisie(9, p_.coef)) {
        setPv(pu(p_.Deb * p_.coef));
        r_.beep = true;
    }
    profitFromCoef();
    return true;
}

bool Cascade::progressTyped(double valeur)
{
    BorneValeurSaisie(25, valeur);
    if (l_.Type == kSection) {
        l_.Avt = valeur;
        r_.spread = SpreadRequest{25, valeur};
        return true;
    }
    // Here progress is carried by the components, so the work returns to its full original
    // quantity; reducing it as well would count the progress twice.
    if (l_.Type == kWork && s_.avancementComposantes) {
        l_.Avt = valeur;
        l_.Qte = l_.QteOrig;
        r_.spread = SpreadRequest{25, valeur};
        return true;
    }
    if (l_.QteOrig == 0)
        return refuse(QStringLiteral("i#L'avancement ne peut être modifié sur une ligne@dont la quantité d'origine "
                                     "est nulle.@@Veuillez d'abord affecter une quantité d'origine."),
                      QStringLiteral("Information"));
    l_.Avt = valeur;
    // Progress applies to the original quantity, not the present one, so typing it again does not
    // compound: 25 % of 40 is 10.
    l_.Qte = Arrondit(l_.QteOrig * valeur / 100, s_.decQte);
    return true;
}

bool Cascade::ordinary(int colonne, double valeur)
{
    switch (colonne) {
    case 5:
        p_.Deb = valeur;
        if (pv() == 0)
            defaults();
        costChanged();
        return true;
    case 6:
        p_.Fg = valeur;
        BorneValeurSaisie(6, p_.Fg);
        coefficient();
        costChanged();
        return true;
    case 7:
        if (valeur < p_.Deb)
            return refuse(QStringLiteral("!#Le prix de revient ne peut@être inférieur au déboursé !"),
                          QStringLiteral("Valeur incorrecte"));
        p_.Pr = valeur;
        // The cost is worked back from the cost price. If it rounds to nothing, as 0.01 at 200 %
        // overhead does with two decimals, the cost price itself becomes the cost, without
        // overhead.
        if (p_.Deb == 0) {
            defaults();
            p_.Deb = pu(p_.Pr / factorFg());
            if (p_.Deb == 0) {
                p_.Deb = p_.Pr;
                p_.Fg = 0;
            }
            setPv(pu(p_.Deb * p_.coef));
            return true;
        }
        // The overhead rate follows from the two prices: 125 over a cost of 100 gives 25 %.
        // costChanged then derives the cost price again from the rounded, bounded rate.
        p_.Fg = Arrondit((p_.Pr - p_.Deb) / p_.Deb * 100, 4);
        BorneValeurSaisie(6, p_.Fg);
        coefficient();
        costChanged();
        return true;
    case 8:
        p_.Ben = valeur;
        BorneValeurSaisie(8, p_.Ben);
        coefficient();
        setPv(pu(p_.Deb * p_.coef));
        return true;
    case 9:
        p_.coef = valeur;
        BorneValeurSaisie(9, p_.coef);
        if (p_.coef >= kCoefMax)
            p_.Ben = 999.9999;
        else
            profitFromCoef();
        setPv(pu(p_.Deb * p_.coef));
        return true;
    case 10:
    case 11:
        return saleTyped(colonne, valeur);
    case 18:
        // The typed time is for the whole line. On these two types it is the quantity itself;
        // elsewhere it is stored per unit, so 6 typed for a quantity of 4 gives 1.5, and a zero
        // quantity gives 0.
        if (l_.Type == u'M' || l_.Type == u'A')
            l_.Qte = Arrondit(valeur, s_.decQte);
        else
            l_.Temps = l_.Qte != 0 ? valeur / l_.Qte : 0;
        return true;
    case 19:
        l_.Tva = static_cast<quint8>(valeur);
        if (s_.compteVente)
            l_.Compte = s_.compteVente(l_.CodeElem.trimmed(), l_.Tva);
        return true;
    default:
        return true;
    }
}

// Leaves the amounts of a work, sub-work or section to its contents and only asks for the change
// to be spread. A typed cost is accepted without effect; the quantity is the one value written
// here, and its rounded form is what gets spread.
bool Cascade::aggregate(int colonne, double valeur)
{
    switch (colonne) {
    case 5:
        return true;
    case 7:
        if (valeur < p_.Deb)
            return refuse(QStringLiteral("!#Le prix de revient ne peut@être inférieur au déboursé !"),
                          QStringLiteral("Valeur incorrecte"));
        r_.spread = SpreadRequest{colonne, valeur};
        return true;
    case 10:
    case 11:
        return saleTyped(colonne, valeur);
    case 14:
        l_.Qte = Arrondit(valeur, s_.decQte);
        r_.spread = SpreadRequest{colonne, l_.Qte};
        return true;
    default:
        r_.spread = SpreadRequest{colonne, valeur};
        return true;
    }
}

// The currency of calculation is adjusted and rounded first, and the other is converted from that
// result, so the two net prices agree.
void Cascade::netPrices()
{
    if (s_.calculEuro) {
        p_.PvNetEuro = pu(p_.PvEuro * s_.actualisation);
        p_.PvNet = pu(p_.PvNetEuro * rate());
    } else {
        p_.PvNet = pu(p_.Pv * s_.actualisation);
        p_.PvNetEuro = pu(p_.PvNet / rate());
    }
}

// Acts only when a free line gains its first figure or loses its last. An emptied line drops its
// rates, VAT, progress and number, and so becomes plain text again; a line that stays filled keeps
// what was set by hand.
void Cascade::figuresChanged(bool avant)
{
    if (!isFreeLine(l_))
        return;
    const bool apres = hasFigures(l_);
    if (avant && !apres) {
        p_.Fg = 0;
        p_.Ben = 0;
        p_.coef = 0;
        l_.Tva = 0;
        l_.Avt = 0;
        l_.Numerotation.clear();
    } else if (!avant && apres) {
        // The first character of the list is the VAT code when it lies between 0 and 5; an empty
        // list or another character leads to the default code, or 0 when no default is supplied.
        const QChar c = s_.listeTvaElement.isEmpty() ? QChar() : s_.listeTvaElement.at(0);
        l_.Tva = c >= u'0' && c <= u'5' ? static_cast<quint8>(c.digitValue())
                                            : s_.tauxTvaDefaut ? s_.tauxTvaDefaut()
                                                               : quint8(0);
        if (l_.Compte.trimmed().isEmpty() && s_.compteFourniture)
            l_.Compte = s_.compteFourniture(l_.Tva);
        if (s_.facture)
            l_.Avt = 100;
    }
}

// Keeps an invoice from going back below the one before it, in quantity for column 14 and in
// progress for columns 23 and 25. A line that the previous invoice lacks passes. Both sides are
// rounded alike so that tiny differences do not cause a refusal.
bool Cascade::previousProgressKept(int colonne)
{
    if (!s_.facture || !s_.lignePrecedente || (colonne != 14 && colonne != 25 && colonne != 23))
        return true;
    const std::optional<LigneDocument> avant = s_.lignePrecedente(l_.NumBuf);
    if (!avant)
        return true;
    const QString texte = QStringLiteral("!#L'avancement saisi ne peut être inférieur@à l'avancement saisi dans la "
                                         "facture de@situation précédente : ");
    if (colonne == 14) {
        if (Arrondit(l_.Qte, s_.decQte) >= Arrondit(avant->Qte, s_.decQte))
            return true;
        return refuse(texte + FormateNombre(avant->Qte, s_.decQte) + QLatin1Char(' ') + avant->Unite.trimmed(),
                      QStringLiteral("Avancement"));
    }
    if (Arrondit(l_.Avt, s_.decQte) >= Arrondit(avant->Avt, s_.decQte))
        return true;
    return refuse(texte + runtime::Format(avant->Avt, QStringLiteral("#,0.00;;")) + QStringLiteral(" %"),
                  QStringLiteral("Avancement"));
}

CascadeResult Cascade::run(int colonne, double valeur)
{
    // Taken before any change, as figuresChanged needs to know whether the line had figures at the
    // start.
    const bool avant = hasFigures(l_);
    bool ok = true;
    switch (colonne) {
    case 14:
        if (isAggregate(l_.Type)) {
            ok = aggregate(colonne, valeur);
        } else {
            l_.Qte = Arrondit(valeur, s_.decQte);
        }
        // Progress follows the quantity: 10 out of an original 40 is 25 %. An option stays at 0,
        // and a line without original quantity counts as fully done, which also avoids dividing by
        // 0.
        if (s_.facture) {
            if (l_.Drapeaux.Variante)
                l_.Avt = 0;
            else if (l_.QteOrig == 0)
                l_.Avt = 100;
            else
                l_.Avt = Arrondit(l_.Qte / l_.QteOrig * 100, 2);
        }
        break;
    case 23:
        l_.QteOrig = Arrondit(valeur, s_.decQte);
        if (l_.QteOrig > 0) {
            l_.Qte = Arrondit(l_.QteOrig * l_.Avt / 100, s_.decQte);
            // The original price is filled in only while it is 0, so later changes of the original
            // quantity do not replace it.
            if (l_.PvOrig == 0)
                l_.PvOrig = pv();
        }
        break;
    case 25:
        ok = progressTyped(valeur);
        break;
    default:
        ok = isAggregate(l_.Type) ? aggregate(colonne, valeur) : ordinary(colonne, valeur);
    }
    if (ok) {
        netPrices();
        figuresChanged(avant);
        ok = previousProgressKept(colonne);
    }
    r_.accepted = ok;
    return r_;
}

} // namespace

bool lineHasFigures(const LigneDocument& l)
{
    // Rates, VAT and progress do not count as figures, so a line that has nothing else is treated
    // as empty.
    return l.Qte != 0 || l.Prix.Deb != 0 || l.Prix.Pr != 0 || l.Prix.Pv != 0;
}

bool isAggregate(QChar type) { return type == kWork || type == kSubWork || type == kSection; }

CascadeResult cascadeCell(LigneDocument& ligne, int colonne, double valeur, const CascadeSettings& s)
{
    LigneDocument travail = ligne;
    CascadeResult r = Cascade(travail, s).run(colonne, valeur);
    // A refusal can come after the spread was set, as when progress falls below the previous
    // invoice; clearing it keeps a refused value from reaching the contents.
    if (r.accepted)
        ligne = std::move(travail);
    else
        r.spread.reset();
    return r;
}

QString purchasePriceFilter(const QString& reference)
{
    return QStringLiteral("ElementPrixAchat.CodeElem = ") + sqlText(reference);
}

} // namespace body
