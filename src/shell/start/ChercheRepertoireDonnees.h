#pragma once

#include <QString>

// Finds the data directory (the folder of `Pradel.ini`) from "/CH:", else
// from `PROJET.INI` of the program folder, else asks the user for the file.
// On success sets the data directory and the shared settings path.
bool ChercheRepertoireDonnees();

namespace shell {
inline constexpr auto kProjectIni = "PROJET.INI";
inline constexpr auto kSharedIni = "Pradel.ini";
// The folder holds `Pradel.ini` (any case).
bool holdsData(const QString& folder);
} // namespace shell
