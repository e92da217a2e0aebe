#pragma once

#include <QString>

// The main window's settings of the start and the exit.
namespace mainwindow {

// "Confirmation" / "Quitter": an empty value is written back as "Oui".
bool confirmQuit();
// Asks the quit confirmation when the setting is on; true: quit.
bool askToQuit();

// "Etat Listes" of the workstation: "1" or "2" kept, anything else written
// back as "0". True when not "0".
bool readListsState();

inline constexpr auto kQuitMessage =
    "?#Nous vous rappelons que par mesure de sécurité,@vous devez effectuer une sauvegarde de vos "
    "données.@@Confirmez-vous la sortie du logiciel ?";

} // namespace mainwindow
