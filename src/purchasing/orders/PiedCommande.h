#pragma once

#include "purchasing/orders/LigneCommande.h"

#include <QVector>

namespace purchasing {

// The totals of an order, as its footer shows them.
struct TotauxCommande {
    bool euro = false;
    double totalHT = 0;
    double totalTVA = 0;
    double totalTTC = 0;
};

// VAT is rounded line by line: the total with VAT sums each line's amount
// with its VAT, and the VAT is the difference (three lines of 0.10 at 5.5 %
// make 0.33 with VAT, 0.03 of VAT, where one base would make 0.02).
TotauxCommande CalculePied(const QVector<LigneCommande>& lignes, bool euro);

} // namespace purchasing
