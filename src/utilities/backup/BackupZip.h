#pragma once

#include <QString>

// The archives of the standard and compressed methods.
namespace backup {

// The text of a result of the archive layer; empty for 0.
QString texteResultatZip(int resultat);

// Archives the company folder `source` into `archive` with the company
// closed meanwhile, then tells how it went ("Sauvegarde"); `svg.dat`
// records only a complete backup. The previous archive stays whole until
// the new one is complete.
int SetZip(const QString& source, const QString& archive);

// Extracts `archive` into the folder `cible` with the company closed
// meanwhile: into a folder beside it first, swapped in once complete, so
// that a failure leaves `cible` as it was. Tells how it went
// ("Restauration").
int GetZip(const QString& archive, const QString& cible);

} // namespace backup
