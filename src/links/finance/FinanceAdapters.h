#pragma once

#include <QString>

namespace financelink {

// Hands the due-date, payment-reading and payment-writing objects of the
// open dossier to the documents and records; `dossier` empty takes them away.
void installeObjetsFinanciers(const QString& dossier);

} // namespace financelink
