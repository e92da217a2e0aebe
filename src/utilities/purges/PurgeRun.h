#pragma once

#include "documents/batch/BatchRun.h"
#include "utilities/purges/PurgeKinds.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <functional>

namespace dao {
class Database;
}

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

// How one estimate ("DEVCLI"), invoice ("FACCLI") or supplier order
// ("CMDFOU") goes: the batch deletion's way, with its reservations and
// refusals. That module sits beside this one: the start installs it.
struct RetraitDocument {
    enum Issue { Supprime, Refuse, Echec };
    Issue issue = Echec;
    QString refus;
};
using RetireDocument = std::function<RetraitDocument(dao::Database&, const QString& type, const QString& code)>;
void installeRetraitDocument(RetireDocument retrait);

// 31 December of the year before `today`.
QDate limiteParDefaut(const QDate& today);

// The kinds with nothing to purge (their main table is empty).
std::array<bool, kGenresPurge> genresVides(dao::Database& db);

// Purges the ticked kinds in order; `statut` hears each kind's status text.
// Estimates, invoices and supplier orders go the way a batch deletion takes
// them, with its reservations and refusals; a supplier invoice is reserved
// as its window reserves it; each document is one transaction. A purge
// removes old documents, not what they did: stock, turnover and balances
// stay as they were.
BilanPurge LancePurges(dao::Database& db, const DemandePurge& demande,
                       const std::function<void(const QString&)>& statut = {});

// "i#Purge terminée." (or, after a failed write, that the purge stopped),
// with the documents left listed after it.
QString MessageFinPurge(const BilanPurge& bilan);

} // namespace utilities
