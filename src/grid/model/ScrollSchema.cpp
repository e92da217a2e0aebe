// Tables, fields and indexes that hosts add to the company database.
#include "grid/model/Scroll.h"

#include "platform/dao/Database.h"
#include "platform/dao/Index.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

namespace grid {

namespace {

// Gives each new field a default suited to its type, so that records added without a value for it
// do not hold null. Types not listed get no default.
dao::Field newField(const dao::TableDef& def, const QString& nom, int t, int size)
{
    dao::Field f = def.CreateField(nom, t, size);
    switch (t) {
    case dao::dbText:
        f.SetAllowZeroLength(true);
        // The default is an expression evaluated by the database, so an empty text must be written
        // as two quote marks. Zero length has to be allowed for it to be accepted.
        f.SetDefaultValue(QStringLiteral("\"\""));
        break;
    case dao::dbBoolean:
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbDouble:
        f.SetDefaultValue(QStringLiteral("0"));
        break;
    case dao::dbDate:
        f.SetDefaultValue(QStringLiteral("Now()"));
        break;
    default:
        break;
    }
    return f;
}

} // namespace

// The table starts with this one field, since the database takes no table without fields;
// CreeField adds the others. Without an open database nothing happens.
void Scroll::CreeTable(const QString& tabl, const QString& nom, int t, int size)
{
    if (!db_)
        return;
    dao::TableDef def = db_->CreateTableDef(tabl);
    def.Fields().Append(newField(def, nom, t, size));
    db_->TableDefs().Append(def);
}

void Scroll::CreeField(const QString& tabl, const QString& nom, int t, int size)
{
    if (!db_)
        return;
    dao::TableDef def = db_->TableDefs()[tabl];
    dao::Field f = newField(def, nom, t, size);
    // Records already in the table have no value for the new field, so it must not be required.
    f.SetRequired(false);
    def.Fields().Append(f);
}

void Scroll::CreeIndex(const QString& table, const QString& nom, const QString& champs, bool primaire, bool unique)
{
    if (!db_)
        return;
    dao::TableDef def = db_->TableDefs()[table];
    dao::Index index = def.CreateIndex(nom);
    index.SetPrimary(primaire);
    index.SetUnique(unique);
    // The order of the names is the order of the key: "Code; Date" indexes Code first, then Date,
    // with the blank trimmed. Doubled or trailing semicolons add no field.
    for (const QString& champ : champs.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        index.Fields().Append(index.CreateField(champ.trimmed()));
    def.Indexes().Append(index);
}

} // namespace grid
