#pragma once

#include "platform/finance/DueDateFields.h"

#include <QString>

#include <functional>
#include <memory>

// The due-date object of the finance program. There is none until the links
// subsystem installs one, which it does only while the link is active: the
// schedules then live in the company database alone.
class EcheancierFinancier : public finance::DueDateFields {
public:
    virtual ~EcheancierFinancier() = default;

    // Positions on one due date of a document; true when it exists there.
    virtual bool Lit(const QString& application, const QString& provenance, const QString& tiers,
                     const QString& numGest, long numero) = 0;
    // Writes the due date set in its properties; false with `MesErreur`.
    virtual bool Ecrit() = 0;
    // Deletes every due date of a document.
    virtual bool EcheancesSuppr(const QString& application, const QString& provenance, const QString& tiers,
                                const QString& numGest) = 0;
    // False once a payment or a change made on the finance side binds them;
    // `idech` is the document's management number.
    virtual bool IsEcheancesModifiables(const QString& AppProv, const QString& idProvFic, const QString& IdTiers,
                                        const QString& idech) = 0;
    virtual QString MesErreur() const = 0;
};

using DueDatesObjectMaker = std::function<std::unique_ptr<EcheancierFinancier>()>;
// An empty maker takes the object away.
void setDueDatesObjectMaker(DueDatesObjectMaker maker);
// The due-date object of the finance link; null when the link is off.
std::unique_ptr<EcheancierFinancier> ObjetEcheances();
