#pragma once

#include "platform/dao/storage/Collation.h"
#include "platform/dao/storage/Storage.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// What the translated SQL shares with the database layer's storage: dates
// are day numbers, yes/no values -1/0, text compared by the layer's collation.
namespace dao::sql {

inline constexpr const char* kTextCollation = dao::kCollationName;

// A date literal as SQLite text: its day number.
QString dateLiteral(const QDateTime& value);

// The date a value read from a column stands for: a day number, or a text
// the language reads as a date. Invalid when it is neither.
QDateTime dateFromStored(const QVariant& value);

} // namespace dao::sql
