#pragma once

#include <QString>

namespace runtime {

// The regional settings every number and date conversion of the program goes
// through. The start-up forces them (decimal ",", thousands " ", dates day
// first with "/"); the desktop's locale is never consulted.
struct RegionalSettings {
    enum DateOrder { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };

    QString decimal = QStringLiteral(",");
    QString thousands = QStringLiteral(" "); // may be empty: no grouping
    QString dateSeparator = QStringLiteral("/");
    DateOrder dateOrder = DayMonthYear;
};

// The one process-wide instance.
RegionalSettings& regional();

// Puts the forced settings back (tests use it after changing them).
void resetRegional();

} // namespace runtime
