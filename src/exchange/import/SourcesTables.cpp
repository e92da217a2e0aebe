/*
 * Opens an import source by its kind, and loads tables from dBASE, Access or the program's own
 * engine into memory. ouvreSource checks the path and hands over to the reader of the kind; the
 * table readers copy the rows into a SourceTable, which then works without the file. Null cells
 * are replaced during that copy, so a null from SourceTable::valeur points to an unknown field or
 * to the absence of a current row.
 */
#include "exchange/import/SourcesTables.h"

#include "exchange/import/EngineFiles.h"
#include "exchange/import/SourcesTexte.h"

#include "core/tables/Tables.h"
#include "platform/access/AccessReader.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/dbase/DbfReader.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>

namespace {

// Marked noreturn, which lets the functions below end a branch or a catch block with it and return
// nothing there.
[[noreturn]] void refuse(const char* message, int number = 3011)
{
    throw runtime::RuntimeError(number, QString::fromUtf8(message));
}

bool isSystemTable(const QString& name)
{
    return name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
}

std::unique_ptr<SourceImport> ownEngineTable(const QString& path, const QString& table)
{
    std::unique_ptr<dao::Database> base;
    try {
        base = dao::OpenDatabase(path, false, true);
    } catch (const runtime::RuntimeError&) {
        refuse("!#Impossible d'ouvrir cette base de données !", 3343);
    }
    // Checked before the query is built, so that an unknown name gets this message instead of an
    // error from the query.
    if (!base->TableDefs().Contains(table))
        refuse("!#Table inexistante.");
    auto rs = base->OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table), dao::dbOpenSnapshot);
    QStringList names;
    QList<int> types;
    for (int i = 0; i < rs->Fields().Count(); ++i) {
        names.append(rs->Fields(i).Name());
        types.append(rs->Fields(i).Type());
    }
    QList<QVector<QVariant>> rows;
    for (; !rs->Eof(); rs->MoveNext()) {
        QVector<QVariant> row = rs->Values();
        // Values, names and types share the field order of the recordset, so one index serves all
        // three.
        for (int i = 0; i < row.size(); ++i)
            row[i] = valueOrTypeDefault(row[i], types[i]);
        rows.append(row);
    }
    rs->Close();
    base->Close();
    return std::make_unique<SourceTable>(names, rows);
}

} // namespace

SourceTable::SourceTable(QStringList champs, QList<QVector<QVariant>> lignes)
    : champs_(std::move(champs)), lignes_(std::move(lignes))
{
}

bool SourceTable::suivante()
{
    // Past the end the index no longer points to a row, and valeur answers null.
    return ++courante_ < lignes_.size();
}

QVariant SourceTable::valeur(const QString& position, int) const
{
    if (courante_ < 0 || courante_ >= lignes_.size())
        return QVariant();
    // The first match wins if two names differ only by case. The position is trimmed, the field
    // names are not.
    for (int i = 0; i < champs_.size(); ++i)
        if (champs_[i].compare(position.trimmed(), Qt::CaseInsensitive) == 0)
            return lignes_[courante_].value(i);
    return QVariant();
}

std::unique_ptr<SourceImport> ouvreDBase(const QString& chemin, bool oem)
{
    refuseEngineFile(chemin);
    // The try covers the reading of the rows as well: an error halfway gives the same message and
    // no partial source.
    try {
        dbase::DbfReader reader(chemin);
        QStringList names;
        for (const dbase::DbfField& f : reader.fields())
            names.append(f.name);
        QList<QVector<QVariant>> rows;
        while (reader.next()) {
            QVector<QVariant> row(names.size());
            for (int i = 0; i < names.size(); ++i) {
                const char type = reader.fields()[i].type;
                QVariant v = reader.value(i);
                // Text is handled before the null test, so an empty cell ends as an empty string.
                // Latin-1 maps each byte to the character of the same number, so an OEM value can
                // still be converted later without loss.
                if (type == 'C' || type == 'M') {
                    const QByteArray bytes = v.toByteArray();
                    v = oem ? QString::fromLatin1(bytes) : files::fromWindows1252(bytes);
                } else if (v.isNull()) {
                    // An empty date becomes an empty text and not a date, an empty logical false,
                    // and the other types 0.
                    v = type == 'L' ? QVariant(false) : type == 'D' ? QVariant(QString()) : QVariant(0.0);
                }
                row[i] = v;
            }
            rows.append(row);
        }
        return std::make_unique<SourceTable>(names, rows);
    } catch (const runtime::RuntimeError&) {
        refuse("!#Impossible d'ouvrir ce fichier !", 3343);
    }
}

std::unique_ptr<SourceImport> ouvreAccess(const QString& chemin, const QString& table)
{
    if (table.trimmed().isEmpty())
        refuse("!#La saisie de ce champ est obligatoire !", 5);
    if (isSystemTable(table))
        refuse("!#Une table système ne peut pas être importer !", 5);
    // Tested before the Access reader is tried, so that a database of our own engine is opened by
    // that engine.
    if (dao::IsDatabaseFile(chemin))
        return ownEngineTable(chemin, table);
    refuseJournalFile(chemin);
    std::unique_ptr<accessdb::Reader> reader;
    try {
        reader = accessdb::open(chemin);
    } catch (const runtime::RuntimeError& e) {
        // No fault of the file: the user is told which component is missing.
        if (e.number() == accessdb::kNoLibrary)
            throw runtime::RuntimeError(e.number(), QStringLiteral("!#") + e.description());
        refuse("!#Impossible d'ouvrir cette base de données !", 3343);
    }
    QStringList names;
    QList<QVector<QVariant>> rows;
    try {
        reader->forEachRow(table, [&](const QVariantMap& row) {
            // The columns are those of the first row. A QVariantMap returns its keys sorted, so
            // champs lists them by name and not in table order; lookups go by name and do not
            // depend on it.
            if (names.isEmpty())
                names = row.keys();
            QVector<QVariant> values(names.size());
            for (int i = 0; i < names.size(); ++i) {
                const QVariant v = row.value(names[i]);
                // A column absent from a later row reads as null here too, and ends as an empty
                // text.
                values[i] = v.isNull() ? QVariant(QString()) : v;
            }
            rows.append(values);
            return true;
        });
    } catch (const runtime::RuntimeError& e) {
        // Only the missing table gets a message of its own; other errors go up unchanged.
        if (e.number() == 3078)
            refuse("!#Table inexistante.");
        throw;
    }
    return std::make_unique<SourceTable>(names, rows);
}

QStringList tablesAccess(const QString& chemin)
{
    QStringList names;
    if (!dao::IsDatabaseFile(chemin)) {
        // A journal file gives an empty list here, whereas ouvreAccess hands the path to
        // refuseJournalFile.
        if (dao::IsJournalFile(QFileInfo(chemin).fileName()))
            return names;
        try {
            for (const QString& name : accessdb::open(chemin)->tables())
                if (!isSystemTable(name))
                    names.append(name);
        } catch (const runtime::RuntimeError&) {
            // Not an Access file: opening the table will say so.
        }
        return names;
    }
    auto base = dao::OpenDatabase(chemin, false, true);
    const dao::TableDefs defs = base->TableDefs();
    for (int i = 0; i < defs.Count(); ++i)
        if (!isSystemTable(defs[i].Name()))
            names.append(defs[i].Name());
    base->Close();
    return names;
}

TypeFichier typeSelonExtension(const QString& chemin)
{
    // The suffix is what follows the last dot: tarif.v2.mdb gives mdb.
    const QString ext = QFileInfo(chemin).suffix();
    if (ext.compare(QLatin1String("MDB"), Qt::CaseInsensitive) == 0)
        return TypeFichier::Access;
    if (ext.compare(QLatin1String("DBF"), Qt::CaseInsensitive) == 0)
        return TypeFichier::DBase;
    return TypeFichier::Fixe;
}

std::unique_ptr<SourceImport> ouvreSource(const OuvertureSource& o)
{
    // An empty path and a missing file are told apart here, before a reader could report either as
    // a file it cannot open.
    if (o.chemin.trimmed().isEmpty())
        refuse("!#Ce champ doit obligatoirement être renseigné !", 5);
    if (!QFileInfo::exists(o.chemin))
        refuse("!#Fichier non trouvé !", 53);
    switch (o.type) {
    case TypeFichier::Access:
        return ouvreAccess(o.chemin, o.table);
    case TypeFichier::DBase:
        return ouvreDBase(o.chemin, o.oem);
    case TypeFichier::Separe:
        return std::make_unique<SourceSeparee>(o.chemin, o.longEnrg, o.oem);
    // Fixed width leaves the switch for the return below, as would a number outside the
    // enumeration.
    case TypeFichier::Fixe:
        break;
    }
    // Text that is not a number, such as TAB, converts to 0, and SourceFixe refuses a length below
    // 1.
    return std::make_unique<SourceFixe>(o.chemin, o.longEnrg.toInt(), o.decalage, o.oem);
}
