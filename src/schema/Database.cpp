/*
 * Finds a table by name and gathers the names and relations of a database declaration, in the
 * order its tables were added.
 */
#include "schema/Database.h"

#include <QStringList>

namespace schema {

// The pointer leads into `tables`: do not keep it across add().
const TableDecl* DatabaseDecl::table(const QString& tableName) const
{
    for (const TableDecl& t : tables)
        if (t.name.compare(tableName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList DatabaseDecl::tableNames() const
{
    QStringList names;
    for (const TableDecl& t : tables)
        names.append(t.name);
    return names;
}

QList<RelationDecl> DatabaseDecl::relations() const
{
    QList<RelationDecl> all;
    for (const TableDecl& t : tables)
        all.append(t.relations);
    return all;
}

} // namespace schema
