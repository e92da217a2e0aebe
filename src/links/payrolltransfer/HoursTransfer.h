#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class PayrollDossier;

namespace payrolltransfer {

// One correspondence of a category or rubric with a payroll rubric, and
// the quantity gathered for the week being read.
struct Correspondence {
    QString code;          // "[HN]" or a rubric code
    QString payrollCode;   // the journal's rubric; empty: not sent
    QString extension;     // with the older catalogue only
    QString label;
    QString assignment;
    double quantity = 0;
};

// The correspondences with their payroll labels: from `RubJournal`, or
// with the older `Rubrique` from the payroll variables, else from the
// rubric a "CODE.EXT" payroll code names.
QList<Correspondence> readCorrespondences(dao::Database& company, const PayrollDossier& dossier);

struct TransferRequest {
    QList<int> employees;   // empty: every employee, in code order
    QDate startMonth;       // any day of the first month
    QDate endMonth;         // any day of the last month
};

// Called after each week is written and marked; a test throws from it.
using WeekWritten = std::function<void(int employee, const QDate& monday)>;

// Sends the hours not yet transferred, one journal row per employee, week
// and payroll rubric, and marks a week's day rows only once its journal
// rows are in the payroll dossier: a failure leaves the weeks after it
// unmarked, to be sent by the next run. Returns the journal rows written;
// throws the engines' errors.
int transferHours(dao::Database& company, PayrollDossier& dossier, const TransferRequest& request,
                  const std::function<void(const QString& name)>& onEmployee = {},
                  const WeekWritten& afterWeek = {});

} // namespace payrolltransfer
