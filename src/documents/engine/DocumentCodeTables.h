/*
 * Constant descriptors naming the estimate and invoice tables for existence lookups.
 */
#pragma once

#include "core/records/ExistenceTable.h"

namespace records {

inline constexpr ExistenceTable kEstimateTable{.name = "Devis"};
inline constexpr ExistenceTable kInvoiceTable{.name = "Facture"};

} // namespace records
