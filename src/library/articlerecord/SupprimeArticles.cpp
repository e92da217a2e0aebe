/*
 * Deletes articles one call at a time, each in its own transaction. `supprime` empties the
 * article's own tables by SQL, then has `RetireDesOuvrages` handle the component lines through the
 * two recordsets opened by the constructor. The flag behind `ouvragesEnFile` adds up over the
 * calls, so it is read once the last article is done.
 */
#include "library/articlerecord/SupprimeArticles.h"

#include "core/errors/GereErreur.h"
#include "core/format/SqlText.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/works/RecalculOuvrages.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

bool SuppressionTable(dao::Recordset* rs, const QString& id)
{
    // The index may hold further columns after `CodeElem`, hence a seek on the first part of the
    // key and a test of the row found.
    while (ChercheCle(rs, QStringLiteral(">="), {id})
           && LitValeurChamp(rs, QStringLiteral("CodeElem")).toString() == id)
        if (SupprimeEnregistrement(rs) != 0)
            return false;
    return true;
}

SuppressionArticles::SuppressionArticles(dao::Database& base)
    : base_(base), composantes_(openTableOnIndex(&base, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"))),
      file_(openTableOnIndex(&base, QStringLiteral("OuvrageRecalcul"), QStringLiteral("Code")))
{
}

SuppressionArticles::~SuppressionArticles() = default;

bool SuppressionArticles::supprime(const QString& code)
{
    tables::LockedTransaction transaction(base_);
    if (!transaction.started())
        return false;
    // One statement per table: a seek and a delete for each row cost more
    // than the deletion itself.
    const std::pair<const char*, const char*> tables[] = {
        {"ElementArt", "Code"}, {"ElementPrixAchat", "CodeElem"}, {"ElementStock", "CodeElem"}};
    for (const auto& [table, field] : tables) {
        const QString name = QString::fromLatin1(table);
        const QString key = QString::fromLatin1(field);
        // An engine error is reported and becomes a plain false, ahead of the commit.
        try {
            base_.Execute(QStringLiteral("DELETE FROM [%1] WHERE [%2] = ").arg(name, key) + sqlText(code));
        } catch (...) {
            GereErreur(QStringLiteral("Suppression des articles"));
            return false;
        }
    }
    bool queued = false;
    if (!RetireDesOuvrages(composantes_.get(), file_.get(), code, queued))
        return false;
    if (transaction.commit() != 0)
        return false;
    // Updated only once the commit has succeeded, and never reset by a later article that queues
    // nothing.
    queued_ = queued_ || queued;
    return true;
}
