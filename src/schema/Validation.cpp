/*
 * Checks declarations in memory and collects its findings as texts, without changing what it
 * checks. The database form of problems() runs the table form on each table and then checks the
 * relations, because a relation needs both of its tables at hand; checking a table alone leaves
 * its relations unexamined. The helpers append to the caller's list and carry on after most
 * findings, so one call can return several texts.
 */
#include "schema/Validation.h"

#include <QSet>

namespace schema {

namespace {

// Key for the duplicate checks: "Code" and "CODE" both become "code", while the texts keep the
// declared spelling.
QString folded(const QString& name) { return name.toCaseFolded(); }

void checkProperties(const QList<Property>& properties, const QString& owner, QStringList& out)
{
    QSet<QString> seen;
    for (const Property& p : properties) {
        // The empty name is tested first, so two nameless properties give two "without a name"
        // texts and no "twice".
        if (p.name.isEmpty())
            out << QStringLiteral("%1: property without a name").arg(owner);
        else if (seen.contains(folded(p.name)))
            out << QStringLiteral("%1: property %2 twice").arg(owner, p.name);
        seen.insert(folded(p.name));
    }
}

void checkField(const FieldDecl& f, const QString& owner, QStringList& out)
{
    const QString where = owner + QLatin1Char('.') + f.name;
    if (f.type == FieldType::Text && (f.size < 1 || f.size > 255))
        out << QStringLiteral("%1: text size %2 outside 1-255").arg(where).arg(f.size);
    // fixedSize() gives 0 for text, so without the type test each valid text field would be
    // reported here.
    if (f.type != FieldType::Text && f.size != fixedSize(f.type))
        out << QStringLiteral("%1: size %2 for a %3 field").arg(where).arg(f.size).arg(typeName(f.type));
    if (f.counter && f.type != FieldType::Long)
        out << QStringLiteral("%1: counter on a %2 field").arg(where, typeName(f.type));
    if (f.allowZeroLength && f.type != FieldType::Text && f.type != FieldType::Memo)
        out << QStringLiteral("%1: zero length allowed on a %2 field").arg(where, typeName(f.type));
    checkProperties(f.properties, where, out);
}

void checkIndex(const TableDecl& t, const IndexDecl& i, QStringList& out)
{
    const QString where = t.name + QStringLiteral(" index ") + i.name;
    if (i.fields.isEmpty())
        out << where + QStringLiteral(": no field");
    for (const IndexField& f : i.fields)
        if (!t.field(f.name))
            out << QStringLiteral("%1: no field %2").arg(where, f.name);
    if (i.primary && !i.unique)
        out << where + QStringLiteral(": a primary index must be unique");
}

void checkRows(const TableDecl& t, QStringList& out)
{
    for (const Row& row : t.rows) {
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (!t.field(it.key()))
                out << QStringLiteral("%1: reference row names unknown field %2").arg(t.name, it.key());
        // A required field may be absent from a row only if something else fills it: the engine's
        // counter or a default expression. QVariantMap keys are case-sensitive, so a row has to
        // spell a required field exactly as declared.
        for (const FieldDecl& f : t.fields)
            if (f.required && !f.counter && f.defaultValue.isEmpty() && !row.contains(f.name))
                out << QStringLiteral("%1: reference row lacks required %2").arg(t.name, f.name);
    }
}

// The engine wants the one side of a relation held by its primary key or a unique index.
bool uniquelyIndexed(const TableDecl& t, const QStringList& fieldNames)
{
    for (const IndexDecl& i : t.indexes) {
        // The sizes must agree because a wider unique index proves less: one on Code;NumLig still
        // lets Code repeat, so it does not serve a relation on Code alone. With equal sizes the
        // order is free, and NumLig;Code matches (Code, NumLig).
        if (!i.unique || i.fields.size() != fieldNames.size())
            continue;
        bool same = true;
        for (const IndexField& f : i.fields)
            same = same && fieldNames.contains(f.name, Qt::CaseInsensitive);
        if (same)
            return true;
    }
    return false;
}

void checkRelation(const DatabaseDecl& db, const RelationDecl& r, QStringList& out)
{
    const QString where = QStringLiteral("relation ") + r.name;
    const TableDecl* one = db.table(r.table);
    const TableDecl* many = db.table(r.foreignTable);
    // Both pointers are dereferenced below, so a missing table ends the check. If both are
    // missing, the single text names the one side.
    if (!one || !many) {
        out << QStringLiteral("%1: no table %2").arg(where, one ? r.foreignTable : r.table);
        return;
    }
    if (r.fields.isEmpty())
        out << where + QStringLiteral(": no field");
    QStringList oneFields;
    for (const auto& [a, b] : r.fields) {
        if (!one->field(a))
            out << QStringLiteral("%1: no field %2.%3").arg(where, r.table, a);
        if (!many->field(b))
            out << QStringLiteral("%1: no field %2.%3").arg(where, r.foreignTable, b);
        oneFields << a;
    }
    // Only an enforced relation needs the index; one declared with enforced = false may point at
    // fields whose values repeat.
    if (r.enforced && !uniquelyIndexed(*one, oneFields))
        out << QStringLiteral("%1: %2 has no unique index on its fields").arg(where, r.table);
}

} // namespace

QStringList problems(const TableDecl& t)
{
    QStringList out;
    if (t.name.isEmpty())
        out << QStringLiteral("a table without a name");
    if (t.fields.isEmpty())
        out << t.name + QStringLiteral(": no field");
    QSet<QString> names;
    for (const FieldDecl& f : t.fields) {
        if (f.name.isEmpty())
            out << t.name + QStringLiteral(": a field without a name");
        else if (names.contains(folded(f.name)))
            out << QStringLiteral("%1: field %2 twice").arg(t.name, f.name);
        names.insert(folded(f.name));
        checkField(f, t.name, out);
    }
    QSet<QString> indexNames;
    int primaries = 0;
    for (const IndexDecl& i : t.indexes) {
        if (indexNames.contains(folded(i.name)))
            out << QStringLiteral("%1: index %2 twice").arg(t.name, i.name);
        indexNames.insert(folded(i.name));
        primaries += i.primary ? 1 : 0;
        checkIndex(t, i, out);
    }
    // Having no primary index is accepted, as in CmdFouSuiv, which declares plain indexes only.
    if (primaries > 1)
        out << QStringLiteral("%1: %2 primary indexes").arg(t.name).arg(primaries);
    checkProperties(t.properties, t.name, out);
    checkRows(t, out);
    return out;
}

QStringList problems(const DatabaseDecl& db)
{
    QStringList out;
    if (db.fileName.isEmpty())
        out << QStringLiteral("a database without a file name");
    QSet<QString> tableNames;
    // Kept outside the table loop because relation names must be unique across the database, not
    // just within one table.
    QSet<QString> relationNames;
    for (const TableDecl& t : db.tables) {
        if (tableNames.contains(folded(t.name)))
            out << QStringLiteral("%1: table %2 twice").arg(db.fileName, t.name);
        tableNames.insert(folded(t.name));
        out << problems(t);
        for (const RelationDecl& r : t.relations) {
            if (relationNames.contains(folded(r.name)))
                out << QStringLiteral("relation %1 twice").arg(r.name);
            relationNames.insert(folded(r.name));
        }
    }
    for (const RelationDecl& r : db.relations())
        checkRelation(db, r, out);
    return out;
}

} // namespace schema
