/*
 * Writes a date through a picture such as "dd/mm/yyyy hh:mm", with French day and month names.
 * tokenize cuts the picture into runs of one letter and literal pieces, then settles in a second
 * pass which "m" runs mean minutes. render turns one token into text, and formatDate joins the
 * results in order.
 */
#include "platform/runtime/DatePicture.h"

#include "platform/runtime/Regional.h"

namespace runtime {

namespace {

const char* const kDayNames[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
const char* const kMonthNames[] = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet",
                                   "août", "septembre", "octobre", "novembre", "décembre"};

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A run of one picture letter, whose length selects the form shown, or a piece of literal text,
// for which count stays 0.
struct Token {
    QChar letter; // lower case; null for literal text
    int count = 0;
    QString text;
};

QList<Token> tokenize(const QString& section)
{
    QList<Token> tokens;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            const qsizetype stop = end < 0 ? section.size() : end;
            tokens.append({QChar(), 0, section.mid(i + 1, stop - i - 1)});
            // Leaves i on the closing quote, which the loop's own step then passes.
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                tokens.append({QChar(), 0, QString(section.at(++i))});
        } else if (QStringLiteral("dmyhns").contains(lower)) {
            int n = 1;
            while (i + 1 < section.size() && section.at(i + 1).toLower() == lower) {
                ++n;
                ++i;
            }
            tokens.append({lower, n, QString()});
        } else if (c == QLatin1Char('/')) {
            // Resolved here to the regional separator, so render treats it as any other literal.
            tokens.append({QChar(), 0, regional().dateSeparator});
        } else {
            tokens.append({QChar(), 0, QString(c)});
        }
    }
    // "m" right after an hour or right before seconds means minutes.
    QChar previous;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        Token& t = tokens[k];
        // Literals leave `previous` alone, so the ":" in "hh:mm" does not hide the hour from the
        // minutes.
        if (t.letter.isNull())
            continue;
        // In "dd/mm/yyyy hh:mm" the first run follows "d" and precedes "y", so it stays a month;
        // the second follows "h" and becomes "n". Runs of three or more are month names and are
        // never changed.
        if (t.letter == QLatin1Char('m') && t.count <= 2) {
            QChar next;
            for (qsizetype j = k + 1; j < tokens.size() && next.isNull(); ++j)
                next = tokens[j].letter;
            if (previous == QLatin1Char('h') || next == QLatin1Char('s'))
                t.letter = QLatin1Char('n');
        }
        previous = t.letter;
    }
    return tokens;
}

// The date must be valid: dayOfWeek() and month() count from 1 and index the name tables less one,
// which an invalid date's 0 would put before the start.
QString render(const Token& t, const QDateTime& v)
{
    const QDate d = v.date();
    const QTime tm = v.time();
    switch (t.letter.unicode()) {
    case 'd':
        if (t.count == 1)
            return QString::number(d.day());
        if (t.count == 2)
            return two(d.day());
        if (t.count == 3)
            return QString::fromUtf8(kDayNames[d.dayOfWeek() - 1]).left(3);
        return QString::fromUtf8(kDayNames[d.dayOfWeek() - 1]);
    case 'm':
        if (t.count == 1)
            return QString::number(d.month());
        if (t.count == 2)
            return two(d.month());
        // Four letters, not three, keep "juin" and "juil" apart. The cut comes after the UTF-8
        // decoding, so "é" counts as one character in "févr".
        if (t.count == 3)
            return QString::fromUtf8(kMonthNames[d.month() - 1]).left(4);
        return QString::fromUtf8(kMonthNames[d.month() - 1]);
    case 'y':
        if (t.count == 1)
            return QString::number(d.dayOfYear());
        if (t.count == 2)
            return two(d.year() % 100);
        return QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
    case 'h':
        return t.count == 1 ? QString::number(tm.hour()) : two(tm.hour());
    case 'n':
        return t.count == 1 ? QString::number(tm.minute()) : two(tm.minute());
    case 's':
        return t.count == 1 ? QString::number(tm.second()) : two(tm.second());
    // Literal tokens have a null letter, which matches none of the cases above.
    default:
        return t.text;
    }
}

} // namespace

QString formatDate(const QDateTime& value, const QString& section)
{
    QString out;
    for (const Token& t : tokenize(section))
        out += render(t, value);
    return out;
}

} // namespace runtime
