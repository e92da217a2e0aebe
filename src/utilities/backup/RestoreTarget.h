#pragma once

#include <QString>

#include <optional>

// Where a restore goes: the current company folder, or a new folder when
// the backup is of another company.
namespace backup {

// Asks the user about a backup of company folder `sauve` made on `date` at
// `heure`; `boutonsAutre` are the buttons of the other-company question.
// The folder to restore into, none when the user gave up.
std::optional<QString> cibleRestauration(const QString& sauve, const QString& date, const QString& heure,
                                         const QString& boutonsAutre);

// A new company folder name checked and created in the data directory;
// none (and the reason told) when it is refused.
std::optional<QString> creeNouveauDossier(const QString& nom);

} // namespace backup
