#include "lists/views/KeptViews.h"

#include "platform/dao/StampedCache.h"

#include <utility>

namespace lists {

namespace {

using Views = dao::StampedCache<std::pair<QString, qint32>, SavedView, 16>;

Views& kept()
{
    static Views views;
    return views;
}

} // namespace

std::optional<SavedView> KeptViews::find(const dao::Database& db, const QString& typeVue, qint32 id,
                                         const dao::TableStamp& stamp)
{
    return kept().find(db, {typeVue, id}, stamp);
}

void KeptViews::keep(const dao::Database& db, const QString& typeVue, qint32 id, const dao::TableStamp& stamp,
                     const SavedView& view)
{
    kept().keep(db, {typeVue, id}, stamp, view);
}

} // namespace lists
