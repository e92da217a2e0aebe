#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// A supplier's outstanding amount, in the company's currency
// (`dossierEuro`), each invoice rounded to `decimales` and converted at
// `taux` (francs for one euro) when its currency differs.
struct ContexteEncours {
    QString code;
    bool dossierEuro = true;
    double taux = 6.55957;
    int decimales = 2;
};

// Net totals of the supplier's invoices, credit notes counted negatively.
double FacturesFournisseur(dao::Database& base, const ContexteEncours& c);

// What the payments of the financial link settled, a credit note paid
// back counted negatively; 0 without that link. `programme`: the calling
// program's name, as the link asks for it.
double ReglementsFournisseur(const ContexteEncours& c, const QString& programme);
