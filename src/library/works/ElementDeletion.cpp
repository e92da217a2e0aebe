/*
 * Deletes library elements one at a time, each in its own transaction, over two recordsets kept
 * open between calls. An element's own rows go first by SQL, then RetireDesOuvrages removes the
 * lines that use it and queues their works; each failure return comes before the commit.
 */
#include "library/works/ElementDeletion.h"

#include "core/errors/GereErreur.h"
#include "core/format/SqlText.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/works/WorkRepricing.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

ElementDeletion::ElementDeletion(dao::Database& base, Lignes lignes, QString lieu)
    : base_(base), lignes_(std::move(lignes)), lieu_(std::move(lieu)),
      composantes_(openTableOnIndex(&base, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"))),
      file_(openTableOnIndex(&base, QStringLiteral("OuvrageRecalcul"), QStringLiteral("Code")))
{
}

// Defined here because unique_ptr needs the complete Recordset type to delete it.
ElementDeletion::~ElementDeletion() = default;

bool ElementDeletion::supprime(const QString& code)
{
    tables::LockedTransaction transaction(base_);
    if (!transaction.started())
        return false;
    // One statement per table: a seek and a delete for each row cost more
    // than the deletion itself.
    try {
        for (const auto& [table, champ] : lignes_)
            base_.Execute(QStringLiteral("DELETE FROM [%1] WHERE [%2] = ").arg(table, champ) + sqlText(code));
    } catch (...) {
        GereErreur(lieu_);
        return false;
    }
    bool queued = false;
    if (!RetireDesOuvrages(composantes_.get(), file_.get(), code, queued))
        return false;
    if (transaction.commit() != 0)
        return false;
    // Updated only after the commit, so works queued for an element that failed do not count; once
    // true, it stays true for later elements.
    queued_ = queued_ || queued;
    return true;
}
