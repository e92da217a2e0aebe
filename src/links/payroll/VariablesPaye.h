#pragma once

#include <QList>
#include <QString>

// A variable the payroll program computes and that a correspondence may
// name in place of a rubric.
struct PayrollVariable {
    QString code;
    QString label;
    QString group;
};

// The 58 variables, in the payroll program's order.
QList<PayrollVariable> VariablesPaye();

// The label of the variable whose code is `code` in capitals; "" when none.
QString LibelleVariablePaye(const QString& code);
