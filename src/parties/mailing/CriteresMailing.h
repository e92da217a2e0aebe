#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>

namespace mailing {

// The documents a customer must have been issued, as typed in their group:
// dates and amounts as entered, blank when not given.
struct CritereDocuments {
    bool coche = false;
    QString etat;  // estimates: "T" for all, or a state digit
    QVariant debut;
    QVariant fin;
    QVariant minimum;
    QVariant maximum;
};

struct CriteresMailing {
    QString codesPostaux;  // beginnings separated by commas
    CritereDocuments devis;
    CritereDocuments factures;
};

// The probe of one customer's documents in `table` (Devis or Facture), in
// the engine's SQL dialect: amounts keep their decimals and the code stays
// one literal whatever it holds.
QString RequeteDocuments(const QString& table, const QString& code, const CritereDocuments& critere);

// True when no beginning is given, or the postcode (trimmed, in capitals)
// begins with one of them; an empty postcode meets no beginning.
bool CodePostalAccepte(const QString& codesPostaux, const QString& cp);

// A customer meets the criteria: its postcode, then, when a box is ticked,
// at least one document found by the probe of a ticked box.
bool ClientAccepte(dao::Database& base, const QString& code, const QString& cp, const CriteresMailing& criteres);

} // namespace mailing
