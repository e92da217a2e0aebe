#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <optional>

// The named criteria sets of the edition types (table "SysEditions"), one
// of them the default set of its type.
namespace printing::criteria {

struct JeuCriteres {
    QString masque;     // the calling window's fields
    QString filtre;     // the filter window's fields
    QString tag;        // the fields chosen in the filter window
};

// Creates "SysEditions" and "SysEditImp" when the database lacks them; a
// failure is ignored: the callers then meet the missing table.
void ChargeEditions(dao::Database& db);

// The name of the type's default set; empty when it has none.
QString nomJeuParDefaut(dao::Database& db, const QString& type);

std::optional<JeuCriteres> litJeu(dao::Database& db, const QString& type, const QString& nom);

// Writes the set `nomCourant` of the type under `nomDonne` (the same name
// to save, another to rename), adding it when missing. It is the type's
// default when the type has none yet or when it already was. False when
// the write failed (already reported).
bool sauveJeu(dao::Database& db, const QString& type, const QString& nomCourant, const QString& nomDonne,
              const JeuCriteres& jeu);

} // namespace printing::criteria
