/*
 * Reads the text of a date literal by trying the month-first form, then the year-first one, and
 * otherwise a time alone. Whatever follows the date goes to parseTime, and the result is valid
 * only when both halves are.
 */
#include "platform/dao/sql/DateLiteral.h"
#include "platform/runtime/TwoDigitYear.h"

#include <QRegularExpression>

namespace dao::sql {

namespace {

int fullYear(const QString& digits)
{
    return runtime::FullYear(digits.toInt(), int(digits.size()));
}

// Empty text: midnight. Invalid time: null QTime.
QTime parseTime(const QString& text, bool* ok)
{
    *ok = true;
    if (text.isEmpty())
        return QTime(0, 0);
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*(AM|PM)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch()) {
        *ok = false;
        return {};
    }
    int h = m.captured(1).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (h < 1 || h > 12) {
            *ok = false;
            return {};
        }
        // 12 wraps to 0 before the half is added: 12 AM gives 0, 12 PM gives 12 and 2 PM gives 14.
        h = (h % 12) + (half == QLatin1String("PM") ? 12 : 0);
    }
    // Seconds left out are captured as empty text, which toInt reads as 0.
    const QTime t(h, m.captured(2).toInt(), m.captured(3).toInt());
    *ok = t.isValid();
    return t;
}

} // namespace

QDateTime parseDateLiteral(const QString& text)
{
    static const QRegularExpression monthFirst(
        QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2}|\\d{4})(?:\\s+(.*))?$"));
    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})(?:\\s+(.*))?$"));
    const QString t = text.simplified();
    QDate date;
    QString timeText;
    if (const auto m = monthFirst.match(t); m.hasMatch()) {
        // "13/1/2000" matches this form and ends invalid, as there is no month 13; day and month
        // are not swapped.
        date = QDate(fullYear(m.captured(3)), m.captured(1).toInt(), m.captured(2).toInt());
        timeText = m.captured(4);
    } else if (const auto y = yearFirst.match(t); y.hasMatch()) {
        date = QDate(y.captured(1).toInt(), y.captured(2).toInt(), y.captured(3).toInt());
        timeText = y.captured(4);
    } else {
        date = QDate(1899, 12, 30);
        timeText = t;
        // Empty text is refused here because parseTime would take it for midnight.
        if (t.isEmpty())
            return {};
    }
    bool ok = false;
    const QTime time = parseTime(timeText, &ok);
    if (!date.isValid() || !ok)
        return {};
    return QDateTime(date, time);
}

} // namespace dao::sql
