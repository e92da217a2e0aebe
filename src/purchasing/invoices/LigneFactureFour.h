#pragma once

#include <QString>

namespace purchasing {

// One line of a supplier invoice as the invoice keeps it in memory.
struct LigneFactureFour {
    QString CodeElem;
    QString Libelle;
    QString Compte;
    QString Unite;
    double Qte = 0;
    double PA = 0;
    double MontantHT = 0;
    int CodeTva = 0;
    double MontantTTC = 0;
    QString TypeLig;    // "F" article, "N" priced, "I" text, "" empty
    qint32 ID = 0;
    qint32 CdeOldID = 0;  // the order line it was taken from
    QString CodeCde;      // and its order

    // Written at the save: an article, a priced or a text line.
    bool aGarder() const;
};

// The amounts of a line from its quantity, price and VAT code, the one way
// they are computed at entry, at reload and for the totals: the price to the
// unit-price decimals times the quantity, to the totals' decimals; then that
// amount with its VAT, to the totals' decimals.
void CalculeMontantsLigne(LigneFactureFour& ligne);

// The kind of a line without article: "N" with a quantity, price or amount
// with tax, else "I" with a label, else "". Turning "N" takes `tvaDefaut`;
// turning "I" or "" loses unit and VAT code.
void AppliqueTypeLigneFacture(LigneFactureFour& ligne, int tvaDefaut);

// The amount with tax typed on a line: the price that gives it (a quantity
// of 0 becoming 1), before the amounts are recomputed from that price.
double PrixDuMontantTTC(LigneFactureFour& ligne, double montantTTC);

} // namespace purchasing
