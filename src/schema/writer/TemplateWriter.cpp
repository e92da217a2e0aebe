/*
 * Turns declarations into database files through the dao layer. writeTemplates() chooses the
 * postcode rows, then has each template written in a scratch folder and moved over its older copy.
 * writeDatabase() handles one file in a fixed order: check, create, tables, relations, and last
 * the rows in one transaction. The small helpers build engine objects that take effect once their
 * caller appends them.
 */
#include "schema/writer/TemplateWriter.h"

#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "schema/Validation.h"
#include "schema/postcodes/PostcodeDatabase.h"
#include "schema/templates/Templates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace schema {

namespace {

// The enum value goes to the engine unchanged, so FieldType has to keep the engine's type numbers.
int engineType(FieldType type) { return static_cast<int>(type); }

// A property must be created by the object that will own it, so the caller passes its own
// CreateProperty as `make`; tables and fields can then share this loop.
void appendProperties(dao::Properties target, const QList<Property>& properties,
                      const std::function<dao::Property(const Property&)>& make)
{
    for (const Property& p : properties)
        target.Append(make(p));
}

dao::Field makeField(const dao::TableDef& def, const FieldDecl& f)
{
    dao::Field field = def.CreateField(f.name, engineType(f.type), f.size);
    // Added to the attributes the new field already has, so that those are kept.
    if (f.counter)
        field.SetAttributes(field.Attributes() | dao::dbAutoIncrField);
    field.SetRequired(f.required);
    field.SetAllowZeroLength(f.allowZeroLength);
    if (!f.defaultValue.isEmpty())
        field.SetDefaultValue(f.defaultValue);
    return field;
}

dao::Index makeIndex(const dao::TableDef& def, const IndexDecl& i)
{
    dao::Index index = def.CreateIndex(i.name);
    index.SetPrimary(i.primary);
    index.SetUnique(i.unique);
    index.SetRequired(i.required);
    index.SetIgnoreNulls(i.ignoreNulls);
    // The order of appending is the order of the key: for "CP;Ville" the index sorts by postcode,
    // then by town.
    for (const IndexField& f : i.fields)
        index.Fields().Append(index.CreateField(f.name, f.descending ? dao::dbDescending : 0));
    return index;
}

// `enforced` is inverted on the way: the engine enforces a relation unless told otherwise, so an
// enforced relation with no other option gives 0.
int relationAttributes(const RelationDecl& r)
{
    int attributes = 0;
    if (r.unique)
        attributes |= dao::dbRelationUnique;
    if (!r.enforced)
        attributes |= dao::dbRelationDontEnforce;
    if (r.cascadeUpdate)
        attributes |= dao::dbRelationUpdateCascade;
    if (r.cascadeDelete)
        attributes |= dao::dbRelationDeleteCascade;
    return attributes;
}

void refuseFaults(const QStringList& faults)
{
    // All faults go into one error, one per line, so a faulty declaration can be corrected in one
    // pass.
    if (!faults.isEmpty())
        throw runtime::RuntimeError(dao::err::InvalidArgument, faults.join(QLatin1Char('\n')));
}

// A completed town must fit the address it completes: a record's town field,
// which is shorter than the postcode file's.
int addressTownSize()
{
    // The lookup results are used directly, so these three names must follow any renaming in the
    // company declaration.
    return findTemplateTable(QStringLiteral("Pradel.mdb"), QStringLiteral("Client"))->field(QStringLiteral("Ville"))->size;
}

} // namespace

void createTable(dao::Database& db, const TableDecl& table)
{
    // The definition is assembled in memory, fields before the indexes that name them, and becomes
    // a table when it is appended to TableDefs.
    dao::TableDef def = db.CreateTableDef(table.name);
    for (const FieldDecl& f : table.fields)
        def.Fields().Append(makeField(def, f));
    for (const IndexDecl& i : table.indexes)
        def.Indexes().Append(makeIndex(def, i));
    db.TableDefs().Append(def);

    // User-defined properties go on the stored objects, as the engine wants.
    dao::TableDef stored = db.TableDefs()[table.name];
    appendProperties(stored.Properties(), table.properties, [&](const Property& p) {
        return stored.CreateProperty(p.name, engineType(p.type), p.value);
    });
    for (const FieldDecl& f : table.fields) {
        dao::Field field = stored.Fields()[f.name];
        appendProperties(field.Properties(), f.properties, [&](const Property& p) {
            return field.CreateProperty(p.name, engineType(p.type), p.value);
        });
    }
}

void addReferenceRows(dao::Database& db, const TableDecl& table)
{
    if (table.rows.isEmpty())
        return;
    auto rs = db.OpenRecordset(table.name, dao::dbOpenTable);
    for (const Row& row : table.rows) {
        // Each row is stored at Update(); a field that the row does not name is left as AddNew()
        // set it.
        rs->AddNew();
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }
    rs->Close();
}

void createRelation(dao::Database& db, const RelationDecl& relation)
{
    dao::Relation rel =
        db.CreateRelation(relation.name, relation.table, relation.foreignTable, relationAttributes(relation));
    // `name` is the field in `table`, `foreignName` the one in `foreignTable` that refers to it; a
    // key of several fields gives several pairs.
    for (const auto& [name, foreignName] : relation.fields) {
        dao::Field f = rel.CreateField(name);
        f.SetForeignName(foreignName);
        rel.Fields().Append(f);
    }
    db.Relations().Append(rel);
}

void writeDatabase(const DatabaseDecl& database, const QString& path)
{
    // Checked before the file is created, so a faulty declaration leaves no file behind.
    refuseFaults(problems(database));
    auto db = dao::CreateDatabase(path);
    for (const TableDecl& t : database.tables)
        createTable(*db, t);
    // A relation names two tables, so this waits until the loop above has created them all.
    for (const RelationDecl& r : database.relations())
        createRelation(*db, r);
    // One transaction for the rows of all tables, which spares a commit per row; it has to be
    // committed before the database is closed.
    dao::Transaction rows(*db);
    for (const TableDecl& t : database.tables)
        addReferenceRows(*db, t);
    rows.Commit();
    db->Close();
}

QStringList writeTemplates(const QString& folder, const QString& postcodeList)
{
    // The list is read before the folder is touched, so an unreadable or invalid one ends the run
    // with the older templates still in place.
    const DatabaseDecl postcodes =
        postcodeList.isEmpty() ? postcodeDatabase() : postcodeDatabase(postcodeList, addressTownSize());
    QDir().mkpath(folder);
    // Built aside, so an interrupted run never leaves half a template in
    // place, and the engine's lock files go away with the scratch folder.
    QTemporaryDir scratch(QDir(folder).filePath(QStringLiteral(".writing-XXXXXX")));
    if (!scratch.isValid())
        throw runtime::RuntimeError(dao::err::CannotOpenFile, folder);
    QStringList written;
    for (const DatabaseDecl& declared : templateDatabases()) {
        // Matched by file name, so the filled postcode database takes the place of the declared
        // one and keeps its position in the list.
        const DatabaseDecl& database = declared.fileName == postcodes.fileName ? postcodes : declared;
        const QString fresh = scratch.filePath(database.fileName);
        writeDatabase(database, fresh);
        // Delivered on the rollback journal: a share may hold them, read-only.
        dao::LeaveInRollbackJournal(fresh);
        const QString path = QDir(folder).filePath(database.fileName);
        // QFile::rename() does not overwrite, so the older copy has to go first. The scratch
        // folder lies inside `folder`, which keeps the rename a move within one directory tree.
        QFile::remove(path);
        if (!QFile::rename(fresh, path))
            throw runtime::RuntimeError(dao::err::CannotOpenFile, path);
        written << path;
    }
    return written;
}

} // namespace schema
