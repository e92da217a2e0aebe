/*
 * Turns what a user types as a selection into an SQL condition on one column. The text is cut at
 * commas; a part holding ">" goes to range, any other to value, and the resulting conditions are
 * joined with OR. An empty string means no restriction, while nullopt means that a part was
 * refused and the user has been told. Callers must keep these two results apart.
 */
#include "printing/criteria/CritereSql.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"

#include <QRegularExpression>

namespace printing::criteria {

namespace {

// The last character of Latin-1, used to fill an upper bound so that it sorts after texts with the
// same beginning.
const QChar kHighest(0x00FF);

// Accepts "12", "-3.5", "12." and ".5"; refuses a lone "." and exponents such as "1e3". Accepted
// text goes into the SQL unquoted.
bool isNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

// Digits and the engine's pattern characters only: a numeric pattern is
// compared as text.
bool isNumericPattern(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9.+\\-*?#\\[\\]!]+$"));
    return pattern.match(text).hasMatch();
}

void refuse(const QString& part)
{
    AfficheMessage(QStringLiteral("!#La sélection « ") + part
                       + QStringLiteral(" » n'est pas un nombre.@Saisissez des nombres ou des plages « début>fin »,"
                                        " séparés par des virgules."),
                   QStringLiteral("Critères de sélection"));
}

QString quoted(const QString& text) { return sqlText(text, QLatin1Char('\'')); }

// With prefixe set and longueurMax 4, "AB>AC" runs from "AB" plus two spaces to "AC" plus two
// fillers, so "AC12" is included. An empty bound stays empty, which keeps the range open on that
// side.
QString padded(const QString& bound, QChar filler, const ColonneCritere& c)
{
    if (!c.prefixe || bound.isEmpty() || bound.size() >= c.longueurMax)
        return bound;
    return bound + QString(c.longueurMax - bound.size(), filler);
}

// The condition of "low>high"; empty when neither bound is given, nullopt
// when a numeric bound is refused.
std::optional<QString> range(const QString& part, qsizetype gt, const QString& column, const ColonneCritere& c)
{
    QString low = part.left(gt).trimmed();
    QString high = part.mid(gt + 1);
    if (c.numerique) {
        high = high.trimmed();
        for (const QString& bound : {low, high})
            if (!bound.isEmpty() && !isNumber(bound)) {
                refuse(part);
                return std::nullopt;
            }
    } else {
        low = padded(low, QLatin1Char(' '), c);
        high = padded(high, kHighest, c);
    }
    auto literal = [&](const QString& v) { return c.numerique ? v : quoted(v); };
    if (!low.isEmpty() && !high.isEmpty())
        return QLatin1Char('(') + column + QStringLiteral(" BetWeen ") + literal(low) + QStringLiteral(" AND ") + literal(high)
            + QLatin1Char(')');
    if (!low.isEmpty())
        return QLatin1Char('(') + column + QStringLiteral(" >= ") + literal(low) + QLatin1Char(')');
    if (!high.isEmpty())
        return QLatin1Char('(') + column + QStringLiteral(" <= ") + literal(high) + QLatin1Char(')');
    return QString();
}

std::optional<QString> value(QString part, const QString& column, const ColonneCritere& c)
{
    // With longueurMax 4, "AB" becomes "AB*" and matches by beginning, while a full-length "ABCD"
    // is compared with "=".
    if (c.prefixe && part.size() < c.longueurMax && !part.endsWith(QLatin1Char('*')))
        part += QLatin1Char('*');
    // Only "*" or "[" switches to Like; a "?" or "#" acts as a pattern character just when one of
    // them is present too.
    const bool pattern = part.contains(QLatin1Char('*')) || part.contains(QLatin1Char('['));
    const QString op = pattern ? QStringLiteral(" Like ") : QStringLiteral(" = ");
    QString literal;
    if (c.numerique) {
        if (pattern ? !isNumericPattern(part) : !isNumber(part)) {
            refuse(part);
            return std::nullopt;
        }
        literal = pattern ? quoted(part) : part;
    } else {
        // Two double quotes stand for the empty text, which cannot be typed directly because an
        // empty part ends the loop in ConstruitCritereSql.
        literal = quoted(part == QLatin1String("\"\"") ? QString() : part);
    }
    return QLatin1Char('(') + column + op + literal + QLatin1Char(')');
}

} // namespace

std::optional<QString> ConstruitCritereSql(const QString& saisie, const ColonneCritere& c)
{
    const QString column = c.table.isEmpty() ? c.champ : c.table + QLatin1Char('.') + c.champ;
    QString rest = saisie.trimmed();
    QString conditions;
    // "Tout" is compared with all that remains, so alone it gives no restriction, and after "5,"
    // it ends the list.
    while (!rest.isEmpty() && rest.compare(QLatin1String("Tout"), Qt::CaseInsensitive) != 0) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        const QString part = (comma < 0 ? rest : rest.left(comma)).trimmed();
        rest = comma < 0 ? QString() : rest.mid(comma + 1).trimmed();
        if (part.isEmpty())
            break;
        const qsizetype gt = part.indexOf(QLatin1Char('>'));
        const std::optional<QString> condition = gt >= 0 ? range(part, gt, column, c) : value(part, column, c);
        // One refused part discards the whole selection, including conditions already built.
        if (!condition)
            return std::nullopt;
        // A lone ">" has no bounds and adds nothing; skipping it avoids a dangling OR.
        if (condition->isEmpty())
            continue;
        if (!conditions.isEmpty())
            conditions += QStringLiteral(" OR ");
        conditions += *condition;
    }
    // On a numeric column T.N without prefixe, "5,10>20" gives ((T.N = 5) OR (T.N BetWeen 10 AND
    // 20)). The outer parentheses keep the OR together when the caller adds other conditions with
    // AND.
    return conditions.isEmpty() ? QString() : QLatin1Char('(') + conditions + QLatin1Char(')');
}

} // namespace printing::criteria
