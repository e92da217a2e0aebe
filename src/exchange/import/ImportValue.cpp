/*
 * Turns one catalogue line of a source row into the value to store. The raw text goes through the
 * bounds, the translation table, the number check, the formula, the conversion to the line's type
 * and last the format codes, each step working on the result of the one before. An empty optional
 * drops the row; the context's refusal text is filled only where the user should be told why. A
 * null value inside the optional means an empty field, which the caller completes.
 */
#include "exchange/import/ImportValue.h"

#include "exchange/expressions/Expression.h"
#include "exchange/import/SourceImport.h"

#include "core/format/Arrondit.h"
#include "core/format/Dates.h"
#include "core/format/Numbers.h"
#include "core/format/Texte.h"
#include "core/settings/DocumentSettings.h"
#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <algorithm>
#include <QRegularExpression>
#include <QStringList>
#include <QStringTokenizer>

namespace {

// A number too large for a date serial overflows: no date either.
QVariant safeDate(const QVariant& v)
{
    try {
        return ValideDate(v);
    } catch (const runtime::RuntimeError&) {
        return QVariant();
    }
}

QString asText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        // Fifteen significant digits hide binary noise (0.1 + 0.2 gives "0.3"), and the decimal
        // mark is a point whatever the regional settings.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Bool:
        // Written so that a boolean line reads it back: "0" is in its list of false words and "-1"
        // is not.
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

// Below the start bound (sign -1) or above the end bound (sign 1).
bool outside(const LigneImport& l, const QString& value, const QString& bound, int sign)
{
    if (bound.isEmpty())
        return false;
    if (l.nombre()) {
        const double d = ConvertitNombre(value) - ConvertitNombre(bound);
        return sign < 0 ? d < 0 : d > 0;
    }
    if (l.date()) {
        const QVariant v = safeDate(value);
        const QVariant b = safeDate(bound);
        // Once a bound is set, a value that gives no date is outside it.
        if (v.isNull() || b.isNull())
            return true;
        // Negative when the value comes before the bound: the 8th against a bound on the 10th
        // gives -2, outside a start bound and inside an end bound.
        const qint64 d = b.toDate().daysTo(v.toDate());
        return sign < 0 ? d < 0 : d > 0;
    }
    // Texts compare character by character, so "10" comes before "9" and falls below a start bound
    // of "9".
    const int c = value.trimmed().compare(bound, Qt::CaseInsensitive);
    return sign < 0 ? c < 0 : c > 0;
}

// A text that is no date yet stays a text: a format code may still make one.
QVariant dateValue(const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    const QVariant d = safeDate(text);
    return d.isNull() ? QVariant(text) : d;
}

// Cuts the date out of the raw text at the places where the marks stand in the pattern: "20240315"
// with "AAAAMMJJ" gives "15/03/2024". A mark missing from the pattern leaves its part empty.
QString datePattern(const QString& raw, const QString& pattern)
{
    const QString p = pattern.toUpper();
    auto part = [&](const QString& mark) {
        const qsizetype at = p.indexOf(mark);
        return at < 0 ? QString() : raw.mid(at, mark.size());
    };
    // The long mark is sought first, because "AA" is also found inside "AAAA" and would keep "20"
    // of 2024.
    QString year = part(QStringLiteral("AAAA"));
    if (year.isEmpty())
        year = part(QStringLiteral("AA"));
    return part(QStringLiteral("JJ")) + QLatin1Char('/') + part(QStringLiteral("MM")) + QLatin1Char('/') + year;
}

QString withFormula(const LigneImport& l, QString value)
{
    // Without a position, the value already is the formula; applying it again would double a
    // prefix or an operation.
    if (l.position.trimmed().isEmpty() || l.formule.isEmpty())
        return value;
    if (l.nombre()) {
        // The formula continues the value, so it must begin with an operator: "12,5" with "*2" is
        // evaluated as "12.5*2" and gives "25".
        if (!QStringLiteral("+-*/").contains(l.formule.at(0)))
            return value;
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        if (comma >= 0)
            value[comma] = QLatin1Char('.');
        const QVariant r = EvalueExpression(value + l.formule);
        // An expression without a result gives an empty text, which readNumber turns into null
        // rather than 0.
        return r.isValid() ? QString::number(r.toDouble(), 'g', 15) : QString();
    }
    if (l.date())
        return datePattern(value, l.formule);
    // On other lines the formula is a prefix: "AB" before "12" gives "AB12".
    return l.formule + value;
}

// A number as files write it: a sign, digits grouped by spaces or not, one
// decimal mark (point or comma), an exponent. Anything else ("abc", "12 kg",
// "1.234,50") would be stored as another number than the file meant.
bool numberText(QString value)
{
    // Most numbers of a file are plain digits: no expression to run.
    const bool plainDigits = !value.isEmpty() && std::all_of(value.cbegin(), value.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (plainDigits)
        return true;
    static const QRegularExpression spaces(QStringLiteral("[\\s\\x{00A0}\\x{202F}]"));
    // No-break spaces are grouping marks too: "1 234,50" is matched as "1234,50".
    value.remove(spaces);
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    // An empty text is accepted as a missing number, not refused as a wrong one.
    return value.isEmpty() || number.match(value).hasMatch();
}

QString notANumber(const LigneImport& l, const QString& value)
{
    return QStringLiteral("« ") + value.trimmed().left(30) + QStringLiteral(" » n'est pas un nombre dans '") + l.designation
           + QLatin1Char('\'');
}

QString codeTooLong(const LigneImport& l, qsizetype size)
{
    // The label is appended after the arg calls, so a percent sign in it is not taken for a
    // placeholder.
    return QStringLiteral("code de %1 caractères pour %2 dans '").arg(size).arg(l.taille) + l.designation + QLatin1Char('\'');
}

QVariant readNumber(QString value, const QString& decimal)
{
    value = value.trimmed();
    if (value.isEmpty())
        return QVariant();
    // Up to 15 plain digits are a whole number read exactly: no regional
    // reading needed.
    if (value.size() <= 15 && std::all_of(value.cbegin(), value.cend(), [](QChar ch) {
            return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        })) {
        // Fifteen digits stay below 2 to the power 53, so each step is exact in a double: "120"
        // goes through 1, 12 and 120.
        double whole = 0;
        for (const QChar ch : value)
            whole = whole * 10 + (ch.unicode() - '0');
        return whole;
    }
    // Files and formula results may use the other decimal mark: with a regional comma, "12.5"
    // becomes "12,5" before it is read.
    const QString other = decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    const qsizetype at = value.indexOf(other);
    if (at >= 0)
        value.replace(at, 1, decimal);
    return ConvertitNombre(value);
}

// A code of the list applied to the value; false rejects the row.
bool applyCode(QStringView code, QVariant& v, const ContexteValeur& c)
{
    const DocumentSettings& s = documentSettings();
    // The value's text only for the codes that read it: a price is not
    // written out to be rounded.
    const auto text = [&v] { return asText(v); };
    // Case matters for this code: "M" raises the whole text, "m" its first letter alone. The
    // rounding codes accept either case, and an unknown code leaves the value as it is.
    if (code == QLatin1String("M") || code == QLatin1String("TM")) {
        v = text().toUpper();
    } else if (code == QLatin1String("m") || code == QLatin1String("1M")) {
        const QString t = text();
        v = t.left(1).toUpper() + t.mid(1);
    } else if (code == QLatin1String("CPT")) {
        const QString t = text();
        if (t.isEmpty())
            return true;
        // Accounts are brought to nine characters: "411" becomes "411000000" and "70710000012" is
        // cut to "707100000". "4A1" rejects the row, as its second character is no digit, while an
        // empty account passes.
        const QString account = (t + QString(9, QLatin1Char('0'))).left(9);
        if (account.size() < 2 || account[0] < QLatin1Char('1') || account[0] > QLatin1Char('9')
            || !account[1].isDigit())
            return false;
        v = account;
    } else if (code == QLatin1String("DS") || code == QLatin1String("JJMMAAAA") || code == QLatin1String("JJMMAA")) {
        // A value that is already a date is not parsed again; a text that cannot be read becomes
        // null, hence an empty field for the caller.
        const QVariant d = v.typeId() == QMetaType::QDate ? v : NormaliseDateImport(text());
        v = d;
    } else if (code == QLatin1String("MMAA")) {
        const QVariant d = v.typeId() == QMetaType::QDate ? v : NormaliseDateImport(text());
        // The result is a text such as "03/24", no longer a date.
        v = d.isNull() ? QString() : d.toDate().toString(QStringLiteral("MM/yy"));
    } else if (code.compare(QLatin1String("q"), Qt::CaseInsensitive) == 0) {
        v = Arrondit(ConvertitNombre(v), s.DecQte);
    } else if (code.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0) {
        v = Arrondit(ConvertitNombre(v), s.DecPU);
    } else if (code.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0) {
        v = Arrondit(ConvertitNombre(v), s.DecPTot);
    } else if (code.startsWith(QLatin1Char('S'))) {
        // What follows the "S" is a condition on the value as the codes before it left it; when it
        // fails, the row is dropped.
        return VerifieExpression(text(), code.mid(1).toString(), c.modele);
    }
    return true;
}

} // namespace

QVariant NormaliseDateImport(const QString& valeur)
{
    const QString v = valeur.trimmed();
    // Text with slashes, or with no number to read, has no digits to cut by position and goes
    // straight to the date reading.
    if (v.isEmpty() || ConvertitNombre(v) == 0 || v.contains(QLatin1Char('/')))
        return safeDate(v);
    const bool digits = std::all_of(v.begin(), v.end(), [](QChar c) { return c.isDigit(); });
    QString day = v.left(2);
    QString month;
    QString year;
    if (digits && v.size() == 8) {
        // Eight digits are DD MM YYYY: the century is kept.
        month = v.mid(2, 2);
        year = v.right(4);
    } else {
        // Six characters are taken as day, month and year in a row: "150324" gives 15/03/24. Any
        // other length is read with a separator after the day, so "15-03-24" gives the same.
        month = v.size() == 6 ? v.mid(2, 2) : v.mid(3, 2);
        year = v.right(2);
    }
    return safeDate(day + QLatin1Char('/') + month + QLatin1Char('/') + year);
}

std::optional<QVariant> ConvertitValeurImport(const LigneImport& l, const SourceImport& source,
                                              const ContexteValeur& c)
{
    const QString position = l.position.trimmed();
    const bool mapped = !position.isEmpty();
    const auto refused = [&c](const QString& why) {
        if (c.refus)
            *c.refus = why;
        return std::nullopt;
    };
    // Read as empty, the missing fields would store a price of 0.
    if (mapped && source.champManquant(position))
        return refused(QStringLiteral("ligne incomplète"));
    // Without a position, the formula is the value itself, the same constant for every row.
    QString value = mapped ? asText(source.valeur(position, l.longueur)) : l.formule;
    // Only text read from the file needs the OEM conversion; the definition's own constant does
    // not.
    if (c.oem && mapped)
        ConvertitOem(value);
    // The bounds apply to the text as read, before translation and formula. A row outside them is
    // left out by choice, so no refusal reason is set.
    if (outside(l, value, l.debut, -1) || outside(l, value, l.fin, 1))
        return std::nullopt;
    if (c.correspondances) {
        // The raw value must match exactly, spaces and case included.
        const auto it = c.correspondances->constFind(value);
        if (it != c.correspondances->constEnd())
            value = *it;
    }
    // Placed after the translation, so that a table can turn a word into a number, and before the
    // formula, which must receive a number.
    if (l.nombre() && !numberText(value))
        return refused(notANumber(l, value));
    value = withFormula(l, value);
    QVariant v;
    // A code of 12 characters for a size of 10 is refused, where an ordinary text of the same type
    // is cut to 10.
    if (c.code && l.type == 10 && l.taille > 0) {
        v = value.trimmed();
        if (v.toString().size() > l.taille)
            return refused(codeTooLong(l, v.toString().size()));
    } else if (l.nombre())
        v = readNumber(value, c.decimal);
    else if (l.booleen())
        v = !QStringList{"", "0", "NON", "N", "NO", "FAUX", "FALSE"}.contains(value.trimmed().toUpper());
    else if (l.date())
        v = dateValue(value.trimmed());
    else
        v = (l.type == 10 && l.taille > 0 ? value.left(l.taille) : value).trimmed();
    if (l.format.isEmpty())
        return v;
    // Codes apply from left to right and the first rejection ends the row, so a rounding code
    // placed before a condition makes the condition see the rounded number.
    for (const QStringView code : qTokenize(l.format, QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!applyCode(code.trimmed(), v, c))
            return std::nullopt;
    return v;
}
