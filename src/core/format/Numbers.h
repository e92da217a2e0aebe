#pragma once

#include <QString>
#include <QVariant>

// Any entered value as a double: the regional reading ("12,5"), else the
// plain reading up to the first foreign character ("12abc" is 12), else 0.
double ConvertitNombre(const QVariant& value);

// The number for an SQL text: "1234.5" (point, no grouping).
QString FormateNombreSql(const QVariant& value);

// "1 234,50" with two decimals; zero shows as nothing.
QString FormateNombre(const QVariant& value, int decimals);
