#pragma once

#include "platform/dao/Forward.h"

#include <QDate>

// The old payment methods (`ModeReglement`) and due dates (`Echeance`)
// written again into the financial link's tables, whose names the link
// settings give (set here when nothing has set them yet). Rows already
// converted are left alone, so a second run adds nothing. A company without
// the link's tables raises an error that says so.
namespace reorg {

void convertPaymentTerms(dao::Database& company, const QDate& today);
void convertDueDates(dao::Database& company);

} // namespace reorg
