#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <initializer_list>

// Tables described as data: the template databases are written from these
// declarations, and reorganisation compares a company with them.
//
// A table is one file of its database's folder, e.g. company/Devis.cpp:
//     namespace schema::company {
//     TableDecl Devis()
//     {
//         TableDecl t(QStringLiteral("Devis"));
//         t.text("Code", 8).isRequired().caption("Code").format("A8 Car=M RCH");
//         t.date("Date");
//         t.primaryKey("Code");
//         t.index("Date", "-Date;Code");
//         return t;
//     }
//     }
// plus the line SCHEMA_TABLE(Devis) in company/Tables.def.
namespace schema {

// The engine's numbering: callers and stored files rely on it.
enum class FieldType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

QString typeName(FieldType type);
// Storage size the engine reports for a field of that type (text: 0, sized by its declaration).
int fixedSize(FieldType type);

// A user-defined property of a table or field (`NomClair`, `ZUVFormat`, `Priorite`...).
struct Property {
    QString name;
    FieldType type = FieldType::Text;
    QVariant value;
};

struct FieldDecl {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // text: declared length; other types: their fixed size
    bool required = false;
    bool allowZeroLength = false;
    bool counter = false; // numbered by the engine on insertion
    QString defaultValue; // the engine's default-value expression, empty for none
    QList<Property> properties;

    FieldDecl& isRequired() { required = true; return *this; }
    FieldDecl& zeroLength() { allowZeroLength = true; return *this; }
    FieldDecl& byDefault(const QString& expression) { defaultValue = expression; return *this; }
    FieldDecl& property(const QString& name, const QString& text);
    FieldDecl& property(const QString& name, FieldType type, const QVariant& value);
    FieldDecl& caption(const QString& nomClair) { return property(QStringLiteral("NomClair"), nomClair); }
    FieldDecl& format(const QString& zuvFormat) { return property(QStringLiteral("ZUVFormat"), zuvFormat); }
    FieldDecl& priority(int mask);

    const Property* findProperty(const QString& name) const;
};

struct IndexField {
    QString name;
    bool descending = false;
};

struct IndexDecl {
    QString name;
    QList<IndexField> fields;
    bool primary = false;
    bool unique = false;
    bool required = false;
    bool ignoreNulls = false;

    // "Code;-Date": the engine's own notation, "-" for a descending field.
    static QList<IndexField> parseFields(const QString& list);
};

// A relation whose many side is the table that declares it.
struct RelationDecl {
    QString name;
    QString table; // the one side
    QString foreignTable;
    QList<QPair<QString, QString>> fields; // (field of table, field of foreignTable)
    bool unique = false; // one-to-one
    bool cascadeUpdate = false;
    bool cascadeDelete = false;
    bool enforced = true;
};

using Row = QVariantMap;

struct TableDecl {
    QString name;
    QList<FieldDecl> fields;
    QList<IndexDecl> indexes;
    QList<RelationDecl> relations;
    QList<Property> properties;
    QList<Row> rows; // reference rows delivered with the program

    explicit TableDecl(const QString& tableName = QString()) : name(tableName) {}

    FieldDecl& add(const QString& field, FieldType type, int size = 0);
    FieldDecl& text(const QString& field, int size) { return add(field, FieldType::Text, size); }
    FieldDecl& memo(const QString& field) { return add(field, FieldType::Memo); }
    FieldDecl& boolean(const QString& field) { return add(field, FieldType::Boolean); }
    FieldDecl& byte(const QString& field) { return add(field, FieldType::Byte); }
    FieldDecl& integer(const QString& field) { return add(field, FieldType::Integer); }
    FieldDecl& longInt(const QString& field) { return add(field, FieldType::Long); }
    FieldDecl& counter(const QString& field);
    FieldDecl& currency(const QString& field) { return add(field, FieldType::Currency); }
    FieldDecl& single(const QString& field) { return add(field, FieldType::Single); }
    FieldDecl& real(const QString& field) { return add(field, FieldType::Double); }
    FieldDecl& date(const QString& field) { return add(field, FieldType::Date); }
    FieldDecl& binary(const QString& field) { return add(field, FieldType::LongBinary); }

    // Named "PrimaryKey" unless the table keeps an older name for it.
    IndexDecl& primaryKey(const QString& fieldList, const QString& indexName = QStringLiteral("PrimaryKey"));
    IndexDecl& index(const QString& indexName, const QString& fieldList, bool unique = false);
    RelationDecl& relation(const QString& relationName, const QString& oneTable,
                           std::initializer_list<QPair<QString, QString>> fields);
    TableDecl& caption(const QString& nomClair);
    TableDecl& row(const Row& values) { rows.append(values); return *this; }

    // Names compare without regard to case, as the engine does.
    const FieldDecl* field(const QString& fieldName) const;
    const IndexDecl* findIndex(const QString& indexName) const;
    const IndexDecl* primaryIndex() const;
    const Property* findProperty(const QString& propertyName) const;
};

} // namespace schema
