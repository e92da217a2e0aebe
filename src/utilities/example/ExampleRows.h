#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace example {

// Adds one row of the open company's table with the values given.
void addRow(const QString& table, const QVariantMap& values);

// The open company database.
dao::Database& database();

// A date as the date columns hold it; Null for none.
QVariant dateValue(const QDate& date);

// What the program refused while the example was written: the build stops.
[[noreturn]] void refused(const QString& what);

} // namespace example
