#pragma once

#include "purchasing/batchdocuments/RetraitPiece.h"
#include "utilities/purges/PurgeRun.h"

// The purges wired to the batch deletion, as the start wires them.
inline void installBatchRemoval()
{
    utilities::installeRetraitDocument([](dao::Database& db, const QString& type, const QString& code) {
        const purchasing::RetraitPiece r =
            purchasing::RetirePiece(db, purchasing::genrePiece(type), code, purchasing::Effets::Conserves);
        return utilities::RetraitDocument{r.issue == purchasing::RetraitPiece::Supprime ? utilities::RetraitDocument::Supprime
                                          : r.issue == purchasing::RetraitPiece::Refuse
                                              ? utilities::RetraitDocument::Refuse
                                              : utilities::RetraitDocument::Echec,
                                          r.refus};
    });
}
