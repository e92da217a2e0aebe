#pragma once

#include "platform/finance/DueDateFields.h"

#include <QString>

namespace finance {

// The finance program's due-date object: one due date at a time, keyed by
// application, provenance, party kind, management number and line number.
class ClsEch : public DueDateFields {
public:
    explicit ClsEch(const QString& dossier) : dossier_(dossier) {}

    // True when the due date exists; the properties then hold it.
    bool Lit(const QString& application, const QString& provenance, const QString& tiers, const QString& numGest,
             long numero, long option = 0);
    // Writes the properties at the key of the last `Lit`.
    bool Ecrit();
    bool EcheancesSuppr(const QString& application, const QString& provenance, const QString& tiers,
                        const QString& numGest);
    // False once a matched payment or a change made here binds the document.
    bool IsEcheancesModifiables(const QString& AppProv, const QString& idProvFic, const QString& IdTiers,
                                const QString& idech);
    // What the finance side does when its user edits a due date by hand.
    bool MarqueModifiee(const QString& application, const QString& provenance, const QString& tiers,
                        const QString& numGest);
    QString MesErreur;

private:
    QString dossier_;
    QString application_;
    QString provenance_;
    bool ready_ = false;
};

} // namespace finance
