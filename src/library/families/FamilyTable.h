/*
 * Describes the article and work family tables for existence lookups; only table name and family
 * kind differ.
 */
#pragma once

#include "core/records/ExistenceTable.h"

namespace records {

inline constexpr ExistenceTable kArticleFamilyTable{
    .name = "FamilleArticle", .nameField = "Libelle", .familyKind = "FAMART"};
inline constexpr ExistenceTable kWorkFamilyTable{
    .name = "FamilleOuvrage", .nameField = "Libelle", .familyKind = "FAMOUV"};

} // namespace records
