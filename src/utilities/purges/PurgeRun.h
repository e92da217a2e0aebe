#pragma once

#include "documents/batch/BatchRun.h"
#include "platform/dao/Forward.h"
#include "utilities/purges/PurgeKinds.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace utilities {

struct ChoixGenre {
    bool coche = false;
    documents::BatchChoice pieces; // ignored for stock movements
};

struct DemandePurge {
    QDate limite;
    std::array<ChoixGenre, kGenresPurge> genres;
};

struct BilanPurge {
    std::array<int, kGenresPurge> purges{};
    // One refusal text per document kept although it was due.
    QStringList restes;
    bool interrompue = false; // a write failed: the kinds after it did not run
};

// How estimates ("DEVCLI"), invoices ("FACCLI") or supplier orders
// ("CMDFOU") go: the batch deletion's way, with its reservations and
// refusals. That module sits beside this one: the start installs it.
struct RetraitDocument {
    enum Issue { Supprime, Refuse, Echec };
    Issue issue = Echec;
    QString refus;
};
// The documents of one kind of a run, taken out one after another inside
// the purge's batch: the reservation of each one taken out is held until
// `release`, once its batch is committed or rolled back, and until the end
// of the run at the latest.
class PurgeRemovals {
public:
    virtual ~PurgeRemovals() = default;
    virtual RetraitDocument remove(const QString& code) = 0;
    virtual void release() = 0;
};
using RetireDocument = std::function<std::unique_ptr<PurgeRemovals>(dao::Database&, const QString& type)>;
void installeRetraitDocument(RetireDocument retrait);

// Documents purged between two commits. A kill leaves each batch whole or
// absent; a larger one would keep other workstations from writing longer.
inline constexpr int kDocumentsPerBatch = 100;

// 31 December of the year before `today`.
QDate limiteParDefaut(const QDate& today);

// The kinds with nothing to purge (their main table is empty).
std::array<bool, kGenresPurge> genresVides(dao::Database& db);

// Purges the ticked kinds in order; `statut` hears each kind's status text.
// Estimates, invoices and supplier orders go the way a batch deletion takes
// them, with its reservations and refusals; a supplier invoice is reserved
// as its window reserves it, and a job site shown in a workstation's
// consumption or labour window is kept and reported. Documents are committed `kDocumentsPerBatch` at a
// time, each in a savepoint of its batch, so that a refused one is undone
// alone and a batch is whole or absent after a kill. A purge
// removes old documents, not what they did: stock, turnover and balances
// stay as they were.
BilanPurge LancePurges(dao::Database& db, const DemandePurge& demande,
                       const std::function<void(const QString&)>& statut = {});

// "i#Purge terminée." (or, after a failed write, that the purge stopped),
// with the documents left listed after it.
QString MessageFinPurge(const BilanPurge& bilan);

} // namespace utilities
