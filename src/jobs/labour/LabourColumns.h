#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

namespace labour {

// One column of hours: a pay category ("[HN]" ...) or a payroll rubric,
// with the unit value its rows are stored with.
struct LabourColumn {
    QString code;
    QString longTitle;
    QString shortTitle;
    int width = 0;
    double unitValue = 0;
    bool rubric = false;
};

inline constexpr int kCategoryCount = 7;
inline constexpr int kMaxRubrics = 20;

// The seven categories, in their order, valued 0.
QList<LabourColumn> labourCategories();

// The categories, then at most 20 rubrics of `RubriquePaye` in their order,
// each rubric valued with its own `Valeur`.
QList<LabourColumn> readLabourColumns(dao::Database& db);

// The employee's hourly costs put on the categories: the worked cost, the
// absence and bad-weather costs, then the overtime rates of the worked cost
// rounded to the unit-price decimals. False when the employee is unknown
// (the categories are then valued 0).
bool applyEmployeeCosts(dao::Database& db, int employee, QList<LabourColumn>& columns);

} // namespace labour
