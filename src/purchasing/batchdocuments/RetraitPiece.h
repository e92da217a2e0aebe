#pragma once

#include "purchasing/batchdocuments/GenrePiece.h"

#include <QString>

namespace dao {
class Database;
}

namespace purchasing {

// One document taken out with everything that hangs on it, under the same
// refusals whoever asks (the batch deletion, the purges): reserved in the
// task file first, an invoice transferred to accounting, followed by
// another or already paid kept, the whole removal in one transaction.
struct RetraitPiece {
    enum Issue { Supprime, Refuse, Echec };
    Issue issue = Echec;
    QString refus; // the message of a refusal
    QString titre; // its title
};

// Asks nothing: a refusal is returned for the caller to show or list.
RetraitPiece RetirePiece(dao::Database& db, const GenrePiece& genre, const QString& code);

} // namespace purchasing
