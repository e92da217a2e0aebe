/*
 * Turns tables, relations, indexes and values into SQL text; nothing here runs a query.
 * relationFields and relatedOrder read the database's structure, while the rest work on strings
 * alone. relatedSql puts a whole query together from a condition and an order, the kinds of text
 * that criterion and relatedOrder return. No state is shared between the functions, so they can be
 * called in any order.
 */
#include "printing/language/ListQueries.h"

#include "core/format/SqlText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/Relation.h"
#include "platform/dao/TableDef.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace printing::language {

QString sqlValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // The month comes first whatever the user's locale: 5 March 2024 becomes #03/05/2024#.
        return QLatin1Char('#') + value.toDate().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('#');
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits let a double be read back unchanged, and QString::number
        // writes a point as decimal separator in every locale.
        return QString::number(value.toDouble(), 'g', 17);
    default:
        break;
    }
    // An unset variant matches none of the cases above and ends here, before sqlText could turn it
    // into an empty text.
    if (value.isNull())
        return QStringLiteral("Null");
    return sqlText(value.toString());
}

QString sqlName(const QString& name)
{
    return name.contains(QLatin1Char(' ')) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
}

// The first relation that joins the two tables wins and later ones are not looked at. No relation
// gives nullopt, which is distinct from an empty list.
std::optional<FieldPairs> relationFields(dao::Database& db, const QString& table, const QString& parent)
{
    const dao::Relations relations = db.Relations();
    for (int r = 0; r < relations.Count(); ++r) {
        const dao::Relation rel = relations[r];
        const bool down = rel.Table().compare(parent, Qt::CaseInsensitive) == 0
                          && rel.ForeignTable().compare(table, Qt::CaseInsensitive) == 0;
        const bool up = rel.Table().compare(table, Qt::CaseInsensitive) == 0
                        && rel.ForeignTable().compare(parent, Qt::CaseInsensitive) == 0;
        if (!down && !up)
            continue;
        FieldPairs pairs;
        const dao::Fields fields = rel.Fields();
        for (int f = 0; f < fields.Count(); ++f) {
            const dao::Field field = fields[f];
            // The parent's field must come first in either direction. With Clients.Id referenced
            // by Orders.ClientId, parent Clients gives (Id, ClientId), while parent Orders gives
            // (ClientId, Id).
            if (down)
                pairs << qMakePair(field.Name(), field.ForeignName());
            else
                pairs << qMakePair(field.ForeignName(), field.Name());
        }
        return pairs;
    }
    return std::nullopt;
}

QString relatedOrder(dao::Database& db, const QString& table, const QStringList& leading)
{
    const dao::Indexes indexes = db.TableDefs()[table].Indexes();
    for (int i = 0; i < indexes.Count(); ++i) {
        const dao::Fields fields = indexes[i].Fields();
        QStringList names;
        for (int f = 0; f < fields.Count(); ++f)
            names << fields[f].Name();
        // A shorter index cannot begin with all the leading fields, and names[k] below would run
        // past its end.
        if (names.size() < leading.size())
            continue;
        bool begins = true;
        for (qsizetype k = 0; k < leading.size() && begins; ++k)
            begins = names[k].compare(leading[k], Qt::CaseInsensitive) == 0;
        // The whole index is returned, not just the leading part: ClientId with an index on
        // ClientId and Day gives "ClientId, Day".
        if (begins)
            return names.join(QStringLiteral(", "));
    }
    return QString();
}

QString relatedSql(const QString& table, const QString& condition, const QString& order)
{
    QString sql = QStringLiteral("Select * from ") + sqlName(table);
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    if (!order.isEmpty())
        sql += QStringLiteral(" order by ") + order;
    return sql;
}

QString criterion(const QList<QPair<QString, QVariant>>& pairs)
{
    QStringList parts;
    for (const auto& [field, value] : pairs)
        parts << field + QStringLiteral(" = ") + sqlValue(value);
    if (parts.size() == 1)
        return parts.first();
    return QStringLiteral(" (") + parts.join(QStringLiteral(") AND (")) + QLatin1Char(')');
}

QString firstRowOnly(const QString& sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT(\\s+DISTINCT)?\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(sql);
    // A text that is no SELECT, or already has its TOP, goes back unchanged.
    if (!m.hasMatch() || sql.mid(m.capturedEnd()).startsWith(QStringLiteral("TOP "), Qt::CaseInsensitive))
        return sql;
    // The head is copied as written and the limit put after it: "select distinct A from T" becomes
    // "select distinct TOP 1 A from T".
    return m.captured(0) + QStringLiteral("TOP 1 ") + sql.mid(m.capturedEnd());
}

} // namespace printing::language
