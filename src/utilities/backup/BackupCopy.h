#pragma once

#include <QString>

// The copy methods: the company folder copied, or archived, into a
// directory of the user's.
namespace backup {

// Backs the open company up into `repertoire` ("$Dossier" replaced): the
// folder copied into its subfolder of the company's name with an index
// file, or archived as company name + ".zip". True when complete.
bool SauveDossier(const QString& repertoire, bool compresse);

// Restores the open company from a backup made by SauveDossier.
bool RestaureDossier(const QString& repertoire, bool compresse);

} // namespace backup
