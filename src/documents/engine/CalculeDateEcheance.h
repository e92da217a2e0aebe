#pragma once

#include <QDate>
#include <QString>

// The due date of a payment-terms rule: "C" cash, "N" net, "L" net on a day,
// "D" end of ten-day period, "F" end of month, "M" end of month on a day.
// An invalid date when the reference or the rule is not usable (another
// letter, negative days, a day of month past 31).
QDate CalculeDateEcheance(const QDate& reference, int jours, const QString& type, int jour, bool moisEntier);
