#pragma once

#include "purchasing/batchdocuments/GenrePiece.h"

#include <QString>
#include <QVariantList>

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

// What the document did to other figures: a deletion takes it back (the
// customer's turnover and balance, the stock an order delivered); a purge
// removes old documents and leaves those figures as they are.
enum class Effets { Annules, Conserves };

// Asks nothing: a refusal is returned for the caller to show or list.
RetraitPiece RetirePiece(dao::Database& db, const GenrePiece& genre, const QString& code,
                         Effets effets = Effets::Annules);

// The values of the first row the query returns; empty when none.
QVariantList firstRow(dao::Database& db, const QString& sql);
// The clause that picks a document by its code.
QString whereCode(const QString& code);

} // namespace purchasing
