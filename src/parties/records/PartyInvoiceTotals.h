#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// The invoices of one third party summed in the currency asked: each total
// rounded, credit notes counted negatively, each converted from the currency
// it was worked out in.
struct FacturesTiers {
    QString table;        // "Facture", "FactureFour"
    QString colonneTotal; // "TotalTTC", "TotalNet"
    QString colonneTiers; // "CodeClient", "CodeFou"
};

double sumPartyInvoices(dao::Database& base, const FacturesTiers& factures, const QString& code, bool versEuro,
                     double taux, int decimales);
