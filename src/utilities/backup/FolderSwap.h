#pragma once

#include <QString>

// A folder filled beside its target, then put in its place.
namespace backup {

// An empty working folder beside `cible` (".nom.tag"), made afresh.
QString dossierVoisin(const QString& cible, const QString& tag);
// Copies every file under `source` into `cible` (created); false on the
// first failure.
bool copieContenu(const QString& source, const QString& cible);
// `nouveau` takes the place of `cible`, whose old content is removed;
// false (and `cible` untouched) when the renames fail. A kill between the
// renames is mended at the next opening of the company.
bool substitueDossier(const QString& nouveau, const QString& cible);

} // namespace backup
