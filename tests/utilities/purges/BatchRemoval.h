#pragma once

#include "purchasing/batchdocuments/RetraitPiece.h"
#include "utilities/purges/PurgeRun.h"

// The purges wired to the batch deletion, as the start wires them.
class BatchRemoval : public utilities::PurgeRemovals {
public:
    BatchRemoval(dao::Database& db, const QString& type)
        : removals_(db, purchasing::genrePiece(type), purchasing::Effets::Conserves)
    {
    }
    utilities::RetraitDocument remove(const QString& code) override
    {
        const purchasing::RetraitPiece r = removals_.remove(code);
        return {r.issue == purchasing::RetraitPiece::Supprime ? utilities::RetraitDocument::Supprime
                : r.issue == purchasing::RetraitPiece::Refuse ? utilities::RetraitDocument::Refuse
                                                              : utilities::RetraitDocument::Echec,
                r.refus};
    }
    void release() override { removals_.release(); }

private:
    purchasing::DocumentRemovals removals_;
};

inline void installBatchRemoval()
{
    utilities::installeRetraitDocument([](dao::Database& db, const QString& type) {
        return std::make_unique<BatchRemoval>(db, type);
    });
}
