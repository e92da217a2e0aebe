#pragma once

#include <QDateTime>
#include <QString>

namespace dao::sql {

// The inside of a #...# literal: month first ("12/31/1999", "1/2/99"), or
// year first with "-" ("1999-12-31"), each with an optional time
// ("14:30", "2:30:15 PM"); a time alone is on 30/12/1899. Two-digit years:
// as runtime::FullYear reads them. Invalid when it is no date.
QDateTime parseDateLiteral(const QString& text);

} // namespace dao::sql
