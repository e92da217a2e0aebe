#pragma once

#include "documents/engine/LigneEcheance.h"
#include "documents/footer/FooterFigures.h"
#include "documents/footer/FooterSave.h"
#include "documents/footer/FooterValidation.h"
#include "documents/footer/FooterHeader.h"
#include "documents/footer/TypedTotals.h"
#include "platform/dao/Forward.h"

#include <QString>

// The footer of one document without its window: what it read of the
// header, the body's totals it was given and the figures it shows.
class DocumentFooter {
public:
    // Reads the header; false when the document does not exist.
    bool load(dao::Database& db, const QString& typeDF, const QString& code);
    // Takes the body's footer information and recomputes.
    void setInfos(const TotauxDocument& infos);
    // The footer lines edited in their own window, then recomputed.
    void setPostes(const TotauxDocument& postes);
    void recompute();

    const FooterHeader& header() const { return header_; }
    FooterHeader& header() { return header_; }
    const FooterFigures& figures() const { return figures_; }
    FooterInputs& inputs() { return inputs_; }
    const QString& typeDF() const { return typeDF_; }
    bool devis() const { return header_.devis; }
    bool facture() const { return typeDF_ == QLatin1String("FACCLI"); }
    bool avoir() const { return typeDF_ == QLatin1String("AVOIRCLI"); }

    // The display currency; starts as the document's.
    bool affEuro() const { return affEuro_; }
    void setAffEuro(bool on) { affEuro_ = on; }
    QString currencyLabel() const { return affEuro_ ? QStringLiteral("Eur") : QStringLiteral("FrF"); }
    double shown(const Montant& m) const { return m.in(affEuro_); }
    // A display-currency amount in both currencies.
    Montant fromShown(double value) const;
    // A document-currency amount in both currencies.
    Montant fromDocument(double value) const;

    // A typed total, against the current figures.
    TypedTotalOutcome typed(TypedTotal champ, double saisi) const;
    // After the body applied it: a typed total including VAT is kept.
    void applied(const Actualisation& a);

    // The schedule of an invoice, amounts in the document's currency,
    // without its retention entry.
    DueDates& echeances() { return echeances_; }
    const DueDates& echeances() const { return echeances_; }
    // The stored schedule (false when the financial side has matched it).
    bool loadSchedule(dao::Database& db);
    // The schedule of the payment terms for the net after retention; false,
    // with an empty schedule and the reason in `erreur`, when a terms line
    // gives no date.
    bool scheduleFromTerms(dao::Database& db, QString* erreur = nullptr);
    // The lines keep their shares of a changed net after retention.
    void respread();
    // The net after retention in the document's currency.
    double netApresRG() const { return figures_.netApresRG.in(header_.calculEuro); }
    void setRG(double rg);

    // What the save writes, the retention entry added to the schedule.
    FooterRecord record(const QDate& today) const;
    // What the checks before saving look at, in the display currency.
    ValidationFigures validationFigures(const QString& client) const;

    // Crew size and duration of an estimate, each recomputing the other.
    void setEffectif(double effectif);
    void setDuree(double duree);

private:
    QString typeDF_;
    FooterHeader header_;
    TotauxDocument infos_;
    FooterInputs inputs_;
    FooterFigures figures_;
    bool affEuro_ = false;
    DueDates echeances_;
};
