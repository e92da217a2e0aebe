/*
 * Walks one party's payments through the accounting link's reader and adds them up in the currency
 * asked.
 */
#include "parties/records/PartyPayments.h"

#include "company/services/PaymentsReader.h"
#include "parties/records/Devise.h"

double sumPayments(const QString& program, const PaymentsOf& party, CreditNotePayment creditNotes, bool toEuro,
                   double rate, int decimals)
{
    std::unique_ptr<LecteurReglements> reader = ObjetReglements();
    if (!reader)
        return 0;
    double total = 0;
    for (bool read = reader->LitFirst(program, party.tiers, party.code); read;) {
        const Reglement r = reader->courant();
        if (r.vProvfic != QLatin1String("F")) {
            double amount = r.VMtDev;
            // The flag decides the sign: a credit note of 50 gives -50 when deducted, otherwise 0.
            if (r.VflAvoir)
                amount = creditNotes == CreditNotePayment::Deducted ? -amount : 0;
            total += convertCurrency(amount, r.VCodeDev == QLatin1String("E"), toEuro, rate, decimals);
        }
        // Must run for skipped payments too: the current number is what moves the reader on.
        read = reader->litsuivant(program, party.tiers, party.code, r.vNumRgl);
    }
    return total;
}
