#pragma once

#include <QDateTime>
#include <QString>

namespace runtime {

// One date/time picture section applied to a date (see Format).
QString formatDate(const QDateTime& value, const QString& section);

} // namespace runtime
