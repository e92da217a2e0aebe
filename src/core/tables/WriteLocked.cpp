/*
 * Runs a callback between the start and the commit of a LockedTransaction, and turns a refused
 * start, a failed commit and a caught RuntimeError alike into false.
 */
#include "core/tables/WriteLocked.h"

#include "core/errors/GereErreur.h"
#include "core/tables/LockedTransaction.h"
#include "platform/runtime/RuntimeError.h"

namespace tables {

bool writeLocked(dao::Database& db, const QString& errorCaption, const std::function<void()>& body)
{
    try {
        LockedTransaction transaction(db);
        if (!transaction.started())
            return false;
        body();
        return transaction.commit() == 0;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(errorCaption, e);
    }
    return false;
}

} // namespace tables
