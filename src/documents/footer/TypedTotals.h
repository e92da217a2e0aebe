#pragma once

#include "documents/footer/FooterFigures.h"

#include <QString>

#include <optional>

// The totals a user may type to change the prices of the document.
enum class TypedTotal { MontantActua, TotalHT, TotalHTNet, TotalTTC, PourcentActua };

// What the body is asked to do for a typed total.
struct Actualisation {
    double coefficient = 1;
    double pvForce = 0;     // target net total of the whole chain, francs
    double pvForceEuro = 0; // the same in euros
    bool gardeTTC = false;
    std::optional<Montant> ttcSaisi; // a typed total including VAT, kept as typed
};

// Either the request for the body, or the coded message that refuses it.
struct TypedTotalOutcome {
    std::optional<Actualisation> demande;
    QString refus;
    QString titre;
};

// A total typed in the display currency (`enEuro`) against the current
// figures of a document kept in `calculEuro`.
TypedTotalOutcome typedTotal(TypedTotal champ, double saisi, const FooterFigures& figures, bool enEuro);
