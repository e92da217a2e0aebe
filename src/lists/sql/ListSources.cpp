/*
 * Extracts table names and "Table.Field" references from SQL text with regular expressions, then
 * compares them with the structure of a database. missingSources drives the work: it collects the
 * names through the two extracting functions and tests each through hasTable and hasField. Names
 * are compared without regard to case throughout.
 */
#include "lists/sql/ListSources.h"

#include "platform/dao/Database.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QRegularExpression>

namespace lists {

namespace {

// Keeps the first spelling met: "client" is dropped once "Client" is in the list.
void addOnce(QStringList& list, const QString& name)
{
    for (const QString& known : list)
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return;
    list << name;
}

// Quoted texts hold no references: 'M.O.' is a value, not a field.
QString withoutLiterals(const QString& sql)
{
    // A doubled quote inside a text reads as two adjacent literals, so the text still disappears.
    static const QRegularExpression literal(QStringLiteral(R"('[^']*'|"[^"]*")"));
    return QString(sql).replace(literal, QStringLiteral("''"));
}

bool hasTable(dao::Database* db, const QString& table)
{
    try {
        return !db->TableDefs()[table].Name().isEmpty();
    } catch (const runtime::RuntimeError&) {
        // 3265: the engine holds no table of that name.
        return false;
    }
}

bool hasField(dao::Database* db, const QString& table, const QString& field)
{
    try {
        return !db->TableDefs()[table].Fields()[field].Name().isEmpty();
    } catch (const runtime::RuntimeError&) {
        // 3265: the table holds no field of that name.
        return false;
    }
}

} // namespace

QStringList referencedTables(const QString& sql)
{
    static const QRegularExpression source(QStringLiteral(R"(\b(?:FROM|JOIN)\s+\[?([A-Za-z_]\w*)\]?)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const QRegularExpressionMatch& m : source.globalMatch(withoutLiterals(sql)))
        addOnce(tables, m.captured(1));
    return tables;
}

QStringList referencedFields(const QString& sql)
{
    // Both names must start with a letter or underscore, so a number such as 1.5 is not taken for
    // a reference.
    static const QRegularExpression reference(QStringLiteral(R"(\[?\b([A-Za-z_]\w*)\]?\.\[?([A-Za-z_]\w*)\b\]?)"));
    QStringList fields;
    for (const QRegularExpressionMatch& m : reference.globalMatch(withoutLiterals(sql)))
        addOnce(fields, m.captured(1) + QLatin1Char('.') + m.captured(2));
    return fields;
}

QStringList missingSources(dao::Database* db, const QString& sql)
{
    QStringList missing;
    if (!db)
        return missing;
    QStringList tables = referencedTables(sql);
    // In "FROM A, B" the FROM pattern finds A only; B is added here through its field references.
    for (const QString& field : referencedFields(sql))
        addOnce(tables, field.section(QLatin1Char('.'), 0, 0));
    for (const QString& table : tables)
        if (!hasTable(db, table))
            missing << table;
    for (const QString& field : referencedFields(sql)) {
        const QString table = field.section(QLatin1Char('.'), 0, 0);
        // Fields of a missing table are skipped: without Fournisseur, only "Fournisseur" is
        // reported, not "Fournisseur.Nom" as well.
        if (!missing.contains(table, Qt::CaseInsensitive) && !hasField(db, table, field.section(QLatin1Char('.'), 1)))
            missing << field;
    }
    return missing;
}

} // namespace lists
