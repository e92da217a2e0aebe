/*
 * Hands the purges' deletions to the batch deletion engine: one removal object, bound to a
 * database and a document type, takes the codes one by one, and its outcome is translated into the
 * purges' own result.
 */
#include "shell/purgewiring/PurgeByBatchDeletion.h"

namespace shell {

PurgeByBatchDeletion::PurgeByBatchDeletion(dao::Database& db, const QString& type)
    : removals_(db, purchasing::genrePiece(type), purchasing::Effets::Conserves)
{
}

utilities::RetraitDocument PurgeByBatchDeletion::remove(const QString& code)
{
    // Only Supprime and Refuse are mapped by name; every other outcome becomes Echec, and the
    // refusal text is passed on in all cases.
    const purchasing::DocumentRemoval r = removals_.remove(code);
    return {r.issue == purchasing::DocumentRemoval::Supprime ? utilities::RetraitDocument::Supprime
            : r.issue == purchasing::DocumentRemoval::Refuse ? utilities::RetraitDocument::Refuse
                                                          : utilities::RetraitDocument::Echec,
            r.refus};
}

void PurgeByBatchDeletion::release()
{
    removals_.release();
}

void installPurgeByBatchDeletion()
{
    utilities::installeRetraitDocument([](dao::Database& db, const QString& type) {
        return std::make_unique<PurgeByBatchDeletion>(db, type);
    });
}

} // namespace shell
