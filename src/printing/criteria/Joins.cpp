/*
 * Finds table names in SQL text by scanning characters, without parsing it, and uses them to
 * extend a FROM clause. tableNames returns each name once, in brackets, and joinOne looks for a
 * relation between a wanted table and one already in the clause. The clause is edited in place and
 * read again for each table, so the order in which the source names the tables matters: a table
 * joined earlier can be the link for a later one. Relations are first copied into plain values, so
 * the joining itself needs no database.
 */
#include "printing/criteria/Joins.h"

#include "core/format/SqlText.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Relation.h"

#include <QStringList>

namespace printing::criteria {

namespace {

const QString kGroupBy = QStringLiteral(" GROUP BY ");

// Brings names to one form, so that Clients and [Clients] compare equal in the lists.
QString bracketed(const QString& name)
{
    return name.startsWith(QLatin1Char('[')) ? name : QLatin1Char('[') + name + QLatin1Char(']');
}

bool listed(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Keeps the first spelling met and the order of appearance, which later decides the order of the
// joins.
void add(QStringList& names, const QString& name)
{
    if (!name.isEmpty() && !listed(names, name))
        names << name;
}

// The position of the ")" closing the "(" at `open`; -1 when none does.
qsizetype closing(const QString& text, qsizetype open)
{
    int depth = 0;
    // The depth returns to 0 only at the partner of the first "(", so in "(a (b) c)" the ")" after
    // b is passed over.
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

// Cuts out one sub-select per round until no marker is left. Tables named only inside a sub-select
// belong to its own FROM and must not be joined to the outer one.
QString withoutSubSelects(QString text)
{
    for (;;) {
        qsizetype at = text.indexOf(QStringLiteral(" SELECT "), 0, Qt::CaseInsensitive);
        if (at < 0)
            at = text.indexOf(QStringLiteral("(SELECT "), 0, Qt::CaseInsensitive);
        if (at < 0)
            return text;
        // When the marker is "(SELECT " the search starts on the parenthesis itself; with " SELECT
        // " it goes back to the nearest one before it.
        const qsizetype open = text.lastIndexOf(QLatin1Char('('), at);
        // Without a parenthesis before it, the SELECT has no end to look for, so the rest of the
        // text goes.
        if (open < 0) {
            text.truncate(at);
            continue;
        }
        // An unclosed sub-select runs to the end of the text.
        const qsizetype close = closing(text, open);
        text.remove(open, close < 0 ? text.size() - open : close - open + 1);
    }
}

// The table of each "table.field" of the text, in order.
void scanQualifiedNames(const QString& text, QStringList& names)
{
    static const QString stops = QStringLiteral(" (,=");
    for (qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0; dot = text.indexOf(QLatin1Char('.'), dot + 1)) {
        qsizetype i = dot - 1;
        if (i < 0)
            continue;
        // Jumps to the opening bracket first, because a blank or comma inside brackets would
        // otherwise stop the walk back: "[Order Lines].Qty" must give "[Order Lines]", not
        // "Lines]".
        if (text[i] == QLatin1Char(']')) {
            i = text.lastIndexOf(QLatin1Char('['), i);
            if (i < 0)
                continue;   // an unmatched "]" names no table
        }
        qsizetype start = i;
        while (start >= 0 && !stops.contains(text[start]))
            --start;
        const QString name = text.mid(start + 1, dot - start - 1);
        // A leading digit means a number: in "1.5" the text before the dot is "1".
        if (name.isEmpty() || name[0].isDigit())
            continue;
        add(names, bracketed(name));
    }
}

// The tables before the first join of a FROM text, in order.
void leadingTables(const QString& text, QStringList& names)
{
    QString head = text;
    // Only the first join matters here: tables joined after it are found by scanQualifiedNames,
    // through the qualified fields of their ON conditions.
    const qsizetype join = head.indexOf(QStringLiteral(" JOIN "), 0, Qt::CaseInsensitive);
    if (join >= 0) {
        // For " A LEFT JOIN B" this leaves " A LEFT ", where " LEFT " can still be matched with
        // both its blanks, and the next cut leaves " A".
        head.truncate(join + 1);   // the blank kept ends the join's kind
        for (const QString& kind : {QStringLiteral(" LEFT "), QStringLiteral(" INNER "), QStringLiteral(" RIGHT ")}) {
            const qsizetype at = head.indexOf(kind, 0, Qt::CaseInsensitive);
            if (at >= 0) {
                head.truncate(at);
                break;
            }
        }
    }
    for (QString name : head.split(QLatin1Char(','))) {
        // The parentheses of earlier joins are no part of the names.
        while (name.trimmed().startsWith(QLatin1Char('(')))
            name = name.trimmed().mid(1);
        add(names, bracketed(name.trimmed()));
    }
}

QStringList tableNames(const QString& text, bool depuisFrom)
{
    // The added blank lets a keyword at the very start match the patterns that begin with a blank.
    const QString spaced = QLatin1Char(' ') + text;
    QStringList names;
    if (depuisFrom) {
        leadingTables(spaced, names);
        scanQualifiedNames(spaced, names);
    } else {
        scanQualifiedNames(withoutSubSelects(spaced), names);
    }
    // An empty FROM text, or an empty part between two commas, was bracketed to "[]".
    names.removeAll(QStringLiteral("[]"));
    return names;
}

// Several field pairs give "(a = b) AND (c = d)"; a single pair loses its outer parentheses.
QString onConditions(const JoinRelation& r)
{
    QStringList conditions;
    for (const auto& [primary, foreign] : r.champs)
        conditions << QLatin1Char('(') + EncadreNomChamp(r.table, primary) + QStringLiteral(" = ")
                          + EncadreNomChamp(r.tableEtrangere, foreign) + QLatin1Char(')');
    QString text = conditions.join(QStringLiteral(" AND "));
    if (conditions.size() == 1)
        text = text.mid(1, text.size() - 2);
    return text;
}

void joinOne(const QString& table, QString& from, const QList<JoinRelation>& relations)
{
    // The GROUP BY part is set aside for two reasons: joins must come before it, and its qualified
    // fields would make their tables look already present in the clause.
    const qsizetype group = from.indexOf(kGroupBy, 0, Qt::CaseInsensitive);
    const QString tail = group < 0 ? QString() : from.mid(group);
    if (group >= 0)
        from.truncate(group);
    const QStringList present = tableNames(from, true);
    if (!listed(present, table)) {
        for (const JoinRelation& r : relations) {
            const QString primary = bracketed(r.table.toUpper());
            const QString foreign = bracketed(r.tableEtrangere.toUpper());
            QString linked;
            // The relation may be followed either way: the wanted table can be its foreign or its
            // primary side, and the other side must already be present.
            if (listed(present, primary) && foreign.compare(table, Qt::CaseInsensitive) == 0)
                linked = r.table;
            else if (listed(present, foreign) && primary.compare(table, Qt::CaseInsensitive) == 0)
                linked = r.tableEtrangere;
            else
                continue;
            // A clause that is more than the linked table alone is wrapped before it is extended,
            // so joins nest: "A LEFT JOIN [B] ON ..." becomes "( A LEFT JOIN [B] ON ... ) LEFT
            // JOIN [C] ON ...".
            if (from.trimmed().compare(linked, Qt::CaseInsensitive) != 0)
                from = QStringLiteral("( ") + from + QStringLiteral(" )");
            from += QStringLiteral(" LEFT JOIN ") + table + QStringLiteral(" ON ") + onConditions(r);
            // The first matching relation wins; going on would join the same table twice.
            break;
        }
    }
    from += tail;
}

} // namespace

QList<JoinRelation> relationsJointure(dao::Database& db)
{
    QList<JoinRelation> out;
    const dao::Relations relations = db.Relations();
    for (int i = 0; i < relations.Count(); ++i) {
        const dao::Relation r = relations[i];
        JoinRelation j{r.Table(), r.ForeignTable(), {}};
        const dao::Fields fields = r.Fields();
        for (int f = 0; f < fields.Count(); ++f)
            j.champs << qMakePair(fields[f].Name(), fields[f].ForeignName());
        out << j;
    }
    return out;
}

QString AnalyseJointures(const QString& texte, bool depuisFrom)
{
    const QStringList names = tableNames(texte, depuisFrom);
    return names.isEmpty() ? QString() : QLatin1Char(' ') + names.join(QStringLiteral(" ; ")) + QLatin1Char(' ');
}

void ConstruitJointures(const QString& source, QString& from, const QList<JoinRelation>& relations)
{
    for (const QString& table : tableNames(source, false))
        joinOne(table, from, relations);
}

void ConstruitJointures(const QString& source, QString& from, dao::Database* db)
{
    // Holds the company database open until the function returns, since `db` is then only a plain
    // pointer into it.
    std::shared_ptr<dao::Database> company;
    if (!db) {
        company = companyDatabase();
        db = company.get();
    }
    // Tested before the relations are read, so a source without qualified names costs no walk
    // through them.
    if (!db || tableNames(source, false).isEmpty())
        return;
    ConstruitJointures(source, from, relationsJointure(*db));
}

} // namespace printing::criteria
