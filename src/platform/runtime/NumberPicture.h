#pragma once

#include <QString>
#include <QStringList>

namespace runtime {

// The sections of a number picture applied to a number (see Format).
QString formatNumber(double value, const QStringList& sections);

// A section shown as it stands: quotes and escapes resolved.
QString formatLiteralSection(const QString& section);

} // namespace runtime
