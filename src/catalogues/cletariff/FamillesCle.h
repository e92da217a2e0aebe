#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <functional>

namespace accessdb {
class Reader;
}

namespace cletariff {

// True when the list of manufacturers to import (";12;7;" form, empty for
// all) takes the manufacturer.
bool takesManufacturer(const QString& liste, const QString& identifiant);

// One first-level family per manufacturer of the CD to import, labelled with
// its name, added to `FamilleArticle` when missing. `avance` is told of each
// manufacturer done and stops the run by answering false. The number of
// families created; -1 when stopped.
int convertitFamilles(accessdb::Reader& cd, dao::Database& societe, const QString& liste,
                      const std::function<bool(int fait)>& avance = {});

} // namespace cletariff
