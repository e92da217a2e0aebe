#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <optional>

// What the header holds of the invoice a transfer creates.
struct TransferredInvoice {
    QString code;
    QString codeClient;
    QString nom;
    QDate date;
    bool calculEuro = false;
    int numOrdre = 0;
    QString devOrig;
    QString facPrec;
};

// The two ways a new invoice starts from an existing document. Both write
// inside the caller's transaction and throw on any failure (a refused save
// as SaveRefused, having told the user), so that the caller rolls the whole
// transfer back with its own header write.

// The estimate becomes the invoice, every line at full progress. The
// deposit carried over in the invoice's currency, or nothing when the
// estimate no longer exists (then nothing is written).
std::optional<double> transfereDevis(dao::Database& db, const QString& devis, const TransferredInvoice& facture);

// The next progress invoice after `precedente`, its totals cleared. False
// when that invoice no longer exists (then nothing is written).
bool transfereSituation(dao::Database& db, const QString& precedente, const TransferredInvoice& facture);
