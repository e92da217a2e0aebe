#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The common end of every restore: the company closed, its folder taken for
// this workstation alone, a working copy filled beside it, its database
// checked, then swapped in.
namespace backup {

// The company folder `cible` taken for a restore alone: its databases held
// exclusively for the scope, so that no workstation has the company open
// or opens it meanwhile. Not held (the user told, naming the workstations
// that have it open) when another has it.
class ReservationDossier {
public:
    explicit ReservationDossier(const QString& cible);
    ~ReservationDossier();
    ReservationDossier(const ReservationDossier&) = delete;
    ReservationDossier& operator=(const ReservationDossier&) = delete;
    bool tenue() const { return tenue_; }

private:
    std::vector<std::unique_ptr<dao::ExclusiveHold>> holds_;
    bool tenue_ = false;
};

// The restore was refused and the user told why; nothing was changed.
inline constexpr int kRestaurationRefusee = -1;

// `remplit` fills the working folder (a copy of `cible`), adds to `ecrits`
// the names of the files it wrote and returns 0 or a result of the archive
// layer. Returns 0 once `cible` holds the restored
// content, that result, or kRestaurationRefusee: another workstation has
// the company open (named in the message), or the restored company
// database is not a whole database.
int restaureDans(const QString& cible, const std::function<int(const QString& travail, QStringList& ecrits)>& remplit);

// Lock files are never backed up nor restored: a stale one would stand for
// a workstation that is gone.
bool estFichierVerrou(const QString& nom);

} // namespace backup
