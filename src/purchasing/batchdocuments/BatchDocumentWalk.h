#pragma once

#include "documents/batch/BatchRun.h"
#include "platform/dao/Forward.h"
#include "purchasing/batchdocuments/GenrePiece.h"

#include <QDate>
#include <QStringList>

namespace purchasing {

// The documents a batch takes and the dates and parties that narrow them.
struct BatchCriteria {
    documents::BatchChoice pieces;
    QDate debut;
    QDate fin;
    QString tiers;               // one party typed
    QStringList tiersMarques;    // or the ones marked in the party list
    bool selectionTiers = false;
};

// A print or a deletion may start: one code, or a marked list.
bool choixExplicite(const BatchCriteria& criteres);

// The batch, document after document, in code order or in the list's order.
class BatchDocumentWalk {
public:
    BatchDocumentWalk(dao::Database& db, const GenrePiece& genre, BatchCriteria criteres);

    // The next document's code; empty once the batch is over.
    QString suivant();
    void recommence() { position_ = 0; }

private:
    bool retenu(const QString& code) const;

    dao::Database& db_;
    const GenrePiece& genre_;
    BatchCriteria criteres_;
    QStringList source_;
    int position_ = 0;
};

} // namespace purchasing
