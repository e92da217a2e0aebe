#include "library/articlerecord/SupprimeArticles.h"

#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/works/RecalculOuvrages.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

bool SuppressionTable(dao::Recordset* rs, const QString& id)
{
    while (ChercheCle(rs, QStringLiteral(">="), {id})
           && LitValeurChamp(rs, QStringLiteral("CodeElem")).toString() == id)
        if (SupprimeEnregistrement(rs) != 0)
            return false;
    return true;
}

SuppressionArticles::SuppressionArticles(dao::Database& base)
    : base_(base), articles_(openTableOnIndex(&base, QStringLiteral("ElementArt"), QStringLiteral("Code"))),
      prixAchat_(openTableOnIndex(&base, QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"))),
      composantes_(openTableOnIndex(&base, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"))),
      stock_(openTableOnIndex(&base, QStringLiteral("ElementStock"), QStringLiteral("CodeElem"))),
      file_(openTableOnIndex(&base, QStringLiteral("OuvrageRecalcul"), QStringLiteral("Code")))
{
}

SuppressionArticles::~SuppressionArticles() = default;

bool SuppressionArticles::supprime(const QString& code)
{
    tables::LockedTransaction transaction(base_);
    if (!transaction.started())
        return false;
    if (ChercheCle(articles_.get(), QStringLiteral("="), {code}) && SupprimeEnregistrement(articles_.get()) != 0)
        return false;
    if (!SuppressionTable(prixAchat_.get(), code) || !SuppressionTable(stock_.get(), code))
        return false;
    bool queued = false;
    while (ChercheCle(composantes_.get(), QStringLiteral("="), {code})) {
        if (!AjouteSiAbsent(file_.get(), LitValeurChamp(composantes_.get(), QStringLiteral("CodeOuv")).toString()))
            return false;
        queued = true;
        if (SupprimeEnregistrement(composantes_.get()) != 0)
            return false;
    }
    if (transaction.commit() != 0)
        return false;
    queued_ = queued_ || queued;
    return true;
}
