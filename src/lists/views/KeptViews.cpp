#include "lists/views/KeptViews.h"

#include <QList>
#include <memory>

namespace lists {

namespace {

constexpr qsizetype kKept = 16;

struct Kept {
    // Of the connection, not of the Database object: a file opened again
    // after another was closed may get the address of the one before.
    std::weak_ptr<dao::detail::Connection> connection;
    QString typeVue;
    qint32 id = 0;
    dao::Database::Stamp stamp;
    SavedView view;
};

QList<Kept>& kept()
{
    static QList<Kept> views;
    return views;
}

bool sameConnection(const Kept& k, const dao::Database& db)
{
    return !k.connection.expired() && k.connection.lock() == db.connection();
}

} // namespace

std::optional<SavedView> KeptViews::find(const dao::Database& db, const QString& typeVue, qint32 id,
                                         const dao::Database::Stamp& stamp)
{
    for (const Kept& k : kept())
        if (k.id == id && k.typeVue == typeVue && sameConnection(k, db))
            return k.stamp == stamp ? std::optional<SavedView>(k.view) : std::nullopt;
    return std::nullopt;
}

void KeptViews::keep(const dao::Database& db, const QString& typeVue, qint32 id, const dao::Database::Stamp& stamp,
                     const SavedView& view)
{
    QList<Kept>& views = kept();
    views.removeIf([&](const Kept& k) {
        return k.connection.expired() || (k.id == id && k.typeVue == typeVue && sameConnection(k, db));
    });
    if (views.size() >= kKept)
        views.removeFirst();
    views.append(Kept{db.connection(), typeVue, id, stamp, view});
}

} // namespace lists
