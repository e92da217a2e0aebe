#pragma once

#include <QString>

#include <functional>
#include <optional>

// What a backup or a restore asks of its surroundings: closing and
// reopening the company, a folder name, and the progress panel of the
// window that runs it. Each has a default but the progress.
namespace backup {

struct BackupHooks {
    std::function<void()> fermeSociete;
    std::function<void()> ouvreSociete;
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
// happens in between.
class CompanyClosed {
public:
    CompanyClosed();
    ~CompanyClosed();
    CompanyClosed(const CompanyClosed&) = delete;
    CompanyClosed& operator=(const CompanyClosed&) = delete;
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
