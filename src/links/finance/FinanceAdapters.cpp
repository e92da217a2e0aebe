/*
 * Adapts the finance platform's due-date and payment records to the interfaces the documents work
 * with, and registers the functions that make them. An adapter owns one platform record bound to
 * the dossier it was built with; calls are forwarded to that record, and fields are copied to or
 * from the caller's side around them. A payment reader must be positioned by LitFirst or
 * litsuivant before its current record is taken. Installing a dossier affects objects made
 * afterwards; those already made stay on theirs.
 */
#include "links/finance/FinanceAdapters.h"

#include "company/services/DueDatesObject.h"
#include "company/services/PaymentWriter.h"
#include "company/services/PaymentsReader.h"
#include "core/tables/LockedWrite.h"
#include "platform/finance/FinanceDueDates.h"
#include "platform/finance/FinancePayments.h"

namespace financelink {

namespace {

class DueDates : public EcheancierFinancier {
public:
    explicit DueDates(const QString& dossier) : ech_(dossier) {}

    bool Lit(const QString& application, const QString& provenance, const QString& tiers, const QString& numGest,
             long numero) override
    {
        const bool found = ech_.Lit(application, provenance, tiers, numGest, numero);
        // The fields are copied back whether or not the due date was found, so after false the
        // caller sees what the failed read left in ech_.
        static_cast<finance::DueDateFields&>(*this) = ech_;
        return found;
    }
    bool Ecrit() override
    {
        // Callers fill the fields of this object, while the write goes through ech_; without this
        // copy their changes would not be saved.
        static_cast<finance::DueDateFields&>(ech_) = *this;
        return ech_.Ecrit();
    }
    bool EcheancesSuppr(const QString& application, const QString& provenance, const QString& tiers,
                        const QString& numGest) override
    {
        return ech_.EcheancesSuppr(application, provenance, tiers, numGest);
    }
    bool IsEcheancesModifiables(const QString& AppProv, const QString& idProvFic, const QString& IdTiers,
                                const QString& idech) override
    {
        return ech_.IsEcheancesModifiables(AppProv, idProvFic, IdTiers, idech);
    }
    QString MesErreur() const override { return ech_.MesErreur; }

private:
    finance::ClsEch ech_;
};

class PaymentsReader : public LecteurReglements {
public:
    explicit PaymentsReader(const QString& dossier) : reg_(dossier) {}
    bool LitFirst(const QString& appProv, const QString& idTiers, const QString& idCodeTiers) override
    {
        return reg_.LitFirst(appProv, idTiers, idCodeTiers);
    }
    bool litsuivant(const QString& appProv, const QString& idTiers, const QString& idCodeTiers,
                    const QVariant& idNumRgl) override
    {
        return reg_.litsuivant(appProv, idTiers, idCodeTiers, idNumRgl);
    }
    // Copies the record reg_ stands on; suivi reads the same record, so both must be called before
    // the next litsuivant to match.
    Reglement courant() const override
    {
        Reglement r;
        r.vNumRgl = qlonglong(reg_.vNumRgl);
        r.vProvfic = reg_.vProvfic;
        r.VMtDev = reg_.VMtDev;
        r.VflAvoir = reg_.VflAvoir;
        r.VCodeDev = reg_.VCodeDev;
        return r;
    }
    SuiviReglement suivi() const override
    {
        SuiviReglement r;
        r.vRefDoc = reg_.vRefDoc;
        r.VflAcompte = reg_.VflAcompte;
        r.VMtPointe = reg_.VMtPointe;
        r.vNumRemise = reg_.vNumRemise;
        r.vFlImpaye = reg_.vFlImpaye;
        return r;
    }

private:
    finance::ClsReg reg_;
};

class PaymentWriter : public EcrivainReglements {
public:
    explicit PaymentWriter(const QString& dossier) : reg_(dossier) {}
    bool Ecrit(ReglementFinancier& r, QString& erreur) override
    {
        const QString app = tables::applicationTitle();
        // A credit note written again replaces its payment, never adds one.
        long numero = 0;
        if (r.vNumRgl == 0 && r.VflAvoir && reg_.Existe(app, r.vProvfic, r.VTypeTiers, r.vNumGest))
            numero = reg_.vNumRgl;
        // Reading first fills reg_ with the stored payment, which is what the fields left alone
        // below keep. With r.vNumRgl 0 and a credit note found as payment 12, payment 12 is read
        // and rewritten; an ordinary new payment goes on with number 0.
        const bool existant = reg_.Lit(r.vNumRgl != 0 ? r.vNumRgl : numero);
        reg_.vNumRgl = r.vNumRgl != 0 ? r.vNumRgl : numero;
        // A payment changed (a deposit pointing a payment received) keeps
        // the dates, journal, label and mode it is not given.
        const auto garde = [existant](QString& champ, const QString& valeur) {
            // A new payment takes even an empty value, which clears what an earlier call left in
            // reg_.
            if (!existant || !valeur.isEmpty())
                champ = valeur;
        };
        reg_.vApplication = app;
        reg_.vCode = r.vCode;
        reg_.vProvfic = r.vProvfic;
        reg_.VCodeDev = r.VCodeDev;
        if (!existant || r.vDateR.isValid())
            reg_.vDateR = r.vDateR;
        if (!existant || r.vDateE.isValid())
            reg_.vDateE = r.vDateE;
        reg_.VflAvoir = r.VflAvoir;
        reg_.VflAcompte = r.VflAcompte;
        garde(reg_.vJournal, r.vJournal);
        garde(reg_.vLibelle, r.vLibelle);
        garde(reg_.vModeP, r.vModeP);
        // These fields are replaced even on an existing payment, so the caller has to supply them
        // in full.
        reg_.VMtDev = r.VMtDev;
        reg_.vRefDoc = r.vRefDoc;
        reg_.VTypeTiers = r.VTypeTiers;
        reg_.vNumGest = r.vNumGest;
        for (int i = 0; i < 4; ++i)
            reg_.vRib[i] = r.vRib[i];
        reg_.vCompte = r.vCompte;
        reg_.VDomi = r.VDomi;
        if (!reg_.Ecrit()) {
            erreur = reg_.MesErreur;
            return false;
        }
        // Handing the number back lets a later write of the same structure update this payment.
        r.vNumRgl = reg_.vNumRgl;
        return true;
    }
    bool Supprime(long numRgl, QString& erreur) override
    {
        if (reg_.Supprime(numRgl))
            return true;
        erreur = reg_.MesErreur;
        return false;
    }

private:
    finance::ClsReg reg_;
};

} // namespace

void installeObjetsFinanciers(const QString& dossier)
{
    if (dossier.isEmpty()) {
        setDueDatesObjectMaker({});
        setPaymentsReaderMaker({});
        setPaymentWriterMaker({});
        return;
    }
    // The lambdas hold their own copy of dossier, so they outlive the caller's string, and a call
    // builds a fresh object with its own record.
    setDueDatesObjectMaker([dossier] { return std::make_unique<DueDates>(dossier); });
    setPaymentsReaderMaker([dossier] { return std::make_unique<PaymentsReader>(dossier); });
    setPaymentWriterMaker([dossier] { return std::make_unique<PaymentWriter>(dossier); });
}

} // namespace financelink
