#pragma once

#include <QString>

namespace works {

// A text as a literal of the SQL dialect, for the one-statement deletions.
inline QString sqlText(QString s)
{
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace works
