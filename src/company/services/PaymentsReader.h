#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The payments the finance program holds for a customer or a supplier,
// read one after the other. Until the links subsystem installs its own
// reader there is none: balances then count invoices only.
struct Reglement {
    QVariant vNumRgl;
    QString vProvfic;  // "F": left out of balances
    double VMtDev = 0;
    bool VflAvoir = false;
    QString VCodeDev;  // "E": euros
};

// The rest of a payment: its document and what the finance side did with it.
struct SuiviReglement {
    QString vRefDoc;
    bool VflAcompte = false;
    double VMtPointe = 0; // matched
    long vNumRemise = 0;  // remitted to the bank when not 0
    bool vFlImpaye = false;
};

class LecteurReglements {
public:
    virtual ~LecteurReglements() = default;
    // `idTiers` "C" customer, "F" supplier; true while a payment was read.
    virtual bool LitFirst(const QString& appProv, const QString& idTiers, const QString& idCodeTiers) = 0;
    virtual bool litsuivant(const QString& appProv, const QString& idTiers, const QString& idCodeTiers,
                            const QVariant& idNumRgl) = 0;
    virtual Reglement courant() const = 0;
    virtual SuiviReglement suivi() const { return {}; }
};

using PaymentsReaderMaker = std::function<std::unique_ptr<LecteurReglements>()>;
// An empty maker takes the reader away.
void setPaymentsReaderMaker(PaymentsReaderMaker maker);
// The reader of the financial link; null when none is set up.
std::unique_ptr<LecteurReglements> ObjetReglements();
