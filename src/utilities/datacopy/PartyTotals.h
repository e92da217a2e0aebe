#pragma once

#include "platform/dao/Forward.h"

#include <QString>

namespace utilities {

// The turnover and balance of the customers ("Client") or suppliers
// ("Fournisseur") just copied, worked out again from the current company's
// own invoices and payments, as each record's recalculation does: a copy
// brings no document, so the source company's figures would stand for none.
void RecalculeCumulsCopies(dao::Database& base, const QString& table, const QString& programme);

} // namespace utilities
