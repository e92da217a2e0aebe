/*
 * Converts between dates and stored day numbers: dateLiteral writes a date as SQLite text, and
 * dateFromStored turns numbers, Qt dates and readable texts back into a QDateTime.
 */
#include "platform/dao/sql/Dialect.h"

#include "platform/runtime/Conversions.h"

namespace dao::sql {

QString dateLiteral(const QDateTime& value)
{
    // 17 significant digits keep the time of day exact to the millisecond.
    return QString::number(storage::dateToSerial(value), 'g', 17);
}

QDateTime dateFromStored(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return storage::serialToDate(value.toDouble());
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    default:
        break;
    }
    // Asked before CDate, so that a text that is no date ends as an invalid value.
    if (!runtime::IsDate(value))
        return {};
    return runtime::CDate(value);
}

} // namespace dao::sql
