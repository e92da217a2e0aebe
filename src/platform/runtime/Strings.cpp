/*
 * Trims blanks at either end and searches text, passing 1-based positions to callers over Qt's
 * 0-based ones.
 */
#include "platform/runtime/Strings.h"

namespace runtime {

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}

qsizetype InStr(const QString& s, const QString& sought, qsizetype start, Qt::CaseSensitivity cs)
{
    if (start < 1)
        start = 1;
    if (start > s.size() + 1)
        return 0;
    // A miss is -1 in Qt, so adding 1 yields 0.
    return s.indexOf(sought, start - 1, cs) + 1;
}

} // namespace runtime
