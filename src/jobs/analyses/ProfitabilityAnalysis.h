#pragma once

#include "platform/dao/Forward.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// What the estimate or invoice behind each job site planned, per tranche,
// against what was really consumed and worked, into a work table (a copy
// of SysAnaRenta).
namespace analyses {

struct ProfitabilityCriteria {
    QStringList sites;       // empty: every site, in code order
    QChar type = u'G';       // 'G' global, 'T' tranche, 'S' sub-tranche, 'O' work
    QList<int> tranches;     // chosen tranches; empty: every one down to the type's level
    QChar avancement = u'C'; // 'C' complete, 'F' invoiced, 'S' the percentage below
    double percentage = 0;
};

// Fills `table` (emptied before); gives the number of rows written. Codes
// are compared whole: a site or tranche code is never a pattern.
int analyseRentabilite(dao::Database& db, const QString& table, const ProfitabilityCriteria& criteria);

// The margins and gaps the layout asks for by number, worked out from the
// fields of one work-table row; an unknown number gives no value.
QVariant valeurRentabilite(const std::function<double(const QString&)>& field, int numero);

} // namespace analyses
