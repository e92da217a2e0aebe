/*
 * Turns a view's colour conditions into ready tests and gives a list line the colour of the first
 * one that holds. Rules are read from the view's items or from dialog rows, then PrepareConditions
 * ties each to a column and builds its RuleTest, and lineColour runs the tests on a line's values.
 * A RuleTest reads the rule's value once as text, number and date; holds() then picks the reading
 * that suits the kind of the field value at hand.
 */
#include "lists/engine/ColourRules.h"

#include "lists/sql/QueryText.h"
#include "platform/dao/sql/LikePattern.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace lists {

namespace {

enum class Kind { Text, Number, Date };

Kind kindOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: return Kind::Text;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return Kind::Date;
    // A null value of another type counts as text and compares as an empty string; what is left,
    // booleans included, is compared as a number.
    default: return v.isNull() ? Kind::Text : Kind::Number;
    }
}

// The operand as the field value's kind; a text that cannot be converted is
// compared as it is.
QVariant operand(const QString& text, Kind kind)
{
    const QString t = text.trimmed();
    if (kind == Kind::Number) {
        bool ok = false;
        // Accepts figures as typed in French: "1 234,5" becomes "1234.5" and reads as 1234.5. The
        // copy is needed because replace() and remove() change the string they are called on.
        const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).remove(QLatin1Char(' ')).toDouble(&ok);
        return ok ? QVariant(d) : QVariant(t);
    }
    if (kind == Kind::Date) {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QVariant(d) : QVariant(t);
    }
    return t;
}

// -1, 0 or 1; values of different kinds compare as texts.
int compare(const QVariant& value, const QVariant& op, Kind kind, bool ignoreCase)
{
    // The operand's type tells whether its conversion succeeded. If it did not, the operand is
    // still a text and the comparison falls through to the one at the end.
    if (kind == Kind::Number && op.typeId() == QMetaType::Double) {
        const double a = value.toDouble();
        const double b = op.toDouble();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (kind == Kind::Date && op.typeId() == QMetaType::QDate) {
        // The time of day is dropped, so a value of 05/03/2024 14:30 equals the operand
        // "05/03/2024".
        const QDate a = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        const QDate b = op.toDate();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    QString a = value.isNull() ? QString() : value.toString();
    // Written in the operand's own date form, so that both sides of the text comparison look
    // alike.
    if (kind == Kind::Date && value.typeId() == QMetaType::QDate)
        a = value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const int c = a.compare(op.toString(), ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

enum class Relation { Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual, Between, In, Like, Unknown };

Relation relationOf(const QString& text)
{
    // The names below are in capitals, so "Entre" and " entre " both find ENTRE. A text that
    // matches none gives Unknown, which holds for no line.
    const QString r = text.trimmed().toUpper();
    static const QList<QPair<QString, Relation>> names = {
        {QStringLiteral("="), Relation::Equal},         {QStringLiteral("<>"), Relation::NotEqual},
        {QStringLiteral(">"), Relation::Greater},       {QStringLiteral(">="), Relation::GreaterOrEqual},
        {QStringLiteral("<"), Relation::Less},          {QStringLiteral("<="), Relation::LessOrEqual},
        {QStringLiteral("ENTRE"), Relation::Between},   {QStringLiteral("DANS"), Relation::In},
        {QStringLiteral("COMME"), Relation::Like}};
    for (const auto& n : names)
        if (n.first == r)
            return n.second;
    return Relation::Unknown;
}

// One operand as each kind of field value reads it.
struct Operand {
    QVariant text;
    QVariant number;
    QVariant date;
    const QVariant& as(Kind kind) const { return kind == Kind::Number ? number : kind == Kind::Date ? date : text; }
};

// trimText affects the text reading only, since operand() trims before it tries a number or a
// date. The single-value relations keep the spaces around a text; bounds and list items lose them.
Operand operandOf(const QString& text, bool trimText)
{
    return {trimText ? QVariant(text.trimmed()) : QVariant(text), operand(text, Kind::Number), operand(text, Kind::Date)};
}

} // namespace

// The constructor and holds() must agree on each relation: holds() reads operands[0] for every
// relation it does not treat by name, which is sound because the constructor's default case adds
// one operand. A new relation needs a look at both switches.
struct RuleTest {
    Relation relation = Relation::Unknown;
    QList<Operand> operands;   // one; the two bounds; the items of the list
    std::optional<dao::sql::LikePattern> pattern;

    explicit RuleTest(const ColourRule& r) : relation(relationOf(r.relation))
    {
        switch (relation) {
        case Relation::Between: {
            // Every comma separates, as in the list's filters: "1,5,2" is no
            // pair of bounds and holds for no line.
            const QStringList bounds = r.valeur.split(QLatin1Char(','));
            // A pair that is incomplete leaves operands empty, and holds() then answers false.
            if (bounds.size() == 2 && !bounds[0].trimmed().isEmpty() && !bounds[1].trimmed().isEmpty())
                operands << operandOf(bounds[0], true) << operandOf(bounds[1], true);
            break;
        }
        case Relation::In:
            // Empty items are skipped, as in the filters.
            for (const QString& item : r.valeur.split(QLatin1Char(',')))
                if (!item.trimmed().isEmpty())
                    operands << operandOf(item, true);
            break;
        case Relation::Like:
            pattern.emplace(r.valeur.trimmed());
            break;
        default:
            operands << operandOf(r.valeur, false);
        }
    }

    bool holds(const QVariant& value) const
    {
        const Kind kind = kindOf(value);
        switch (relation) {
        case Relation::Between:
            // Both bounds are included: "10,20" holds for 10, 15 and 20. Bounds given in reverse,
            // "20,10", hold for no number.
            return operands.size() == 2 && compare(value, operands[0].as(kind), kind, true) >= 0
                && compare(value, operands[1].as(kind), kind, true) <= 0;
        case Relation::In:
            for (const Operand& item : operands)
                if (compare(value, item.as(kind), kind, true) == 0)
                    return true;
            return false;
        case Relation::Like:
            // The pattern exists for this relation only. A null value is matched as an empty text.
            return pattern->matches(value.isNull() ? QString() : value.toString().trimmed());
        case Relation::Unknown:
            return false;
        default:
            break;
        }
        // Case counts here, unlike in ENTRE and DANS: "paris" is not equal to "Paris", yet it is
        // found in the list "Paris,Lyon".
        const int c = compare(value, operands[0].as(kind), kind, false);
        switch (relation) {
        case Relation::Equal: return c == 0;
        case Relation::NotEqual: return c != 0;
        case Relation::Greater: return c > 0;
        case Relation::GreaterOrEqual: return c >= 0;
        case Relation::Less: return c < 0;
        case Relation::LessOrEqual: return c <= 0;
        default: return false;
        }
    }
};

QList<ColourRule> readColourRules(const QStringList& items)
{
    QList<ColourRule> rules;
    for (const QString& item : items) {
        const QStringList parts = item.split(QLatin1Char('\n'));
        // Items without a field are passed over and do not use up one of the allowed rules.
        if (parts.value(0).trimmed().isEmpty() || rules.size() >= kMaxColourRules)
            continue;
        // "Ville\n=\nParis\n255" gives field Ville, relation "=", value Paris and colour 255.
        // value() yields an empty string for a missing part, so a missing colour reads as 0.
        rules << ColourRule{parts.value(0).trimmed(), parts.value(1), parts.value(2), parts.value(3).toInt(), -1, nullptr};
    }
    return rules;
}

QList<ColourRule> rulesFromRows(const QList<ColourRule>& rows)
{
    QList<ColourRule> rules;
    for (const ColourRule& row : rows)
        if (!row.champ.trimmed().isEmpty() && !row.relation.trimmed().isEmpty() && rules.size() < kMaxColourRules)
            rules << ColourRule{row.champ.trimmed(), row.relation, row.valeur, row.colour, -1, nullptr};
    return rules;
}

QStringList colourItems(const QList<ColourRule>& rules)
{
    QStringList items;
    for (const ColourRule& r : rules)
        items << r.champ + QLatin1Char('\n') + r.relation + QLatin1Char('\n') + r.valeur + QLatin1Char('\n')
                + QString::number(r.colour);
    return items;
}

QList<ColourRule> PrepareConditions(QList<ColourRule> rules, const QList<ListColumn>& columns)
{
    QList<ColourRule> prepared;
    for (ColourRule r : rules) {
        // "[Clients].[Ville]" splits into table Clients and field Ville; a bare "Ville" leaves the
        // table empty, which then accepts any source table.
        const int dot = referenceDotIndex(r.champ);
        const QString table = dot < 0 ? QString() : withoutBrackets(r.champ.left(dot));
        const QString field = withoutBrackets(dot < 0 ? r.champ : r.champ.mid(dot + 1));
        // The first matching column from the left wins. A rule that arrives with a column keeps it
        // without a search, so pass freshly read rules when the columns have changed.
        for (int i = 0; i < columns.size() && r.colonne < 0; ++i) {
            const ListColumn& c = columns[i];
            const bool sameSource = !c.sourceTable.isEmpty() && c.sourceField.compare(field, Qt::CaseInsensitive) == 0
                && (table.isEmpty() || c.sourceTable.compare(table, Qt::CaseInsensitive) == 0);
            // A column's own name, such as that of a computed column, is tried only for a rule
            // that names no table.
            if (sameSource || (table.isEmpty() && c.name.compare(field, Qt::CaseInsensitive) == 0))
                r.colonne = i;
        }
        if (r.colonne >= 0) {
            r.test = std::make_shared<const RuleTest>(r);
            prepared << r;
        }
    }
    return prepared;
}

int lineColour(const QList<ColourRule>& rules, const QVector<QVariant>& values)
{
    for (const ColourRule& r : rules) {
        // Covers lines with fewer values than columns. It does not cover -1, so every rule must
        // already have a column, as PrepareConditions ensures.
        if (r.colonne >= values.size())
            continue;
        if (r.test ? r.test->holds(values[r.colonne]) : RuleTest(r).holds(values[r.colonne]))
            return r.colour;
    }
    return 0;
}

} // namespace lists
