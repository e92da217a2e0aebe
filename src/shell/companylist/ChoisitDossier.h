#pragma once

#include <QString>

#include <functional>

// What the company list does once a company was chosen.
enum class FolderChoice {
    StayInList,      // nothing opened (or the user declined the reorganisation)
    Opened,          // the company is open: the list closes
    Reorganisation,  // opened for reorganisation: the list closes, the main window goes on
};

// Opens the chosen company with its login, version check and alarms.
// `masque` hides the list before the work that follows a good opening.
FolderChoice ChoisitDossier(const QString& dossier, bool creation, const std::function<void()>& masque = {});
