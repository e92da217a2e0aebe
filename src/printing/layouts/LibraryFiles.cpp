/*
 * Gives library and archive files their common building blocks: an identity table and a copy of
 * the `Param` table. On writing, createIdentityTable comes before writeLibraryIdentity, which adds
 * the single row that readLibraryIdentity later looks for. paramDefinitionCopy builds the table
 * that copyRowFields then fills row by row. The functions keep no state and work on the databases
 * and recordsets the caller has opened.
 */
#include "printing/layouts/LibraryFiles.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

namespace printing {

namespace {

const QString kVersion = QStringLiteral("Version");
const QString kLogiciel = QStringLiteral("Logiciel");

} // namespace

QString libraryProgram() { return QStringLiteral("Velmarot"); }

bool LibraryIdentity::ours() const { return program.trimmed().compare(libraryProgram(), Qt::CaseInsensitive) == 0; }

LibraryIdentity readLibraryIdentity(dao::Database& db, const QString& table)
{
    LibraryIdentity id;
    // A missing table or an empty one is an ordinary answer: `present` stays false, the version 0
    // and the program empty.
    if (!db.TableDefs().Contains(table))
        return id;
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    if (rs->Eof())
        return id;
    id.present = true;
    id.version = rs->Fields(kVersion).Value().toInt();
    id.program = rs->Fields(kLogiciel).Value().toString().trimmed();
    return id;
}

void createIdentityTable(dao::Database& db, const QString& table)
{
    dao::TableDef init = db.CreateTableDef(table);
    // A byte column holds versions up to 255.
    init.Fields().Append(init.CreateField(kVersion, dao::dbByte));
    init.Fields().Append(init.CreateField(kLogiciel, dao::dbText, 15));
    db.TableDefs().Append(init);
}

void writeLibraryIdentity(dao::Database& db, const QString& table)
{
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    // Adds a row on each call without looking for an older one, while reading takes the first row;
    // so call it once, on a fresh table.
    rs->AddNew();
    rs->Fields(kVersion).SetValue(kLibraryVersion);
    rs->Fields(kLogiciel).SetValue(libraryProgram());
    rs->Update();
}

dao::TableDef paramDefinitionCopy(dao::Database& from, dao::Database& to, const QString& name, bool keys)
{
    const dao::TableDef source = from.TableDefs()[QStringLiteral("Param")];
    dao::TableDef copy = to.CreateTableDef(name);
    const dao::Fields fields = source.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields[i];
        dao::Field c = copy.CreateField(f.Name(), f.Type(), f.Size());
        // The properties are set before the field is appended, as DAO fixes most of them
        // afterwards.
        c.SetAttributes(f.Attributes());
        c.SetRequired(f.Required());
        c.SetAllowZeroLength(f.AllowZeroLength());
        copy.Fields().Append(c);
    }
    const dao::Indexes indexes = source.Indexes();
    for (int i = 0; i < indexes.Count(); ++i) {
        const dao::Index x = indexes[i];
        // Foreign indexes belong to a relation with another table, which the copy does not have.
        if (x.Foreign())
            continue;
        dao::Index c = copy.CreateIndex(x.Name());
        // With `keys` false the index still serves for searching, but rows repeating a type and
        // number can be stored side by side.
        c.SetPrimary(keys && x.Primary());
        c.SetUnique(keys && x.Unique());
        c.SetRequired(x.Required());
        c.SetIgnoreNulls(x.IgnoreNulls());
        const dao::Fields columns = x.Fields();
        for (int k = 0; k < columns.Count(); ++k)
            c.Fields().Append(c.CreateField(columns[k].Name(), columns[k].Attributes()));
        copy.Indexes().Append(c);
    }
    return copy;
}

void copyRowFields(const dao::Recordset& from, dao::Recordset& to)
{
    // Led by the target's fields: a field the source lacks keeps the value it has, and one the
    // target lacks is passed over. The caller begins the edit and calls Update.
    const dao::Fields target = to.Fields();
    for (int i = 0; i < target.Count(); ++i) {
        const QString name = target[i].Name();
        if (from.Fields().Contains(name))
            to.Fields(name).SetValue(from.Fields(name).Value());
    }
}

} // namespace printing
