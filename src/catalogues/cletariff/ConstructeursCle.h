#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <functional>

namespace accessdb {
class Reader;
}

// The tariff CD's agencies and manufacturers kept in the company: rebuilt
// from the CD at each opening, with the user's usual manufacturers and
// discounts kept from one opening to the next.
namespace cletariff {

// Copies the agencies of the tariff company into `ImportCleAgc`, each value
// cut to its column.
void litAgences(accessdb::Reader& cd, dao::Database& societe, int idSociete);

// Brings `ImportCleFamille` and `ImportCleRemise` in line with the CD. A
// manufacturer with rows in `RemiseCle` is usual. The usual list
// (";12;7;" form, empty when none).
QString litConstructeurs(accessdb::Reader& cd, dao::Database& societe);

// Makes a manufacturer usual, with a global row at 0 when it has none.
void ajouteHabituel(dao::Database& societe, const QString& codeFam);

// Asks `confirme` (the question as shown) whether the manufacturer's
// discounts go; on "Non" it stays usual with its discounts. True when it
// was removed.
bool enleveHabituel(dao::Database& societe, const QString& codeFam,
                    const std::function<bool(const QString& question)>& confirme);

} // namespace cletariff
