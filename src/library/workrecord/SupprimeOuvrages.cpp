/*
 * Deletes works one at a time, each in its own transaction, then reprices the works that used
 * them. supprime removes the work's rows and its own lines, then has RetireDesOuvrages deal with
 * the lines of other works that use it. SupprElem runs this over a list, and a work that fails
 * does not stop the ones after it.
 */
#include "library/workrecord/SupprimeOuvrages.h"

#include "core/format/SqlText.h"

#include "core/errors/GereErreur.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/works/RecalculOuvrages.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"


SuppressionOuvrages::SuppressionOuvrages(dao::Database& base)
    : base_(base), composantes_(openTableOnIndex(&base, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"))),
      file_(openTableOnIndex(&base, QStringLiteral("OuvrageRecalcul"), QStringLiteral("Code")))
{
}

SuppressionOuvrages::~SuppressionOuvrages() = default;

bool SuppressionOuvrages::supprime(const QString& code)
{
    tables::LockedTransaction transaction(base_);
    if (!transaction.started())
        return false;
    try {
        // A deleted work has nothing left to price.
        for (const char* table : {"ElementOuv", "OuvrageRecalcul"})
            base_.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Code] = ").arg(QString::fromLatin1(table))
                          + sqlText(code));
        base_.Execute(QStringLiteral("DELETE FROM [ElementCompo] WHERE [CodeOuv] = ") + sqlText(code));
    } catch (...) {
        GereErreur(QStringLiteral("Suppression des ouvrages"));
        return false;
    }
    bool queued = false;
    if (!RetireDesOuvrages(composantes_.get(), file_.get(), code, queued))
        return false;
    if (transaction.commit() != 0)
        return false;
    // Taken over only after the commit, so a work whose deletion was rolled back does not trigger
    // a repricing.
    queued_ = queued_ || queued;
    return true;
}

QStringList SupprElem(const QStringList& codes)
{
    QStringList deleted;
    // Declared outside the block so that it outlives the deletion object, whose two tables are
    // closed before the repricing starts.
    bool queued = false;
    {
        SuppressionOuvrages suppression(*companyDatabase());
        for (const QString& code : codes)
            if (suppression.supprime(code))
                deleted << code;
        queued = suppression.ouvragesEnFile();
    }
    if (queued)
        RecalculeOuvrage();
    return deleted;
}
