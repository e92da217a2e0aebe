#pragma once

#include <QString>
#include <QVariantMap>

namespace example {

// Adds one row of the open company's table with the values given.
void addRow(const QString& table, const QVariantMap& values);

} // namespace example
