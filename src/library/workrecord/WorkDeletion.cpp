/*
 * Names the tables and key columns from which a deleted work's rows must go, and leaves the
 * deletion itself to ElementDeletion. SupprElem applies it code by code and keeps the codes that
 * succeeded.
 */
#include "library/workrecord/WorkDeletion.h"

#include "core/tables/Tables.h"
#include "library/works/WorkRepricing.h"

// A deleted work has nothing left to price.
WorkDeletion::WorkDeletion(dao::Database& base)
    : ElementDeletion(base,
                         {{QStringLiteral("ElementOuv"), QStringLiteral("Code")},
                          {QStringLiteral("OuvrageRecalcul"), QStringLiteral("Code")},
                          {QStringLiteral("ElementCompo"), QStringLiteral("CodeOuv")}},
                         QStringLiteral("Suppression des ouvrages"))
{
}

QStringList SupprElem(const QStringList& codes)
{
    QStringList deleted;
    bool queued = false;
    {
        WorkDeletion suppression(*companyDatabase());
        for (const QString& code : codes)
            if (suppression.supprime(code))
                deleted << code;
        queued = suppression.ouvragesEnFile();
    }
    // Runs once after the whole list, when the deletion object is already destroyed.
    if (queued)
        RecalculeOuvrage();
    return deleted;
}
