#pragma once

#include "links/payrolltransfer/HoursTransfer.h"

namespace payrolltransfer {

inline constexpr auto kTitle = "Transfert en paye";

// The checks of the dialog's opening, in their order: the link set up, an
// employee defined, the payroll dossier opened exclusively. False after the
// failure's message.
bool openTransferDossier(dao::Database& company, PayrollDossier& dossier);

// The month proposed to the user: the one after the last transferred, or
// the current one when none was (the key then written empty).
struct ProposedMonth {
    QDate month;
    bool transferredBefore = false;
};
ProposedMonth proposedMonth(const QDate& today);

// The transfer with its messages; "DateTransfert" takes the end month's
// first day when rows were written. Returns the journal rows written.
int runTransfer(dao::Database& company, PayrollDossier& dossier, const TransferRequest& request,
                const std::function<void(const QString& name)>& onEmployee = {}, const WeekWritten& afterWeek = {});

} // namespace payrolltransfer
