#pragma once

#include <QString>

#include <functional>
#include <optional>

// What a backup or a restore asks of its surroundings: closing and
// reopening the company (`keepHold`: this workstation's task-file entries
// kept in between), a folder name, and the progress panel of the window
// that runs it. Each has a default but the progress.
namespace backup {

struct BackupHooks {
    std::function<void(bool keepHold)> fermeSociete;
    std::function<void(bool keepHold)> ouvreSociete;
    // "Autre dossier" / "Nom du dossier"; none when cancelled.
    std::function<std::optional<QString>()> saisieDossier;
    // The progress panel: started for `total` files, one step per file
    // ("Fichier : " or "Fichier en cours : " and its name; false stops),
    // ended.
    std::function<void(int total)> debutProgression;
    std::function<bool(const QString& texte, int fait)> progression;
    std::function<void()> finProgression;
};

BackupHooks& backupHooks();

// The company closed for the scope and reopened at its end, whatever
// happens in between. A backup keeps the company held meanwhile, so that
// no other workstation's exclusive work keeps it from opening again; a
// restore lets go, as it must find the company free.
class CompanyClosed {
public:
    explicit CompanyClosed(bool keepHold);
    ~CompanyClosed();
    CompanyClosed(const CompanyClosed&) = delete;
    CompanyClosed& operator=(const CompanyClosed&) = delete;

private:
    bool keepHold_;
};

// The progress panel for the scope.
class Progression {
public:
    explicit Progression(int total);
    ~Progression();
    Progression(const Progression&) = delete;
    Progression& operator=(const Progression&) = delete;
    bool pas(const QString& texte, int fait);
};

} // namespace backup
