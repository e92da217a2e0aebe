#pragma once

#include <QString>

// How a payment flagged as a credit note counts in a balance. A customer's
// balance is its invoices less what it paid: a refund paid to it settles
// none of them. What a supplier refunds comes off what was paid to it.
enum class CreditNotePayment { CountsNothing, Deducted };

// The party whose payments are read: `tiers` "C" customer, "F" supplier.
struct PaymentsOf {
    QString tiers;
    QString code;
};

// What the payments of the financial link settled for one party, in euros
// or in francs (`toEuro`), each converted at `rate` and rounded to
// `decimals` as the invoices are; those of origin "F" are left out. 0
// without that link. `program`: the calling program's name, as the link
// asks for it.
double sumPayments(const QString& program, const PaymentsOf& party, CreditNotePayment creditNotes, bool toEuro,
                   double rate, int decimals);
