#pragma once

#include <QDate>
#include <QString>

// The due date of a payment-terms rule: "C" cash, "N" net, "L" net on a day,
// "D" end of ten-day period, "F" end of month, "M" end of month on a day.
QDate CalculeDateEcheance(const QDate& reference, int jours, const QString& type, int jour, bool moisEntier);
