/*
 * Builds and maintains the database file that carries estimates. createTransferDatabase clones the
 * definitions of the transferTables() from the company database into a draft, copies the rows of
 * DefSte alone, closes the draft and compacts it into the file whose path it returns.
 * emptyTransferDatabase clears such a file for another use, and keepsEuros reads the currency flag
 * from the DefSte row that both of them preserve.
 */
#include "estimate_tools/transfer/TransferDatabase.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/files/TempFiles.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace transfer {

namespace {

// User-defined field properties that copieTable carries over. They are not part of a plain field
// definition, so a property missing from this list is lost in the copy.
const QStringList kProprietes = {QStringLiteral("NomClair"), QStringLiteral("ZUVFormat"), QStringLiteral("Priorite"),
                                 QStringLiteral("Supplement"), QStringLiteral("FormatSaisie")};

// The size is passed for text fields alone; the other types get 0, as their type fixes their size.
dao::Field copieChamp(const dao::TableDef& def, const dao::Field& from)
{
    dao::Field field = def.CreateField(from.Name(), from.Type(), from.Type() == dao::dbText ? from.Size() : 0);
    field.SetAttributes(from.Attributes());
    field.SetRequired(from.Required());
    field.SetAllowZeroLength(from.AllowZeroLength());
    if (!from.DefaultValue().isEmpty())
        field.SetDefaultValue(from.DefaultValue());
    return field;
}

// The index fields are appended in their original order, with their attributes, because both shape
// the sort: an index on two fields orders by the first one first.
dao::Index copieIndex(const dao::TableDef& def, const dao::Index& from)
{
    dao::Index index = def.CreateIndex(from.Name());
    index.SetPrimary(from.Primary());
    index.SetUnique(from.Unique());
    index.SetRequired(from.Required());
    index.SetIgnoreNulls(from.IgnoreNulls());
    const dao::Fields fields = from.Fields();
    for (int i = 0; i < fields.Count(); ++i)
        index.Fields().Append(index.CreateField(fields[i].Name(), fields[i].Attributes()));
    return index;
}

// Works in two passes: the table is defined and stored, then the user-defined properties are added
// to the stored fields.
void copieTable(dao::Database& societe, dao::Database& cible, const QString& nom)
{
    const dao::TableDef source = societe.TableDefs()[nom];
    dao::TableDef def = cible.CreateTableDef(source.Name());
    const dao::Fields fields = source.Fields();
    for (int i = 0; i < fields.Count(); ++i)
        def.Fields().Append(copieChamp(def, fields[i]));
    const dao::Indexes indexes = source.Indexes();
    // Foreign indexes belong to relations between tables, and relations are not copied here.
    for (int i = 0; i < indexes.Count(); ++i)
        if (!indexes[i].Foreign())
            def.Indexes().Append(copieIndex(def, indexes[i]));
    cible.TableDefs().Append(def);

    // The engine accepts user-defined properties only on objects already saved in the database, so
    // the table is fetched again after the append above.
    dao::TableDef stored = cible.TableDefs()[source.Name()];
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Properties from = fields[i].Properties();
        dao::Field field = stored.Fields()[fields[i].Name()];
        // A field may carry some of these properties or none; both tests skip what is absent or
        // built in.
        for (const QString& p : kProprietes)
            if (from.Contains(p) && from[p].IsUserDefined())
                field.Properties().Append(field.CreateProperty(p, from[p].Type(), from[p].Value()));
    }
}

// Copies every row field by field, by name, so the target table must have all the fields of the
// source. The current record of `from` supplies the values through `source` as it moves.
void copieLignes(dao::Database& societe, dao::Database& cible, const QString& table)
{
    auto from = societe.OpenRecordset(table, dao::dbOpenTable);
    auto to = cible.OpenRecordset(table, dao::dbOpenTable);
    const dao::Fields source = from->Fields();
    for (; !from->Eof(); from->MoveNext()) {
        to->AddNew();
        for (int i = 0; i < source.Count(); ++i)
            to->Fields(source[i].Name()).SetValue(source[i].Value());
        to->Update();
    }
}

// The file and the lock file the engine keeps beside it.
void supprime(const QString& fichier)
{
    // completeBaseName drops the last extension alone: "zuv1.tmp" has "zuv1.ldb" beside it.
    // Removing a file that does not exist does no harm.
    const QFileInfo info(fichier);
    QFile::remove(fichier);
    QFile::remove(info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".ldb"));
}

} // namespace

const QStringList& transferTables()
{
    static const QStringList tables = {
        QStringLiteral("DefSte"),        QStringLiteral("Devis"),       QStringLiteral("DevisLigne"),
        QStringLiteral("DevisPoste"),    QStringLiteral("Client"),      QStringLiteral("ElementArt"),
        QStringLiteral("ElementOuv"),    QStringLiteral("ElementCompo"), QStringLiteral("ElementPrixAchat")};
    return tables;
}

QString createTransferDatabase(dao::Database& societe, const QString& dossierTemp)
{
    // Two names are needed because compacting reads one file and writes another.
    const QString brouillon = files::temporaryFileName(QStringLiteral("zuv"), dossierTemp);
    const QString compacte = files::temporaryFileName(QStringLiteral("zuv"), dossierTemp);
    if (brouillon.isEmpty() || compacte.isEmpty())
        throw runtime::RuntimeError(76, QStringLiteral("Chemin d'accès introuvable"));
    // The engine makes both files itself.
    QFile::remove(brouillon);
    QFile::remove(compacte);
    try {
        auto cible = dao::CreateDatabase(brouillon);
        for (const QString& table : transferTables())
            copieTable(societe, *cible, table);
        {
            // The inner block ends the transaction object before the database is closed.
            dao::Transaction rows(*cible);
            copieLignes(societe, *cible, QStringLiteral("DefSte"));
            rows.Commit();
        }
        // Compacting needs the draft closed, as the engine must have it to itself.
        cible->Close();
        dao::CompactDatabase(brouillon, compacte);
    } catch (...) {
        // `cible` belongs to the try block and is already released here, so the draft is no longer
        // held open by it when both files are deleted. The error then goes on to the caller.
        supprime(brouillon);
        supprime(compacte);
        throw;
    }
    supprime(brouillon);
    return compacte;
}

void emptyTransferDatabase(dao::Database& base)
{
    // One transaction covers all the deletions and is committed after the last table, so the
    // tables are emptied together.
    dao::Transaction vidage(base);
    const dao::TableDefs tables = base.TableDefs();
    for (int i = 0; i < tables.Count(); ++i)
        if (tables[i].Name().compare(QLatin1String("DefSte"), Qt::CaseInsensitive) != 0)
            base.Execute(QStringLiteral("DELETE FROM [%1]").arg(tables[i].Name()));
    vidage.Commit();
}

bool keepsEuros(dao::Database& base)
{
    // Reads the first row; a table without rows answers false.
    auto rs = base.OpenRecordset(QStringLiteral("SELECT DossierEuro FROM DefSte"), dao::dbOpenSnapshot);
    return !rs->Eof() && rs->Fields(0).Value().toBool();
}

} // namespace transfer
