/*
 * Works out what a new row gets from the text of a field's default, and gives stored values their
 * engine types. defaultValueOf tries text literals, clock words, boolean words and numbers in that
 * order, then sends the result through toStorage and engineValue, so a default has the type a read
 * would give. readsTheClock tests the same clock words, so both lists must change together.
 */
#include "platform/dao/FieldDefaults.h"

#include "platform/dao/Sqlite.h"
#include "platform/dao/storage/Storage.h"
#include "platform/dao/storage/Types.h"

#include <QDateTime>

namespace dao::detail {

namespace {

// The value of a default expression at AddNew: literals, and the date
// functions the table declarations use.
QString defaultExpression(const FieldInfo& f)
{
    QString d = f.defaultValue.trimmed();
    // One leading equals sign is optional: "= Now()" and "Now()" both end as "Now()".
    if (d.startsWith('='))
        d = d.mid(1).trimmed();
    return d;
}

} // namespace

QVariant engineValue(int type, const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return QVariant();
    switch (type) {
    case dbBoolean: return QVariant(stored.toLongLong() != 0);
    case dbByte: case dbInteger: case dbLong: return QVariant(stored.toInt());
    case dbSingle: return QVariant(float(stored.toDouble()));
    case dbCurrency: case dbDouble: return QVariant(stored.toDouble());
    case dbDate: return QVariant(storage::serialToDate(stored.toDouble()));
    case dbLongBinary: return QVariant(stored.toByteArray());
    case dbText: case dbMemo: return QVariant(stored.toString());
    default: return stored;
    }
}

bool readsTheClock(const FieldInfo& f)
{
    const QString d = defaultExpression(f);
    QString text;
    // The literal test comes first so that a text which merely spells now is not taken for the
    // clock.
    if (d.isEmpty() || textLiteral(d, &text))
        return false;
    const QString lower = d.toLower();
    return lower == QLatin1String("date()") || lower == QLatin1String("date") || lower == QLatin1String("now()")
        || lower == QLatin1String("now");
}

QVariant defaultValueOf(const FieldInfo& f)
{
    const QString d = defaultExpression(f);
    if (d.isEmpty())
        return QVariant();
    QString text;
    if (textLiteral(d, &text))
        return engineValue(f.type, toStorage(f.type, text));
    const QString lower = d.toLower();
    if (lower == QLatin1String("date()") || lower == QLatin1String("date"))
        return engineValue(f.type, toStorage(f.type, QDateTime(QDate::currentDate(), QTime(0, 0))));
    if (lower == QLatin1String("now()") || lower == QLatin1String("now"))
        return engineValue(f.type, toStorage(f.type, QDateTime::currentDateTime()));
    if (lower == QLatin1String("true") || lower == QLatin1String("vrai") || lower == QLatin1String("yes"))
        return engineValue(f.type, toStorage(f.type, true));
    if (lower == QLatin1String("false") || lower == QLatin1String("faux") || lower == QLatin1String("no"))
        return engineValue(f.type, toStorage(f.type, false));
    bool ok = false;
    const double number = d.toDouble(&ok);
    if (ok)
        return engineValue(f.type, toStorage(f.type, number));
    return QVariant();
}

} // namespace dao::detail
