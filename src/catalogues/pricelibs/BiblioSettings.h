#pragma once

#include "platform/dao/Forward.h"

#include <QString>

namespace pricelibs {

// The choices a library form keeps in the company settings, section
// "Biblio", under keys made of a setting word and the library's word.
struct BiblioSettings {
    QString fournisseur;
    QString prefixe;
    QString repertoire;
    bool biblioEuro = true;  // the library's prices are in euros
};

// A supplier that no longer exists is blanked and written back; a missing
// folder becomes `repertoire` and is written back; a missing currency is
// the company's.
BiblioSettings LitReglagesBiblio(const QString& mot, dao::Database& base, bool societeEuro,
                                 const QString& repertoire = QStringLiteral("A:\\"));
// `avecFournisseur` false: the library keeps neither supplier nor prefix.
void EcritReglagesBiblio(const QString& mot, const BiblioSettings& r, bool avecFournisseur = true);

} // namespace pricelibs
