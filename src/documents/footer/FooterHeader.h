#pragma once

#include "documents/engine/FooterVat.h"
#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <optional>

// The document a progress chain started from: its currency and its total
// before price update, in its own currency.
struct ChainSource {
    bool calculEuro = false;
    double totalPv = 0;
};

// What the footer reads of the document's header row.
struct FooterHeader {
    QString code;
    bool devis = false;
    bool dossierEuro = false;
    bool calculEuro = false;
    QString devOrig;
    QString facPrec;
    QString facSuiv;
    int numOrdre = 0;
    double acompte = 0; // in the document's currency
    QDate date;
    QString codeClient;
    QString lettrePied;
    QString note;
    ParCodeTva taux{};
    double effectif = 0;
    bool tvaEnc = false;
    QString modReg;
    double rg = 0;
    QDate dateRG;
    bool echeanceCreeDansFinanc = false;
    // The stored VAT retained differs from the VAT computed: the stored
    // total including VAT is kept.
    bool deferredVat = false;
    double totalTTC = 0; // stored, in the document's currency
    std::optional<PreviousInvoice> previous;
    // Set for a progress chain that has an origin.
    std::optional<ChainSource> source;

    bool progressChain() const { return !devOrig.isEmpty() || !facPrec.isEmpty() || !facSuiv.isEmpty(); }
    // The Solder button: the chain began in the other currency.
    bool balancingOffered() const { return source && source->calculEuro != calculEuro; }
};

// The header of `code` for the kind ("DEVCLI", "FACCLI", "AVOIRCLI"), or
// nothing when the document does not exist.
std::optional<FooterHeader> readFooterHeader(dao::Database& db, const QString& typeDF, const QString& code);
