/*
 * Creates, fills, reads and empties the archive library through DAO. Each `Editions` row points by
 * `NumeroParam` to the `Numero` of its own layout copy in `ParamEdt`, so the two rows are written
 * together and deleted together. Rows are found by seekNumero, which needs a recordset opened by
 * openEditions or openLayoutCopies. Spools pass through the binary field `Fichier` in pieces, so a
 * large one is not held whole in memory here.
 */
#include "printing/archives/ArchiveLibrary.h"

#include "platform/files/Paths.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "printing/layouts/LibraryFiles.h"

#include <QFile>
#include <QFileInfo>

namespace printing::archives {

namespace {

const QString kNumero = QStringLiteral("Numero");

dao::Field textField(const dao::TableDef& table, const QString& name, int size)
{
    dao::Field f = table.CreateField(name, dao::dbText, size);
    // DAO text fields refuse empty strings unless told otherwise, and a printer recorded without a
    // driver name has one.
    f.SetAllowZeroLength(true);
    return f;
}

void addIndex(dao::TableDef& table, const QString& name, const QStringList& fields, bool primary)
{
    dao::Index x = table.CreateIndex(name);
    x.SetPrimary(primary);
    // A primary index is also unique; the others accept duplicates. The order of the fields is the
    // sort order, so `NomParamDate` sorts by label and then by date.
    x.SetUnique(primary);
    for (const QString& f : fields)
        x.Fields().Append(x.CreateField(f));
    table.Indexes().Append(x);
}

dao::Field counter(const dao::TableDef& table)
{
    dao::Field f = table.CreateField(kNumero, dao::dbLong);
    // The engine assigns the number itself when a row is added, so storeArchive never sets it.
    f.SetAttributes(dao::dbAutoIncrField);
    return f;
}

void createEditions(dao::Database& db)
{
    // The definition is built in memory; the table exists in the database only after the final
    // Append to TableDefs.
    dao::TableDef t = db.CreateTableDef(kEditions);
    t.Fields().Append(counter(t));
    t.Fields().Append(textField(t, QStringLiteral("NomParam"), 50));
    t.Fields().Append(textField(t, QStringLiteral("Titre"), 30));
    t.Fields().Append(t.CreateField(QStringLiteral("NumeroParam"), dao::dbLong));
    t.Fields().Append(textField(t, QStringLiteral("ImprDriver"), 30));
    t.Fields().Append(textField(t, QStringLiteral("ImprNom"), 50));
    t.Fields().Append(textField(t, QStringLiteral("ImprPort"), 30));
    t.Fields().Append(t.CreateField(QStringLiteral("Fichier"), dao::dbLongBinary));
    t.Fields().Append(t.CreateField(QStringLiteral("Date"), dao::dbDate));
    addIndex(t, kNumero, {kNumero}, true);
    addIndex(t, QStringLiteral("NumeroParam"), {QStringLiteral("NumeroParam")}, false);
    addIndex(t, QStringLiteral("NomParamDate"), {QStringLiteral("NomParam"), QStringLiteral("Date")}, false);
    db.TableDefs().Append(t);
}

void createLayoutCopies(dao::Database& db, dao::Database& layouts)
{
    dao::TableDef t = paramDefinitionCopy(layouts, db, kParamEdt, false);
    // The counter is added to the copied `Param` columns because one layout can be archived many
    // times: its type and number no longer identify a row.
    t.Fields().Append(counter(t));
    addIndex(t, kNumero, {kNumero}, true);
    db.TableDefs().Append(t);
}

bool hasRows(dao::Database& db, const QString& table)
{
    // A table just opened stands on its first row, so being at the end at once means that it is
    // empty.
    return !db.OpenRecordset(table, dao::dbOpenTable)->Eof();
}

std::unique_ptr<dao::Recordset> openOnNumero(dao::Database& db, const QString& table)
{
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs->SetIndex(kNumero);
    return rs;
}

// The counter is known once the new row is written.
int addedNumero(dao::Recordset& added)
{
    added.Update();
    // After Update, DAO does not stay on the added row. The bookmark of the last modified row
    // leads to it, so that its counter can be read.
    added.SetBookmark(added.LastModified());
    return added.Fields(kNumero).Value().toInt();
}

} // namespace

bool isArchiveFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("Fae"), Qt::CaseInsensitive) == 0;
}

// Each table is checked separately, so a library holding only some of them is completed and
// existing tables are left as they are.
std::unique_ptr<dao::Database> openForArchiving(const QString& named, dao::Database& layouts)
{
    const QString path = files::nativePath(named);
    std::unique_ptr<dao::Database> db = QFileInfo::exists(path) ? dao::OpenDatabase(path) : dao::CreateDatabase(path);
    if (!db->TableDefs().Contains(kParamEdt))
        createLayoutCopies(*db, layouts);
    if (!db->TableDefs().Contains(kInitEdt))
        createIdentityTable(*db, kInitEdt);
    if (!db->TableDefs().Contains(kEditions))
        createEditions(*db);
    return db;
}

LibraryContents inspectLibrary(dao::Database& library)
{
    LibraryContents c;
    const LibraryIdentity id = readLibraryIdentity(library, kInitEdt);
    c.identity = id.present;
    c.version = id.version;
    c.tooNew = id.tooNew();
    c.ours = id.ours();
    c.editionsTable = library.TableDefs().Contains(kEditions);
    // The table is opened only if it exists, since opening a missing one is an error.
    c.editionRows = c.editionsTable && hasRows(library, kEditions);
    c.layoutsTable = library.TableDefs().Contains(kParamEdt);
    c.layoutRows = c.layoutsTable && hasRows(library, kParamEdt);
    return c;
}

int storeArchive(dao::Database& library, const dao::Recordset& layoutRow, const ArchiveRow& row,
                 const QString& spoolPath)
{
    // Opened before anything is written: an unreadable spool returns 0 and leaves the library
    // unchanged.
    QFile spool(spoolPath);
    if (!spool.open(QIODevice::ReadOnly))
        return 0;
    dao::Transaction transaction(library);
    auto copies = library.OpenRecordset(kParamEdt, dao::dbOpenTable);
    copies->AddNew();
    copyRowFields(layoutRow, *copies);
    // The copy is written first because its number goes into the edition's `NumeroParam`.
    const int copy = addedNumero(*copies);

    auto editions = library.OpenRecordset(kEditions, dao::dbOpenTable);
    editions->AddNew();
    // The cuts here and below follow the column sizes given in createEditions.
    editions->Fields(QStringLiteral("Titre")).SetValue(row.titre.left(30));
    editions->Fields(QStringLiteral("Date")).SetValue(row.date);
    editions->Fields(QStringLiteral("NomParam")).SetValue(row.nomParam.left(50));
    editions->Fields(QStringLiteral("NumeroParam")).SetValue(copy);
    editions->Fields(QStringLiteral("ImprDriver")).SetValue(row.printer.driver.left(30));
    editions->Fields(QStringLiteral("ImprNom")).SetValue(row.printer.name.left(50));
    editions->Fields(QStringLiteral("ImprPort")).SetValue(row.printer.port.left(30));
    dao::Field file = editions->Fields(QStringLiteral("Fichier"));
    // A spool of 120000 bytes goes in as pieces of 50000, 50000 and 20000. All of them must be
    // appended before addedNumero writes the row.
    while (!spool.atEnd())
        file.AppendChunk(spool.read(kSpoolPiece));
    const int numero = addedNumero(*editions);
    copies.reset();
    editions.reset();
    transaction.Commit();
    return numero;
}

// The recordset must stand on the wanted row. An empty field gives an empty file and true; on
// false a partial file may remain, which the caller removes.
bool extractSpool(const dao::Recordset& edition, const QString& path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const dao::Field file = edition.Fields(QStringLiteral("Fichier"));
    const qint64 size = file.FieldSize();
    for (qint64 at = 0; at < size; at += kSpoolPiece)
        if (out.write(file.GetChunk(at, kSpoolPiece)) < 0)
            return false;
    // QFile buffers its writes, so a full disk may show only at this point.
    return out.flush();
}

void deleteArchive(dao::Database& library, int edition)
{
    dao::Transaction transaction(library);
    auto editions = openEditions(library);
    if (seekNumero(*editions, edition)) {
        // Read before the edition's row is deleted, as it is the only link to the layout copy. A
        // copy already gone does not stop the edition from being deleted, and an unknown edition
        // changes nothing.
        const int copy = editions->Fields(QStringLiteral("NumeroParam")).Value().toInt();
        auto copies = openLayoutCopies(library);
        if (seekNumero(*copies, copy))
            copies->Delete();
        editions->Delete();
    }
    editions.reset();
    transaction.Commit();
}

std::unique_ptr<dao::Recordset> openEditions(dao::Database& library) { return openOnNumero(library, kEditions); }

std::unique_ptr<dao::Recordset> openLayoutCopies(dao::Database& library) { return openOnNumero(library, kParamEdt); }

// The recordset must be of table type with index `Numero` set. After false there is no current
// row, so its fields must not be read.
bool seekNumero(dao::Recordset& table, int numero)
{
    table.Seek(QStringLiteral("="), {numero});
    return !table.NoMatch();
}

} // namespace printing::archives
