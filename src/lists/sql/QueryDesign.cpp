/*
 * Turns a view's SQL into the columns, criteria and sort keys of the visual editor, and turns such
 * a design back into SQL. Loading normalises the text, splits it into clauses and reads each
 * piece; the first piece that does not fit throws, and the whole query is then handed over as
 * plain text. Building starts from the main table, adds joins for the columns, then the filter,
 * then joins for the sorts, and assembles the text last. The two directions have to agree: a form
 * that loading accepts must be one that building can write again.
 */
#include "lists/sql/QueryDesign.h"

#include "lists/sql/FieldInfo.h"
#include "lists/sql/FilterSql.h"
#include "lists/sql/QueryClauses.h"
#include "lists/sql/QueryText.h"
#include "lists/sql/SqlLiterals.h"
#include "platform/dao/Database.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace lists {

namespace {

// Thrown inside the loading when the query goes beyond the visual form.
struct NotVisual {};

// Empty when the reference names no table; callers then ask for no join.
QString tablePart(const QString& reference)
{
    const int dot = referenceDotIndex(reference);
    return dot > 0 ? withoutBrackets(reference.left(dot)) : QString();
}

// An unknown field ends the visual loading, since neither its type nor its table could be relied
// on afterwards.
FieldInfo knownField(dao::Database* db, const QString& reference)
{
    FieldInfo info;
    if (!InfoChamp(db, reference, info))
        throw NotVisual{};
    return info;
}

// Parentheses set apart and line ends as blanks; quoted literals are left as
// typed, so a value holding a parenthesis is still the value compared.
QString normalised(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            out += QLatin1Char(' ') + c + QLatin1Char(' ');
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    RemplaceTexte(out, QStringLiteral("SELECT*"), QStringLiteral("SELECT *"));
    RemplaceTexte(out, QStringLiteral("*FROM"), QStringLiteral("* FROM"));
    out = out.trimmed();
    // Only one final semicolon is removed, and after the trim, so that blanks behind it do not
    // hide it.
    if (out.endsWith(QLatin1Char(';')))
        out.chop(1);
    return out;
}

// The WHERE text cut at its top-level ANDs, the AND of a BETWEEN kept.
QStringList conditions(const QString& where)
{
    // Positions are 1-based, as DecoupeMot gives them. "start" marks where the current condition
    // begins and "pos" where the search resumes; they differ only while a BETWEEN is being passed.
    QStringList out;
    int start = 1;
    int pos = 1;
    bool betweenAndSkipped = false;
    for (;;) {
        const int at = DecoupeMot(where, QStringLiteral("AND"), pos);
        if (at == 0) {
            out << where.mid(start - 1).trimmed();
            return out;
        }
        const QString piece = where.mid(start - 1, at - start);
        // The first AND after a BETWEEN separates its bounds, so the search moves on while the
        // piece keeps its start. In "A BETWEEN 1 AND 5 AND B = 2" the AND at 13 is passed over and
        // the one at 19 cuts, giving "A BETWEEN 1 AND 5" and "B = 2".
        if (!betweenAndSkipped && DecoupeMot(piece, QStringLiteral("BETWEEN")) > 0) {
            betweenAndSkipped = true;
            pos = at + 3;
            continue;
        }
        out << piece.trimmed();
        start = pos = at + 3;
        betweenAndSkipped = false;
    }
}

// The typed value of a literal, when writing it again gives the same text.
QString readBack(const QString& literal, int type)
{
    QString value = literal.trimmed();
    const QString raw = value;
    ExtraitValeurSql(value);
    if (FormateValeurSql(value, type) != raw)
        throw NotVisual{};
    return value;
}

QString shownValue(const QString& literal, int type)
{
    const QString value = readBack(literal, type);
    // Any value other than 0 is shown as true.
    if (type == dao::dbBoolean)
        return value.trimmed() == QLatin1String("0") ? QStringLiteral("Faux") : QStringLiteral("Vrai");
    return value;
}

// Reads one condition as reference, operator and value. The first operator of the list that is
// found decides, and the French operator words set here are what buildQuery later passes to the
// filter builder.
DesignCriterion criterion(dao::Database* db, const QString& table, QString condition)
{
    condition = condition.trimmed();
    // Parentheses around a whole BETWEEN are dropped, but only if no other one opens inside, since
    // the first and last might then not belong together.
    if (condition.startsWith(QLatin1Char('(')) && condition.endsWith(QLatin1Char(')'))
        && DecoupeMot(condition, QStringLiteral("BETWEEN")) > 0 && !condition.mid(1).contains(QLatin1Char('(')))
        condition = condition.mid(1, condition.size() - 2).trimmed();
    // The two-character signs come first; otherwise the "=" or the angle sign within them could be
    // taken for the operator.
    static const QStringList kOperators = {QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                                           QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                           QStringLiteral("LIKE"), QStringLiteral("IN"), QStringLiteral("BETWEEN")};
    for (const QString& op : kOperators) {
        const int at = DecoupeMot(condition, op);
        if (at == 0)
            continue;
        DesignCriterion c;
        c.reference = condition.left(at - 1).trimmed();
        const FieldInfo info = knownField(db, c.reference);
        c.caption = designCaption(db, table, c.reference);
        // "at" is 1-based. In "A >= 5" it is 3, so the reference is the 2 characters before it and
        // the literal starts at index 2 + 2 = 4.
        const QString literal = condition.mid(at - 1 + op.size()).trimmed();
        if (op == QLatin1String("LIKE")) {
            c.operatorText = QStringLiteral("Comme");
            // A pattern is read back as text whatever the field's type is.
            c.valeur = readBack(literal, dao::dbText);
        } else if (op == QLatin1String("IN")) {
            if (!literal.startsWith(QLatin1Char('(')) || !literal.endsWith(QLatin1Char(')')))
                throw NotVisual{};
            QStringList values;
            for (const QString& element : splitList(literal.mid(1, literal.size() - 2)))
                values << readBack(element, info.type);
            c.operatorText = QStringLiteral("Dans");
            c.valeur = values.join(QStringLiteral(", "));
        } else if (op == QLatin1String("BETWEEN")) {
            const int sep = DecoupeMot(literal, QStringLiteral("AND"));
            if (sep == 0)
                throw NotVisual{};
            c.operatorText = QStringLiteral("Entre");
            // The separator position is 1-based too: for "1 AND 5" it is 3, so the lower bound is
            // the first 2 characters and the upper one starts at index 5, just past the AND.
            c.valeur = readBack(literal.left(sep - 1), info.type) + QStringLiteral(", ")
                + readBack(literal.mid(sep + 2), info.type);
        } else {
            c.operatorText = op;
            c.valeur = shownValue(literal, info.type);
        }
        return c;
    }
    throw NotVisual{};
}

// The relation counts in either direction, whichever of the two tables is the foreign one.
bool related(dao::Database* db, const QString& a, const QString& b)
{
    const dao::Relations relations = db->Relations();
    for (int i = 0; i < relations.Count(); ++i) {
        const dao::Relation r = relations[i];
        const QString p = withoutBrackets(r.Table());
        const QString f = withoutBrackets(r.ForeignTable());
        if ((p.compare(a, Qt::CaseInsensitive) == 0 && f.compare(b, Qt::CaseInsensitive) == 0)
            || (p.compare(b, Qt::CaseInsensitive) == 0 && f.compare(a, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

DesignSort sortKey(dao::Database* db, const QString& table, QString item)
{
    DesignSort s;
    item = item.trimmed();
    if (item.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
        s.descending = true;
        item.chop(5);
    } else if (item.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
        item.chop(4);
    }
    s.reference = item.trimmed();
    // Called for its exception alone: a sort on an unknown field cannot be shown.
    knownField(db, s.reference);
    s.caption = designCaption(db, table, s.reference);
    return s;
}

// Fills the design step by step and throws at the first thing that does not fit, leaving it half
// filled; the caller must then discard it.
void fillVisual(dao::Database* db, const QString& table, const QString& text, QueryDesign& d)
{
    QString query = normalised(text);
    const QueryParts parts = DecoupeRequete(query);
    if (parts.select.trimmed().isEmpty() || parts.from.trimmed().isEmpty())
        throw NotVisual{};
    // The splitting gives these clauses no part of their own: kept as text
    // rather than lost on the way back.
    for (const char* clause : {"GROUP BY", "HAVING", "UNION"})
        if (DecoupeMot(query, QString::fromLatin1(clause)) > 0)
            throw NotVisual{};
    // Joins are built outward from the main table, so a query that does not name it in FROM cannot
    // be rebuilt.
    if (!parts.from.contains(withoutBrackets(table), Qt::CaseInsensitive))
        throw NotVisual{};
    QStringList columnTables;
    int place = 0;
    for (const QString& item : splitList(parts.select)) {
        DesignColumn c;
        c.reference = item.trimmed();
        c.loadedPlace = ++place;
        // The table comes from the field's description, so a column written without its table is
        // checked below as well.
        columnTables << knownField(db, c.reference).table;
        c.caption = designCaption(db, table, c.reference);
        d.columns << c;
    }
    // A GROUP BY ends the WHERE part and lands in the sort text.
    if (!parts.where.trimmed().isEmpty()) {
        const QStringList conds = conditions(parts.where);
        // The criteria and the sorts are fixed arrays of 4 and 2; these size checks also keep the
        // indexing below within bounds.
        if (conds.size() > int(d.criteria.size()))
            throw NotVisual{};
        for (int i = 0; i < conds.size(); ++i)
            d.criteria[i] = criterion(db, table, conds[i]);
    }
    QStringList criteriaTables;
    for (const DesignCriterion& c : d.criteria)
        criteriaTables << tablePart(c.reference);
    const QString main = withoutBrackets(table);
    // A column of another table is accepted only if a criterion names that table or a relation
    // links it directly to the main one.
    for (const QString& t : columnTables)
        if (t.compare(main, Qt::CaseInsensitive) != 0 && !criteriaTables.contains(t, Qt::CaseInsensitive)
            && !related(db, main, t))
            throw NotVisual{};
    if (!parts.orderBy.trimmed().isEmpty()) {
        const QStringList items = splitList(parts.orderBy);
        if (items.size() > int(d.sorts.size()))
            throw NotVisual{};
        for (int i = 0; i < items.size(); ++i)
            d.sorts[i] = sortKey(db, table, items[i]);
    }
}

} // namespace

QStringList keyReferences(const QString& table, const QStringList& champsId)
{
    QStringList out;
    for (const QString& key : champsId)
        out << EncadreNomChamp(withoutBrackets(table), key);
    return out;
}

QString designCaption(dao::Database* db, const QString& table, const QString& reference)
{
    const QString caption = LibelleChamp(db, table, reference);
    return caption.isEmpty() ? reference : caption;
}

// Blank SQL gives an empty visual design, returned before any key is added. In visual mode the
// trimmed original text stays in sqlText beside the parsed parts.
QueryDesign loadQueryDesign(dao::Database* db, const QString& table, const QStringList& keys, const QString& sql)
{
    QueryDesign d;
    d.sqlText = sql.trimmed();
    if (d.sqlText.isEmpty())
        return d;
    try {
        fillVisual(db, table, d.sqlText, d);
    } catch (const NotVisual&) {
        // A fresh design is returned because the first one may already hold some columns or
        // criteria.
        QueryDesign text;
        text.sqlMode = true;
        text.sqlText = d.sqlText;
        return text;
    } catch (const runtime::RuntimeError&) {
        // A query the engine cannot describe is edited as text.
        QueryDesign text;
        text.sqlMode = true;
        text.sqlText = d.sqlText;
        return text;
    }
    // Keys are appended after the query's own columns, with place 0, and only when they are not
    // there yet and the database knows them.
    for (const QString& key : keys) {
        bool shown = false;
        for (const DesignColumn& c : d.columns)
            shown = shown || sameReference(c.reference, key);
        FieldInfo info;
        if (!shown && InfoChamp(db, key, info))
            d.columns << DesignColumn{key, designCaption(db, table, key), 0};
    }
    return d;
}

// Text mode returns the stored SQL unchanged. Otherwise a refused filter leaves the SQL empty and
// valid false, so callers must test valid before using the text.
BuiltQuery buildQuery(dao::Database* db, const QString& table, const QueryDesign& design)
{
    BuiltQuery out;
    if (design.sqlMode) {
        out.sql = design.sqlText;
        return out;
    }
    const QString main = table.startsWith(QLatin1Char('[')) ? table : QLatin1Char('[') + table + QLatin1Char(']');
    // The blanks on both sides let the test below look for " [T] " as a whole name, and so skip
    // tables already present.
    QString from = QLatin1Char(' ') + main + QLatin1Char(' ');
    QStringList select;
    for (const DesignColumn& c : design.columns) {
        const QString t = tablePart(c.reference);
        const QString wanted = QStringLiteral(" [") + t + QStringLiteral("] ");
        if (!t.isEmpty() && !from.toUpper().contains(wanted.toUpper()))
            joinTable(db, from, table, t);
        select << c.reference;
    }
    // A design without columns selects every field of the main table by name.
    if (select.isEmpty() && db) {
        const QString name = withoutBrackets(table);
        const dao::Fields fields = db->TableDefs()[name].Fields();
        for (int i = 0; i < fields.Count(); ++i)
            select << EncadreNomChamp(name, fields[i].Name());
    }
    QList<FilterCriterion> rows;
    // All the criteria slots are passed on, including the blank ones.
    for (const DesignCriterion& c : design.criteria)
        rows << FilterCriterion{c.reference, c.operatorText, c.valeur};
    const SqlFilter filter = ConstruitFiltreSql(db, rows, from, table);
    if (!filter.valid) {
        out.valid = false;
        return out;
    }
    QStringList sort;
    for (const DesignSort& s : design.sorts) {
        if (s.reference.trimmed().isEmpty())
            continue;
        sort << s.reference.trimmed() + (s.descending ? QStringLiteral(" DESC") : QString());
        const QString t = tablePart(s.reference);
        // Sort tables are joined before the SQL is assembled, because the FROM text is copied into
        // it only once, further down.
        if (!t.isEmpty())
            joinTable(db, from, table, t);
    }
    QString sql;
    // The declarations have to stand before the SELECT, closed by a semicolon.
    if (!filter.parametersClause.isEmpty())
        sql = QStringLiteral("PARAMETERS ") + filter.parametersClause + QStringLiteral(";\r\n");
    sql += QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
    if (!filter.condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + filter.condition;
    if (!sort.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + sort.join(QStringLiteral(", "));
    // The pieces bring their own blanks, as in " FROM " followed by " [T] "; the doubled ones are
    // reduced here.
    out.sql = collapseBlanks(sql).trimmed();
    return out;
}

} // namespace lists
