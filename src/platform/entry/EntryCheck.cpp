/*
 * Checks a typed text against its EntryFormat and returns it in normal form, or refused with a
 * French message. checkEntry() picks the checker by type; each one cleans the text, applies the
 * format's rules and answers with an EntryCheck, built by refuse() on failure. numberBounds()
 * serves both the number check and its message, so the limits shown are the limits applied.
 * convertCase() and acceptsCharacter() judge single characters, while matchesPattern() judges a
 * whole text.
 */
#include "platform/entry/EntryCheck.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

#include "platform/entry/CompanyDecimals.h"
#include "platform/runtime/TwoDigitYear.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Regional.h"

namespace entry {

namespace {

const QString kMandatory = QStringLiteral("La saisie de cette zone est obligatoire.");
const QString kNotAllowed = QStringLiteral("La valeur saisie n'est pas autorisée.");

// The year goes to FullYear as a four-digit one from 100 up and as a two-digit one below: 2025
// passes 4, while 25 and 0025 pass 2.
int expandYear(int y)
{
    return runtime::FullYear(y, y >= 100 ? 4 : 2);
}

// Day-first entries: "15/03/25", "15.3.2025", "150325", "15032025", "1503";
// a missing year is the current one.
std::optional<QDate> readDate(const QString& text)
{
    const QString t = text.trimmed();
    QList<int> parts;
    if (t.contains(QRegularExpression(QStringLiteral("[/.\\-]")))) {
        for (const QString& p : t.split(QRegularExpression(QStringLiteral("[/.\\-]")))) {
            bool ok = false;
            // An empty part fails too, so 15//25 is refused.
            parts << p.trimmed().toInt(&ok);
            if (!ok)
                return std::nullopt;
        }
    } else if (t.contains(QRegularExpression(QStringLiteral("^\\d+$"))) && (t.size() == 4 || t.size() == 6 || t.size() == 8)) {
        // Cut by position: 15032025 gives 15, 03 and 2025, while 1503 gives only day and month.
        parts << t.left(2).toInt() << t.mid(2, 2).toInt();
        if (t.size() > 4)
            parts << t.mid(4).toInt();
    } else {
        return std::nullopt;
    }
    if (parts.size() == 2)
        parts << QDate::currentDate().year();
    if (parts.size() != 3)
        return std::nullopt;
    // The parts are in day, month, year order and QDate wants the reverse. A day the month lacks,
    // such as 31/02, makes an invalid date and is refused.
    const QDate d(expandYear(parts[2]), parts[1], parts[0]);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Reads a month and a year, separated or as 4 or 6 characters: 0325 gives 03 and 25, 032025 gives
// 03 and 2025. The result is the first day of that month.
std::optional<QDate> readMonthYear(const QString& text)
{
    const QString t = text.trimmed();
    QStringList p = t.split(QRegularExpression(QStringLiteral("[/.\\-]")));
    if (p.size() == 1 && (t.size() == 4 || t.size() == 6))
        p = {t.left(2), t.mid(2)};
    if (p.size() != 2)
        return std::nullopt;
    bool okM = false, okY = false;
    const int m = p[0].toInt(&okM), y = p[1].toInt(&okY);
    const QDate d(expandYear(y), m, 1);
    // An unreadable year comes out as 0, which could still make a valid date, so the flags are
    // tested as well.
    if (!okM || !okY || !d.isValid())
        return std::nullopt;
    return d;
}

// Reads 14:30, 14h30, 14.30 or 1430. Hours alone are refused: 14h leaves an empty second part.
std::optional<QTime> readTime(const QString& text)
{
    const QString t = text.trimmed();
    QStringList p = t.split(QRegularExpression(QStringLiteral("[:hH.]")));
    if (p.size() == 1 && t.size() == 4)
        p = {t.left(2), t.mid(2)};
    if (p.size() != 2)
        return std::nullopt;
    bool okH = false, okM = false;
    const QTime tm(p[0].toInt(&okH), p[1].toInt(&okM));
    // Unreadable parts come out as 0 and would pass for midnight without the two flags.
    if (!okH || !okM || !tm.isValid())
        return std::nullopt;
    return tm;
}

std::optional<double> readEnteredNumber(QString t)
{
    const auto& reg = runtime::regional();
    t = t.trimmed();
    // Thousands separators go before the decimal one is turned into a point. Where they are
    // points, 1.234,5 becomes 1234,5 and then 1234.5; in the other order the decimal point would
    // be removed with them.
    if (!reg.thousands.isEmpty())
        t.remove(reg.thousands);
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.replace(reg.decimal, QStringLiteral("."));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // An empty entry counts as 0, and the bounds decide whether it is accepted.
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Largest value that fits the digits: 3 digits and 2 decimals give 1000 - 0.01 = 999.99, and 3
// digits alone give 1000 - 1 = 999.
double nines(int digits, int decimals)
{
    return std::pow(10.0, digits) - std::pow(10.0, -decimals);
}

EntryCheck refuse(const QString& text, const QString& why)
{
    EntryCheck r;
    r.ok = false;
    r.text = text;
    r.error = why;
    return r;
}

QString padded(const EntryFormat& f, const QString& text)
{
    if (f.padChar.isNull() || f.length <= 0 || text.isEmpty() || text.size() >= f.length)
        return text;
    // The names are crossed: padRight puts the filler after the text. For length 6 and filler 0,
    // 42 becomes 420000 with it and 000042 without.
    return f.padRight ? text.leftJustified(f.length, f.padChar) : text.rightJustified(f.length, f.padChar);
}

EntryCheck checkText(const EntryFormat& f, const QString& text)
{
    QString t = text;
    if (f.letters == LetterCase::Upper)
        t = t.toUpper();
    // A text too long is cut, not refused, and the characters cut off are not checked.
    if (f.length > 0 && t.size() > f.length)
        t.truncate(f.length);
    if (t.trimmed().isEmpty())
        return f.mandatory ? refuse(t, kMandatory) : EntryCheck{true, t, 0, {}};
    for (QChar c : t)
        if (!acceptsCharacter(f, c))
            return refuse(t, kNotAllowed);
    // Padding follows the character check, so the filler need not be an allowed character, but
    // precedes the pattern, which sees the padded text.
    t = padded(f, t);
    if (!f.pattern.isEmpty() && !matchesPattern(t, f.pattern))
        return refuse(t, kNotAllowed);
    return {true, t, 0, {}};
}

EntryCheck checkAccount(const EntryFormat& f, const QString& text)
{
    QString t = text.trimmed().toUpper();
    // Drops the two characters !# that open the message.
    const QString why = entryErrorText(f).mid(2);
    if (t.isEmpty())
        return f.mandatory ? refuse(t, why) : EntryCheck{true, t, 0, {}};
    if (t.size() > 9 || !t.contains(QRegularExpression(QStringLiteral("^[0-9]{2}[0-9A-Z]*$"))))
        return refuse(t, why);
    // Filled up to nine characters before the roots and the pattern are tested: 411 becomes
    // 411000000, and a pattern must match that full form.
    t = t.leftJustified(9, QLatin1Char('0'));
    // A format without roots accepts any beginning.
    bool rooted = f.roots.isEmpty();
    for (const QString& root : f.roots)
        rooted = rooted || t.startsWith(root, Qt::CaseInsensitive);
    if (!rooted || (!f.pattern.isEmpty() && !matchesPattern(t, f.pattern)))
        return refuse(t, why);
    return {true, t, 0, {}};
}

EntryCheck checkNumber(const EntryFormat& f, const QString& text)
{
    const QString why = entryErrorText(f).mid(2);
    const auto v = readEnteredNumber(text);
    if (!v)
        return refuse(text, why);
    // A negative count of decimals is taken as none.
    const int dec = std::max(0, f.effectiveDecimals());
    // Half up, as the program rounds amounts.
    const double factor = std::pow(10.0, dec);
    // The excess over one half makes up for binary residue: 1.005 * 100 is slightly under 100.5,
    // yet gives 101 and so 1.01. Halves go up for negative values too: -2.5 without decimals gives
    // -2.
    const double value = std::floor(*v * factor + 0.500001) / factor;
    const NumberBounds b = numberBounds(f);
    // The rounded value is what is tested: with a limit of 999.99, 999.996 becomes 1000.00 and is
    // refused. The margin keeps a value equal to a bound from failing on residue.
    if (value < b.lower - 1e-9 || value > b.upper + 1e-9)
        return refuse(text, why);
    EntryCheck r;
    r.number = value;
    r.text = numberText(value, dec, f.blankZero);
    // Width counts the separator: 4 digits and 2 decimals give 7, so 12.5 is written as 0012 and
    // 50 around the separator. Negative values are left out, since the zeros would land before the
    // minus sign, and a blanked zero stays blank.
    if (f.zeroPadded && f.digits > 0 && value >= 0 && !r.text.isEmpty()) {
        const int width = f.digits + (dec > 0 ? dec + 1 : 0);
        r.text = r.text.rightJustified(width, QLatin1Char('0'));
    }
    return r;
}

} // namespace

// Gives callers elsewhere the reader that checkDate() uses, so both accept the same entries.
std::optional<QDate> readDayFirstDate(const QString& text)
{
    return readDate(text);
}

namespace {

EntryCheck checkDate(const EntryFormat& f, const QString& text)
{
    const QString why = entryErrorText(f).mid(2);
    if (text.trimmed().isEmpty())
        return f.mandatory ? refuse(text, why) : EntryCheck{true, QString(), 0, {}};
    switch (f.dateKind) {
    case DateKind::MonthYear:
        if (const auto d = readMonthYear(text))
            return {true, d->toString(QStringLiteral("MM/yy")), 0, {}};
        break;
    case DateKind::HourMinute:
        if (const auto t = readTime(text))
            return {true, t->toString(QStringLiteral("HH:mm")), 0, {}};
        break;
    default:
        // The text returned has a two-digit year however it was typed: 15032025 comes back as
        // 15/03/25.
        if (const auto d = readDate(text))
            return {true, d->toString(QStringLiteral("dd/MM/yy")), 0, {}};
        break;
    }
    return refuse(text, why);
}

EntryCheck checkChoice(const EntryFormat& f, const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return f.mandatory ? refuse(text, kMandatory) : EntryCheck{true, QString(), 0, {}};
    for (const QString& c : f.choices)
        if (choiceLetter(c) == t)
            return {true, t, 0, {}};
    // An open list accepts a value outside its choices and returns it in capitals; a closed one
    // refuses it with the text as typed.
    return f.closedList ? refuse(text, kNotAllowed) : EntryCheck{true, t, 0, {}};
}

} // namespace

NumberBounds numberBounds(const EntryFormat& f)
{
    // Limits are narrowed in steps: this wide default, then the digits, then the format's own
    // bounds, which can tighten the range but not widen it. With 3 digits, 2 decimals and a lower
    // bound of 0, the range is 0 to 999.99.
    NumberBounds b{-1e14, 1e14};
    const int dec = std::max(0, f.effectiveDecimals());
    if (f.digits > 0 || dec > 0) {
        b.upper = nines(f.digits, dec);
        b.lower = -b.upper;
    }
    if (f.lower)
        b.lower = std::max(b.lower, *f.lower);
    if (f.upper)
        b.upper = std::min(b.upper, *f.upper);
    return b;
}

EntryCheck checkEntry(const EntryFormat& f, const QString& text)
{
    switch (f.type) {
    case TypeNumber:
        return checkNumber(f, text);
    case TypeDate:
        return checkDate(f, text);
    case TypeChoice:
        return checkChoice(f, text);
    case TypeAccount:
        return checkAccount(f, text);
    // Any other type follows the text rules.
    default:
        return checkText(f, text);
    }
}

// Accounts are put in capitals whatever the format says, because acceptsCharacter() takes only A
// to Z for them. A lowercase letter has to pass through here first.
QChar convertCase(const EntryFormat& f, QChar c)
{
    return f.letters == LetterCase::Upper || f.type == TypeAccount ? c.toUpper() : c;
}

// Looks at the character alone, not its place: a minus sign passes for a number here even in the
// middle, and checkNumber() settles whether the whole can be read.
bool acceptsCharacter(const EntryFormat& f, QChar c)
{
    if (f.type == TypeNumber)
        return c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('-')
               || c == QLatin1Char(' ');
    if (f.type == TypeAccount)
        return c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    if (f.allowed.isEmpty())
        return c.isPrint() || c == QLatin1Char(' ');
    // "[A-Z][0-9]", "@C" (digits), "@L" (letters), or literal characters.
    const QString& a = f.allowed;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i) == QLatin1Char('[')) {
            const int end = a.indexOf(QLatin1Char(']'), i);
            // An unclosed bracket ends the search, and nothing after it counts.
            if (end < 0)
                break;
            const QString cls = a.mid(i + 1, end - i - 1);
            for (int k = 0; k < cls.size(); ++k) {
                // A dash makes a range only between two characters; first or last in the brackets
                // it stands for itself. In [A-Z_], A to Z is tested, the jump skips the dash and
                // the Z, and the underscore is tested alone.
                if (k + 2 < cls.size() && cls.at(k + 1) == QLatin1Char('-')) {
                    if (c >= cls.at(k) && c <= cls.at(k + 2))
                        return true;
                    k += 2;
                } else if (c == cls.at(k)) {
                    return true;
                }
            }
            i = end;
        } else if (a.at(i) == QLatin1Char('@') && i + 1 < a.size()) {
            // Takes the letter after @ as well, so that @C accepts digits and not the letter C. An
            // @ ending the list is a literal.
            const QChar k = a.at(++i).toUpper();
            if ((k == QLatin1Char('C') && c.isDigit()) || (k == QLatin1Char('L') && c.isLetter()))
                return true;
        } else if (a.at(i) == c) {
            return true;
        }
    }
    return false;
}

// Rewrites the wildcards as a regular expression that must cover the whole text, case ignored:
// ##[!A]* becomes [0-9][0-9][^A].* and accepts 41B7 but not 41A7.
bool matchesPattern(const QString& text, const QString& pattern)
{
    QString rx;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else if (c == QLatin1Char('#'))
            rx += QStringLiteral("[0-9]");
        else if (c == QLatin1Char('[')) {
            const int end = pattern.indexOf(QLatin1Char(']'), i);
            if (end < 0) {
                // A bracket that is never closed stands for itself.
                rx += QRegularExpression::escape(QString(c));
                continue;
            }
            QString cls = pattern.mid(i + 1, end - i - 1);
            if (cls.startsWith(QLatin1Char('!')))
                cls[0] = QLatin1Char('^');
            rx += QLatin1Char('[') + cls + QLatin1Char(']');
            i = end;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx), QRegularExpression::CaseInsensitiveOption);
    // A pattern that makes an invalid expression matches nothing, so the entry is refused.
    return re.isValid() && re.match(text).hasMatch();
}

QString numberText(double value, int decimals, bool blankZero)
{
    // Tests the value before rounding: 0.001 with 2 decimals is still written as a zero.
    // checkNumber() passes a value already rounded.
    if (blankZero && value == 0)
        return QString();
    QString s = QString::number(value, 'f', std::max(0, decimals));
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        s.remove(0, 1); // no "-0,00"
    // Comes last, because the test for a negative zero above looks for a point.
    s.replace(QLatin1Char('.'), runtime::regional().decimal);
    return s;
}

// Builds the message for numbers, dates and accounts, and an empty text for the other types, whose
// checkers use the fixed messages. The number, date and account checkers cut the first two
// characters, so each message must keep its two-character opening.
QString entryErrorText(const EntryFormat& f)
{
    if (f.type == TypeNumber) {
        const NumberBounds b = numberBounds(f);
        const int decimals = std::max(0, f.effectiveDecimals());
        // The picture follows the decimals, so 2 of them give #,0.00 for both limits.
        QString picture = QStringLiteral("#,0");
        if (decimals > 0)
            picture += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        return QStringLiteral("!#Vous devez saisir une valeur@comprise entre ") + runtime::Format(b.lower, picture)
               + QStringLiteral(" et ") + runtime::Format(b.upper, picture);
    }
    if (f.type == TypeDate)
        return QStringLiteral("!#La date saisie est invalide !");
    if (f.type == TypeAccount) {
        QString text = QStringLiteral("!#Le compte saisi est invalide.@@")
                       + QStringLiteral("Un compte doit être constitué de 2 chiffres@")
                       + QStringLiteral("suivis de 7 caractères alphanumériques.");
        const QStringList& roots = f.roots;
        if (!roots.isEmpty()) {
            // The last root is joined by a word and the others by commas: 401, 404 and 411 read
            // "401, 404 ou 411".
            QString joined = roots.last();
            if (roots.size() > 1)
                joined = QStringList(roots.mid(0, roots.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" ou ")
                         + roots.last();
            text += QStringLiteral("@@Le compte attendu ici doit être de@racine ") + joined + QLatin1Char('.');
        }
        return text;
    }
    return QString();
}

} // namespace entry
