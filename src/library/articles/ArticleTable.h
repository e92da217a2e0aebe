/*
 * Describes articles as an existence table named by their `Libelle`.
 */
#pragma once

#include "core/records/ExistenceTable.h"

namespace records {

inline constexpr ExistenceTable kArticleTable{.name = "ElementArt", .nameField = "Libelle"};

} // namespace records
