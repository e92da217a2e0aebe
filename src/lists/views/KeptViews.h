#pragma once

#include "lists/views/SavedViews.h"
#include "platform/dao/Database.h"

#include <QString>
#include <optional>

namespace lists {

// The views read last, each kept with the stamp of the views table it was
// read under: a list opened again takes its view from here without opening
// that table, as long as nothing may have written to it since.
class KeptViews {
public:
    // The view read under `stamp`, when one is kept.
    static std::optional<SavedView> find(const dao::Database& db, const QString& typeVue, qint32 id,
                                         const dao::Database::Stamp& stamp);
    static void keep(const dao::Database& db, const QString& typeVue, qint32 id, const dao::Database::Stamp& stamp,
                     const SavedView& view);
};

} // namespace lists
