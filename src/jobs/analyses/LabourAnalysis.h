#pragma once

#include "platform/dao/Forward.h"

#include <QChar>
#include <QDate>
#include <QStringList>

namespace analyses {

// What the labour analysis totals: per employee or per site, over a date
// range, split or not by the other dimension and by period.
struct LabourAnalysisRequest {
    bool byEmployee = true;
    QStringList codes;          // empty: every employee or site, in code order
    QDate start;
    QDate end;
    bool splitOther = false;
    bool splitDate = false;
    QChar periodType = QLatin1Char('J');
};

// The column suffix of a category or rubric code: " HN" for "[HN]", the
// rubric's own code otherwise.
QString labourColumnSuffix(const QString& codeRub);

// Fills the emptied work table `workTable` (a copy of `SysAnaMo`) with one
// row per main code and split keys; quantities not above 0 are left out,
// as are rubrics whose columns the table lacks. Returns the rows written;
// throws the engine's errors.
int fillLabourAnalysis(dao::Database& db, const QString& workTable, const LabourAnalysisRequest& request);

} // namespace analyses
