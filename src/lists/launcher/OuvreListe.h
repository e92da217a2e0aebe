#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace lists {

class ListOwner;

// What a caller may replace in the definition of its list type.
struct ListOptions {
    std::optional<QString> condition;   // the list's main WHERE condition
    std::optional<QString> titre;
    std::optional<QString> nomFeuille;
    std::optional<bool> simple;
    std::optional<QString> databaseName;
    // The caller's open database, which a list opened by name could not
    // share while the caller holds it exclusively.
    std::shared_ptr<dao::Database> database;
};

// Opens the list of a type code ("CLIENT", "ELEMART"...) in a mode ("Fiche",
// "Recherche"... or the button definitions themselves) for an owner, which
// the list window calls back.
void OuvreListe(QWidget* parent, const QString& typeListe, ListOwner* owner, const QString& mode,
                const ListOptions& options = {});

} // namespace lists
