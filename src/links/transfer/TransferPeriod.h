#pragma once

#include <QDate>
#include <QString>

namespace accountingtransfer {

// The dates the accounting program accepts, and its current exercise.
struct TransferPeriod {
    bool usable = true; // false: the program's dates are not defined (told)
    QDate allowedStart = QDate(1930, 1, 1);
    QDate allowedEnd = QDate(2099, 12, 31);
    QDate exerciseStart = QDate(1930, 1, 1);
    QDate exerciseEnd = QDate(2099, 12, 31);
};

// From the first version's `DefSte` when that link is active (its missing
// dates and a smaller number of decimals are told), else the wide range.
TransferPeriod periodeComptable();

// The month the first version closed the journal up to; invalid when none
// or no such link.
QDate dernierMoisClos(const QString& journal);

// Checks the range against the period: false when refused (told) or the
// user declined a range outside the current exercise.
bool controleDates(const TransferPeriod& period, const QDate& start, const QDate& end);

} // namespace accountingtransfer
