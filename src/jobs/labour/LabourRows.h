#pragma once

#include "jobs/labour/LabourColumns.h"
#include "jobs/labour/LabourLine.h"
#include "jobs/labour/LabourPeriod.h"
#include "platform/dao/Forward.h"

#include <QStringList>
#include <QVariant>

namespace labour {

// A day as the `Date` fields hold it.
QVariant storedDay(const QDate& day);

// How hours are stored: one `SuiviMo` row per employee, site, day and
// tranche, its quantities in `SuiviMOHisto` by column code. Tranche-0 rows
// hold what no tranche takes; tranche rows hold the splits; every reader
// sums all the rows once.

// Rewrites the line's rows of the period: every day row of the period is
// brought to the line's hours spread over `days`, tranche by tranche.
// Rows already transferred to payroll keep their mark, and so do the rows
// added in a week where the line had one; true when one of them was
// changed, deleted or added. Throws the engine's errors.
bool writeLineRows(dao::Database& db, const LabourLine& line, const QList<LabourColumn>& columns,
                   const LabourPeriod& period, const QList<QDate>& days);

// The line's rows of the period as they stand, in one text that changes
// whenever one of them is changed, added or deleted. The payroll mark is
// left out: a save keeps it whatever it became.
QString rowsState(dao::Database& db, const LabourLine& line, const LabourPeriod& period);
// One row's part of that text, for readers that go through the rows
// themselves; the parts of every row, sorted and joined, make it.
QString rowStateEntry(int codeHisto, const QVariant& date, int tranche, const QString& info, const QVariant& rub,
                      const QVariant& quantity);
QString joinedState(QStringList entries);

// Deletes the line's rows of the period; true when one of them had been
// transferred to payroll.
bool deleteLineRows(dao::Database& db, const LabourLine& line, const LabourPeriod& period);

} // namespace labour
