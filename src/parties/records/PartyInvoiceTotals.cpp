/*
 * Adds up one party's invoices in a single currency, reading a snapshot limited to that party.
 * Each row is rounded, signed, then converted before it joins the total.
 */
#include "parties/records/PartyInvoiceTotals.h"

#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "parties/records/Devise.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

double sumPartyInvoices(dao::Database& base, const FacturesTiers& factures, const QString& code, bool versEuro,
                     double taux, int decimales)
{
    // That party's invoices only: the same sum as reading the whole table,
    // without walking every other party's rows.
    auto rs = base.OpenRecordset(QStringLiteral("SELECT ") + factures.colonneTotal + QStringLiteral(", Avoir, CalculEuro FROM ")
                                     + factures.table + QStringLiteral(" WHERE ") + factures.colonneTiers
                                     + QStringLiteral(" = ") + sqlText(code),
                                 dao::dbOpenSnapshot);
    double total = 0;
    // The field numbers below follow the SELECT: 0 the total, 1 Avoir, 2 CalculEuro. Without
    // invoices the result is 0.
    for (; !rs->Eof(); rs->MoveNext()) {
        double montant = Arrondit(rs->Fields(0).Value().toDouble(), decimales);
        if (rs->Fields(1).Value().toBool())
            montant = -montant;
        // Converting row by row rounds each converted invoice, so the result can differ slightly
        // from converting the grand total once.
        total += convertCurrency(montant, rs->Fields(2).Value().toBool(), versEuro, taux, decimales);
    }
    return total;
}
