#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// "dd/mm/yy"; Null gives the empty text.
QString FormateDateCourte(const QVariant& valeur);

// The value as a date (QDate), or a null QVariant when it is no date. A year
// typed with two digits as runtime::FullYear reads it (in 2026, 00-46 are
// 2000-2046); a year typed with four digits is kept as typed.
QVariant ValideDate(const QVariant& valeur);
