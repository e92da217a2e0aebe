#pragma once

#include <QString>

namespace purchasing {

// One line of a supplier order as the order keeps it in memory; the
// columns of the order's grid, then its kind and identity.
struct LigneCommande {
    QString CodeElem;
    QString Libelle;
    double Qte = 0;
    QString Unite;
    double PA = 0;      // gross unit price, in the order's currency
    double Remise = 0;  // percent
    double Montant = 0;
    int CodeTva = 0;
    QString TypeLig;    // "F" article, "N" free, "I" information, "" empty
    qint32 ID = 0;

    // Nothing entered (the identity aside).
    bool estVide() const;
    // Written at the save: an article, or a free or information line.
    bool aGarder() const;
};

// The net unit price: the gross price less its discount, to the unit-price
// decimals.
double PrixNet(double pa, double remise);

// The amount of a line, the same wherever it is computed (entry, reload,
// print): the net price rounded to the unit-price decimals, times the
// quantity, rounded to the totals' decimals.
double MontantLigne(double pa, double remise, double qte);

// The kind of a purchase line without reference: "N" when `chiffree` (it
// holds a figure), else "I" with a label, else "". A line turning "N" takes
// `tvaDefaut`; one turning "I" or "" loses its unit and VAT code.
template <class Ligne>
void AppliqueTypeLigneLibre(Ligne& ligne, bool chiffree, int tvaDefaut)
{
    if (!ligne.CodeElem.isEmpty())
        return;
    const QString avant = ligne.TypeLig;
    if (chiffree)
        ligne.TypeLig = QStringLiteral("N");
    else if (!ligne.Libelle.isEmpty())
        ligne.TypeLig = QStringLiteral("I");
    else
        ligne.TypeLig.clear();
    if (ligne.TypeLig == avant)
        return;
    if (ligne.TypeLig == QLatin1String("N")) {
        ligne.CodeTva = tvaDefaut;
    } else {
        ligne.Unite.clear();
        ligne.CodeTva = 0;
    }
}

// An order line holds a figure with a quantity, price or discount.
void AppliqueTypeLigne(LigneCommande& ligne, int tvaDefaut);

} // namespace purchasing
