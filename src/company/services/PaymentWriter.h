#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

// A payment as it is handed to the finance program (a credit note, a payment
// or a deposit entered on a document).
struct ReglementFinancier {
    QString vCode;      // the customer or supplier
    QString vProvfic;   // the document's finance code
    QString VCodeDev;
    QDate vDateR;
    QDate vDateE;
    bool VflAvoir = false;
    bool VflAcompte = false;
    QString vJournal;
    QString vLibelle;
    QString vModeP;
    double VMtDev = 0;
    QString vRefDoc;
    QString VTypeTiers; // "C" or "F"
    QString vNumGest;
    QString vRib[4];
    QString vCompte;
    QString VDomi;
    long vNumRgl = 0;   // given back by the finance program
};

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
