#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

// Amounts stored as infinite (an imported 100 % discount once divided by
// zero), which every total and print would carry on.
namespace reorg {

struct MendedAmount {
    QString table;
    QString record;  // its primary key's values, or its row number
    QString field;
};

// Each single, double or currency value that is not finite is set to 0;
// each record changed is written to the company journal and listed.
QList<MendedAmount> zeroNonFiniteAmounts(dao::Database& base, const QString& fileName);

} // namespace reorg
