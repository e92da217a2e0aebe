#pragma once

#include "platform/finance/PaymentFields.h"

#include <QString>

#include <functional>
#include <memory>

// A payment as it is handed to the finance program.
struct ReglementFinancier : finance::PaymentFields {};

class EcrivainReglements {
public:
    virtual ~EcrivainReglements() = default;
    // False with `erreur` (possibly empty); sets `vNumRgl` when written.
    virtual bool Ecrit(ReglementFinancier& reglement, QString& erreur) = 0;
    virtual bool Supprime(long numRgl, QString& erreur) = 0;
};

using PaymentWriterMaker = std::function<std::unique_ptr<EcrivainReglements>()>;
// An empty maker takes the writer away.
void setPaymentWriterMaker(PaymentWriterMaker maker);
// Null while the finance link is off.
std::unique_ptr<EcrivainReglements> EcrivainReglementsFinancier();
