#include "lists/sql/SqlLiterals.h"

#include "core/format/Numbers.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace lists {

namespace {

const QChar kQuote = QLatin1Char('"');

// A parameter name stays inside its brackets: no bracket or quote in it.
bool safeParameterName(const QString& name)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]\"'#;]"));
    return !name.trimmed().isEmpty() && !name.contains(forbidden);
}

bool startsWithCapital(const QString& v)
{
    return !v.isEmpty() && v[0] >= QLatin1Char('A') && v[0] <= QLatin1Char('Z');
}

// The number typed, under the regional reading or with a point; nothing for
// a text that is no number.
std::optional<double> readNumber(const QString& value)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return std::nullopt;
    if (runtime::IsNumeric(v)) {
        try {
            return runtime::CDbl(v);
        } catch (const runtime::RuntimeError&) {
            // Not a number by the regional settings: tried below in the C locale.
        }
    }
    bool ok = false;
    const double d = QLocale::c().toDouble(v, &ok);
    if (ok && std::isfinite(d))
        return d;
    return std::nullopt;
}

std::optional<bool> readBoolean(const QString& value)
{
    const QString v = value.trimmed().toUpper();
    if (v == QLatin1String("VRAI") || v == QLatin1String("TRUE") || v == QLatin1String("OUI"))
        return true;
    if (v == QLatin1String("FAUX") || v == QLatin1String("FALSE") || v == QLatin1String("NON"))
        return false;
    if (const auto n = readNumber(v))
        return *n != 0;
    return std::nullopt;
}

// The literal of a value of that type; nothing when the value is not one.
std::optional<QString> literalOf(const QString& v, int type)
{
    switch (type) {
    case dao::dbDate: {
        if (v.isEmpty() || v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("NULL");
        if (!runtime::IsDate(v))
            return std::nullopt;
        const QDate d = runtime::CDate(v).date();
        return QStringLiteral("#%1/%2/%3#")
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'))
            .arg(d.year(), 4, 10, QLatin1Char('0'));
    }
    case dao::dbText:
    case dao::dbMemo:
        return sqlText(v);
    case dao::dbBoolean: {
        const auto b = readBoolean(v);
        if (!b)
            return std::nullopt;
        return *b ? QStringLiteral("-1") : QStringLiteral("0");
    }
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbSingle:
    case dao::dbDouble:
    case dao::dbCurrency: {
        const auto n = readNumber(v);
        if (!n)
            return std::nullopt;
        try {
            if (type == dao::dbByte) {
                const qint16 b = runtime::CInt(*n);
                if (b < 0 || b > 255)
                    return std::nullopt;
                return QString::number(b);
            }
            if (type == dao::dbInteger)
                return QString::number(runtime::CInt(*n));
            if (type == dao::dbLong)
                return QString::number(runtime::CLng(*n));
        } catch (const runtime::RuntimeError&) {
            // A value that does not fit the field matches nothing: no literal.
            return std::nullopt;
        }
        if (type == dao::dbSingle)
            return FormateNombreSql(double(float(*n)));
        return FormateNombreSql(*n);
    }
    default:
        // Unknown type: a number stays a number, anything else is quoted.
        if (const auto n = readNumber(v))
            return FormateNombreSql(*n);
        return sqlText(v);
    }
}

} // namespace

void ParameterTable::add(const QString& name, int type)
{
    if (entries_.size() >= kCapacity)
        return;
    for (const auto& e : entries_)
        if (e.first.compare(name, Qt::CaseInsensitive) == 0)
            return;
    entries_.append({name, type});
}

QString parametersText(const ParameterTable& table)
{
    QStringList parts;
    for (const auto& [name, type] : table.entries()) {
        QString word;
        switch (type) {
        case dao::dbDate: word = QStringLiteral("DateTime"); break;
        case dao::dbBoolean:
        case dao::dbInteger: word = QStringLiteral("Integer"); break;
        case dao::dbByte: word = QStringLiteral("Byte"); break;
        case dao::dbLong: word = QStringLiteral("Long"); break;
        case dao::dbSingle: word = QStringLiteral("Single"); break;
        case dao::dbDouble: word = QStringLiteral("Double"); break;
        case dao::dbCurrency: word = QStringLiteral("Currency"); break;
        default: word = QStringLiteral("Text"); break;
        }
        const QString shown = name.contains(QLatin1Char(' ')) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
        parts << shown + QLatin1Char(' ') + word;
    }
    return parts.join(QStringLiteral(", "));
}

QString ExtraitValeurSql(QString& literal)
{
    QString v = literal;
    if (v.size() >= 2 && v.startsWith(QLatin1Char('#')) && v.endsWith(QLatin1Char('#'))) {
        v = v.mid(1, v.size() - 2);
        v = v.mid(3, 3) + v.left(3) + v.mid(6);
    } else if (v.size() >= 2 && v.startsWith(kQuote) && v.endsWith(kQuote)) {
        v = v.mid(1, v.size() - 2);
        v.replace(QStringLiteral("\"\""), QString(kQuote));
    } else {
        if (v.startsWith(kQuote))
            v.remove(0, 1);
        if (v.endsWith(kQuote))
            v.chop(1);
    }
    literal = v;
    return v;
}

QString FormateValeurSql(const QString& valeur, int& type, ParameterTable& parametres)
{
    if (valeur.size() >= 2 && valeur.startsWith(QLatin1Char('[')) && valeur.endsWith(QLatin1Char(']'))) {
        const QString inside = valeur.mid(1, valeur.size() - 2);
        if (safeParameterName(inside)) {
            parametres.add(inside, type);
            return valeur;
        }
    }
    QString v = valeur;
    ExtraitValeurSql(v);
    if (v.isEmpty() && type != dao::dbDate && type != dao::dbText && type != dao::dbMemo)
        v = QStringLiteral("0");
    if (const auto literal = literalOf(v, type))
        return *literal;
    if (startsWithCapital(v) && safeParameterName(v)) {
        parametres.add(v, type);
        return QLatin1Char('[') + v + QLatin1Char(']');
    }
    return sqlText(v);
}

QString FormateValeurSql(const QString& valeur, int type)
{
    ParameterTable ignored;
    return FormateValeurSql(valeur, type, ignored);
}

} // namespace lists
