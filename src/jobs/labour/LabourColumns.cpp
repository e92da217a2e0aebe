/*
 * Builds the list of hour columns, fixed pay categories first and payroll rubrics after them, then
 * puts an employee's costs on the categories. Costs are matched to columns by position, so the
 * order in labourCategories, the order of values in applyEmployeeCosts and kCategoryCount must
 * change together.
 */
#include "jobs/labour/LabourColumns.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

#include <array>

namespace labour {

QList<LabourColumn> labourCategories()
{
    return {
        {QStringLiteral("[HN]"), QStringLiteral("H. Normales"), QStringLiteral("H.N."), 75},
        {QStringLiteral("[HA]"), QStringLiteral("H. Absence"), QStringLiteral("H.A."), 75},
        {QStringLiteral("[HI]"), QStringLiteral("H. Intempéries"), QStringLiteral("H.I."), 75},
        {QStringLiteral("[H25]"), QStringLiteral("H. à 25 %"), QStringLiteral("H.25"), 70},
        {QStringLiteral("[H50]"), QStringLiteral("H. à 50 %"), QStringLiteral("H.50"), 70},
        {QStringLiteral("[H75]"), QStringLiteral("H. à 75 %"), QStringLiteral("H.75"), 70},
        {QStringLiteral("[H100]"), QStringLiteral("H. à 100 %"), QStringLiteral("H.100"), 65},
    };
}

QList<LabourColumn> readLabourColumns(dao::Database& db)
{
    QList<LabourColumn> columns = labourCategories();
    int rubrics = 0;
    dao::ReadRows(db,
                  QStringLiteral("SELECT Code, Libelle, Valeur FROM RubriquePaye WHERE Code <> '' ORDER BY Ordre"),
                  [&](const dao::RowReader& row) {
                      // Rows past the twentieth are still read but ignored, so the list holds 27
                      // columns at most.
                      if (rubrics++ >= kMaxRubrics)
                          return;
                      const QString code = row.Text(0).trimmed();
                      columns.append({code, row.Text(1), code, 31, row.Double(2), true});
                  });
    return columns;
}

bool applyEmployeeCosts(dao::Database& db, int employee, QList<LabourColumn>& columns)
{
    // Starts at zero so that an unknown employee clears the categories instead of leaving the
    // previous employee's costs on them.
    std::array<double, 3> costs{};
    bool found = false;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pCode] Long; SELECT CoutTrav, CoutAbsence, CoutIntemp FROM Salarie"
                                 " WHERE Code = [pCode]"),
                  [&](const dao::RowReader& row) {
                      found = true;
                      costs = {row.Double(0), row.Double(1), row.Double(2)};
                  },
                  {employee});
    const int decimals = NombreDecimales(QStringLiteral("P"));
    // Only the overtime rates are rounded; the three costs read are used as stored. With a worked
    // cost of 20 the overtime values are 25, 30, 35 and 40.
    const std::array<double, kCategoryCount> values{
        costs[0],
        costs[1],
        costs[2],
        Arrondit(costs[0] * 1.25, decimals),
        Arrondit(costs[0] * 1.5, decimals),
        Arrondit(costs[0] * 1.75, decimals),
        Arrondit(costs[0] * 2, decimals),
    };
    // Stops at the categories, so the rubrics keep their own value, and also at the end of a
    // shorter list.
    for (int i = 0; i < kCategoryCount && i < columns.size(); ++i)
        columns[i].unitValue = values[i];
    return found;
}

} // namespace labour
