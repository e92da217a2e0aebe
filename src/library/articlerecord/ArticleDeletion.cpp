/*
 * Describes article deletion to `ElementDeletion` as data, each pair naming a table and its column
 * that holds the article's code.
 */
#include "library/articlerecord/ArticleDeletion.h"

#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"

bool SuppressionTable(dao::Recordset* rs, const QString& id)
{
    // Seeks afresh after each delete, until the first row at or after `id` has another code or
    // none is left.
    while (ChercheCle(rs, QStringLiteral(">="), {id})
           && LitValeurChamp(rs, QStringLiteral("CodeElem")).toString() == id)
        if (SupprimeEnregistrement(rs) != 0)
            return false;
    return true;
}

ArticleDeletion::ArticleDeletion(dao::Database& base)
    : ElementDeletion(base,
                         {{QStringLiteral("ElementArt"), QStringLiteral("Code")},
                          {QStringLiteral("ElementPrixAchat"), QStringLiteral("CodeElem")},
                          {QStringLiteral("ElementStock"), QStringLiteral("CodeElem")}},
                         QStringLiteral("Suppression des articles"))
{
}
