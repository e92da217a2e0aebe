#pragma once

#include "core/records/ExistenceTable.h"

// The tables whose codes are checked from layers that sit side by side.
namespace records {

inline constexpr ExistenceTable kSupplierTable{.name = "Fournisseur", .nameField = "Nom"};
inline constexpr ExistenceTable kJobSiteTable{.name = "Suivi", .nameField = "Libelle"};
inline constexpr ExistenceTable kPaymentTermsTable{.name = "FinancModeReg", .nameField = "Libelle"};

} // namespace records
