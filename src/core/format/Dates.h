#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// "dd/mm/yy"; Null gives the empty text.
QString FormateDateCourte(const QVariant& valeur);

// The value as a date (QDate), or a null QVariant when it is no date. A year
// typed with two digits belongs to 2000-2029 for 00-29 and to 1930-1999 for
// 30-99; a year typed with four digits is kept as typed.
QVariant ValideDate(const QVariant& valeur);
