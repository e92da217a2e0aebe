#pragma once

#include "platform/dao/Forward.h"
#include "platform/dao/TableDef.h"

#include <QHash>
#include <QString>

namespace lists {

struct FieldInfo {
    QString table;   // as the table definition spells it
    QString field;
    int type = 0;
    int size = 0;    // text: declared size; memo: 0
};

// "Table.Field" (brackets allowed) looked up in the table definitions; false
// for a bare field name or a name the database does not hold.
bool InfoChamp(dao::Database* db, const QString& reference, FieldInfo& info);

// The field's display caption: its `NomClair`, followed by the table's own
// between parentheses when the table is not the main one.
QString LibelleChamp(dao::Database* db, const QString& tablePrincipale, const QString& reference);

// LibelleChamp for several fields in a row: each table's definition is
// read once.
class FieldCaptions {
public:
    FieldCaptions(dao::Database* db, const QString& tablePrincipale);
    QString operator()(const QString& reference);

private:
    dao::Database* db_;
    QString mainTable_;
    QHash<QString, dao::TableDef> tables_;   // by lower-case name
};

} // namespace lists
