#pragma once

#include <QString>

// The advanced methods: the user's own commands.
namespace backup {

// Runs `commandes` (lines joined by "<>", "$Dossier" replaced) through the
// system shell with the company closed, and waits for them. Only a run
// whose every command succeeded counts as the day's backup (`sauvegarde`).
// True when the commands succeeded.
bool ExecuteMethodeSauvegarde(const QString& commandes, bool sauvegarde = true);

} // namespace backup
