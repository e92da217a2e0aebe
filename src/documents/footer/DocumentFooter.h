#pragma once

#include "documents/footer/FooterFigures.h"
#include "documents/footer/FooterHeader.h"
#include "documents/footer/TypedTotals.h"

#include <QString>

namespace dao {
class Database;
}

// The footer of one document without its window: what it read of the
// header, the body's totals it was given and the figures it shows.
class DocumentFooter {
public:
    // Reads the header; false when the document does not exist.
    bool load(dao::Database& db, const QString& typeDF, const QString& code);
    // Takes the body's footer information and recomputes.
    void setInfos(const TotauxDocument& infos);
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

    // A typed total, against the current figures.
    TypedTotalOutcome typed(TypedTotal champ, double saisi) const;
    // After the body applied it: a typed total including VAT is kept.
    void applied(const Actualisation& a);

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
};
