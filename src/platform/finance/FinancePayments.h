#pragma once

#include "platform/finance/PaymentFields.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace finance {

// The finance program's payment object. A payment is numbered by the
// dossier when first written; `Lit` with number 0 starts a new one.
class ClsReg : public PaymentFields {
public:
    explicit ClsReg(const QString& dossier) : dossier_(dossier) {}

    bool Lit(long numRgl);
    // The payments of one party, one after the other.
    bool LitFirst(const QString& appProv, const QString& idTiers, const QString& idCodeTiers);
    bool litsuivant(const QString& appProv, const QString& idTiers, const QString& idCodeTiers,
                    const QVariant& idNumRgl);
    // True when a payment was written for the document.
    bool Existe(const QString& application, const QString& provfic, const QString& tiers, const QString& numGest);
    bool Ecrit();
    bool Supprime(long numRgl);
    // What the finance side does when its user matches a payment.
    bool Pointe(long numRgl, double montant);
    QString MesErreur;

    QString vApplication;
    long vNumRemise = 0;
    bool vFlImpaye = false;
    bool vFlTransfert = false;
    double VMtPointe = 0;

private:
    bool readWhere(const QString& where);
    QString dossier_;
};

} // namespace finance
