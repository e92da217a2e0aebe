#pragma once

#include <QDate>

// Weeks run Monday to Sunday.

// The Monday of the date's week; its Sunday when `fin` is 1. A null date
// gives a null date.
QDate DebutSemaine(const QDate& jour, int fin = 0);

// The second date lies in the first date's week.
bool EstDansSemaine(const QDate& semaine, const QDate& jour);
