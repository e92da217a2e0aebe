#pragma once

#include <QString>

// The language's text functions, 1-based where the language counts from 1.
namespace runtime {

inline QString Left(const QString& s, qsizetype n) { return s.left(qMax<qsizetype>(n, 0)); }
inline QString Right(const QString& s, qsizetype n) { return s.right(qMax<qsizetype>(n, 0)); }
inline QString Mid(const QString& s, qsizetype start) { return start <= 1 ? s : s.mid(start - 1); }
inline QString Mid(const QString& s, qsizetype start, qsizetype length)
{
    return start < 1 ? s.left(qMax<qsizetype>(length, 0)) : s.mid(start - 1, qMax<qsizetype>(length, 0));
}
// Trims blanks only, as the language does (not tabs or line breaks).
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
inline QString UCase(const QString& s) { return s.toUpper(); }
inline QString LCase(const QString& s) { return s.toLower(); }
inline QString Space(qsizetype n) { return QString(qMax<qsizetype>(n, 0), QLatin1Char(' ')); }
// 1-based position of the sought text from start, 0 when absent.
qsizetype InStr(const QString& s, const QString& sought, qsizetype start = 1,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace runtime
