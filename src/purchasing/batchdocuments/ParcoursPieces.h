#pragma once

#include "documents/batch/BatchRun.h"
#include "platform/dao/Forward.h"
#include "purchasing/batchdocuments/GenrePiece.h"

#include <QDate>
#include <QStringList>

namespace purchasing {

// The documents a batch takes and the dates and parties that narrow them.
struct CriteresLot {
    documents::BatchChoice pieces;
    QDate debut;
    QDate fin;
    QString tiers;               // one party typed
    QStringList tiersMarques;    // or the ones marked in the party list
    bool selectionTiers = false;
};

// A print or a deletion may start: one code, or a marked list.
bool choixExplicite(const CriteresLot& criteres);

// The batch, document after document, in code order or in the list's order.
class ParcoursPieces {
public:
    ParcoursPieces(dao::Database& db, const GenrePiece& genre, CriteresLot criteres);

    // The next document's code; empty once the batch is over.
    QString suivant();
    void recommence() { position_ = 0; }

private:
    bool retenu(const QString& code) const;

    dao::Database& db_;
    const GenrePiece& genre_;
    CriteresLot criteres_;
    QStringList source_;
    int position_ = 0;
};

} // namespace purchasing
