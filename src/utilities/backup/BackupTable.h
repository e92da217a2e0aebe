#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <array>
#include <optional>

// Table `SauveGarde` of the company: the default method and drive, and the
// method planned on each weekday.
namespace backup {

struct PlanSauvegarde {
    int defaut = 0;          // position of the default method in the list
    QString unite;           // the default drive, "a:"
    std::array<QString, 7> jours;  // Monday first
};

// Creates the table when missing; one that still has the field `Jour` is
// made anew, and a missing `Dimanche` is added.
void CreeTableSauvegarde(dao::Database& db);

// The one row; none while the table is empty.
std::optional<PlanSauvegarde> litPlan(dao::Database& db);
// Writes the default method and drive, the row added when missing.
void ecritDefaut(dao::Database& db, int defaut, const QString& unite);
// Writes the seven days, the row added when missing.
void ecritJours(dao::Database& db, const std::array<QString, 7>& jours);

// The field names, Monday first.
QString nomJour(int index);

} // namespace backup
