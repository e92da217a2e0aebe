/*
 * Builds table declarations in memory and looks things up in them. The adding methods of TableDecl
 * append a field, index or relation and return a reference to it, so the caller can go on setting
 * it; the property methods return their own object for chaining. Those references point into
 * growing lists and should not be kept across a later append to the same list. Lookups return null
 * when nothing matches.
 */
#include "schema/Table.h"

namespace schema {

namespace {

// Ignores case and returns the first match, so of two items with the same name the later one is
// never found.
template <typename T>
const T* findByName(const QList<T>& items, const QString& name)
{
    for (const T& item : items)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

} // namespace

QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Byte: return QStringLiteral("Byte");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Long: return QStringLiteral("Long");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::Single: return QStringLiteral("Single");
    case FieldType::Double: return QStringLiteral("Double");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Text: return QStringLiteral("Text");
    case FieldType::LongBinary: return QStringLiteral("LongBinary");
    case FieldType::Memo: return QStringLiteral("Memo");
    }
    // Reached only for a value outside the enumeration, which is shown as its number.
    return QString::number(static_cast<int>(type));
}

// Size in bytes for types of fixed length; 0 means that the type itself sets none.
int fixedSize(FieldType type)
{
    switch (type) {
    case FieldType::Boolean: return 1;
    case FieldType::Byte: return 1;
    case FieldType::Integer: return 2;
    case FieldType::Long: return 4;
    case FieldType::Currency: return 8;
    case FieldType::Single: return 4;
    case FieldType::Double: return 8;
    case FieldType::Date: return 8;
    case FieldType::Text: return 0;
    case FieldType::LongBinary: return 0;
    case FieldType::Memo: return 0;
    }
    return 0;
}

FieldDecl& FieldDecl::property(const QString& name, const QString& text)
{
    return property(name, FieldType::Text, text);
}

FieldDecl& FieldDecl::property(const QString& name, FieldType type, const QVariant& value)
{
    properties.append({name, type, value});
    return *this;
}

FieldDecl& FieldDecl::priority(int mask)
{
    return property(QStringLiteral("Priorite"), FieldType::Integer, mask);
}

const Property* FieldDecl::findProperty(const QString& name) const
{
    return findByName(properties, name);
}

// Splits a list such as "Code;-Date;" into Code and a descending Date; the empty part after the
// last semicolon is dropped. A "+" is accepted and removed, and blanks around the sign and the
// name are trimmed.
QList<IndexField> IndexDecl::parseFields(const QString& list)
{
    QList<IndexField> fields;
    for (QString part : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        IndexField f;
        if (part.startsWith(QLatin1Char('-')) || part.startsWith(QLatin1Char('+'))) {
            f.descending = part.startsWith(QLatin1Char('-'));
            part = part.mid(1).trimmed();
        }
        f.name = part;
        fields.append(f);
    }
    return fields;
}

FieldDecl& TableDecl::add(const QString& fieldName, FieldType type, int size)
{
    FieldDecl f;
    f.name = fieldName;
    f.type = type;
    // The caller's size counts for Text only: a Long gets 4 whatever was passed.
    f.size = type == FieldType::Text ? size : fixedSize(type);
    fields.append(f);
    return fields.last();
}

FieldDecl& TableDecl::counter(const QString& fieldName)
{
    FieldDecl& f = add(fieldName, FieldType::Long);
    f.counter = true;
    return f;
}

IndexDecl& TableDecl::primaryKey(const QString& fieldList, const QString& indexName)
{
    // Made as a unique index, then marked primary, which is what primaryIndex looks for.
    IndexDecl& i = index(indexName, fieldList, true);
    i.primary = true;
    i.required = true;
    return i;
}

IndexDecl& TableDecl::index(const QString& indexName, const QString& fieldList, bool unique)
{
    IndexDecl i;
    i.name = indexName;
    i.fields = IndexDecl::parseFields(fieldList);
    i.unique = unique;
    indexes.append(i);
    return indexes.last();
}

RelationDecl& TableDecl::relation(const QString& relationName, const QString& oneTable,
                                  std::initializer_list<QPair<QString, QString>> pairs)
{
    RelationDecl r;
    r.name = relationName;
    r.table = oneTable;
    // The table declaring the relation is its foreign side, so its own name must be set before
    // this call.
    r.foreignTable = name;
    r.fields = QList<QPair<QString, QString>>(pairs);
    relations.append(r);
    return relations.last();
}

TableDecl& TableDecl::caption(const QString& nomClair)
{
    properties.append({QStringLiteral("NomClair"), FieldType::Text, nomClair});
    return *this;
}

const FieldDecl* TableDecl::field(const QString& fieldName) const
{
    return findByName(fields, fieldName);
}

const IndexDecl* TableDecl::findIndex(const QString& indexName) const
{
    return findByName(indexes, indexName);
}

// Returns the first index marked primary, or null for a table without one.
const IndexDecl* TableDecl::primaryIndex() const
{
    for (const IndexDecl& i : indexes)
        if (i.primary)
            return &i;
    return nullptr;
}

const Property* TableDecl::findProperty(const QString& propertyName) const
{
    return findByName(properties, propertyName);
}

} // namespace schema
