/*
 * Names, creates and empties the pairs of temporary tables used by the two order runs. The names
 * carry a workstation number, so stations sharing a database do not mix their rows. Each prepare
 * function goes through the same path: try to empty the table, and build it from a column list
 * when that fails. The indexes made here are the ones the gathering code seeks on, so their names
 * and field order must change together with it.
 */
#include "purchasing/autoorders/OrderWorkTables.h"

#include "core/taskfile/Postes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/Property.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QHash>

#include <functional>
#include <initializer_list>

namespace purchasing {

namespace {

// A column's name, DAO type and size; the numeric columns are given size 0, as only text needs a
// length.
struct Column {
    const char* name;
    int type;
    int size;
};

// What a list of these tables shows over their columns, in place of the
// field names.
const char* caption(const QString& field)
{
    static const QHash<QString, const char*> captions = {
        {QStringLiteral("CodeFour"), "Fournisseur"},   {QStringLiteral("MontantHT"), "Montant HT"},
        {QStringLiteral("CodeElem"), "Référence"},     {QStringLiteral("Libelle"), "Libellé"},
        {QStringLiteral("Unite"), "Unité"},            {QStringLiteral("Qte"), "Quantité"},
        {QStringLiteral("PA"), "Prix d'achat"},        {QStringLiteral("PAPublic"), "Prix public"},
        {QStringLiteral("Remise"), "Remise"},          {QStringLiteral("PANet"), "Prix net"},
    };
    // A field without a caption gives null, and create then adds no property for it.
    return captions.value(field, nullptr);
}

// Builds a table with its one index, stores it, then adds the captions. A unique index also
// becomes the primary key.
void create(dao::Database& db, const QString& table, std::initializer_list<Column> columns, const QString& index,
            const QString& indexFields, bool unique)
{
    dao::TableDef def = db.CreateTableDef(table);
    for (const Column& c : columns) {
        dao::Field f = def.CreateField(QString::fromLatin1(c.name), c.type, c.size);
        if (c.type == dao::dbText) {
            // Text fields must accept an empty string, as order lines without an article are
            // stored with an empty code. The default is an expression, hence the quotes inside the
            // string.
            f.SetAllowZeroLength(true);
            f.SetDefaultValue(QStringLiteral("\"\""));
        } else {
            f.SetDefaultValue(QStringLiteral("0"));
        }
        def.Fields().Append(f);
    }
    dao::Index idx = def.CreateIndex(index);
    // The order of the names is the order of the key: "CodeFour;CodeElem;PA" makes an index sought
    // with supplier, article and price, in that order.
    for (const QString& field : indexFields.split(QLatin1Char(';')))
        idx.Fields().Append(idx.CreateField(field));
    idx.SetUnique(unique);
    idx.SetPrimary(unique);
    def.Indexes().Append(idx);
    db.TableDefs().Append(def);
    db.TableDefs().Refresh();
    // DAO accepts a new property only on a field already stored, so the table is fetched again
    // from the database before the captions are added.
    dao::TableDef stored = db.TableDefs()[table];
    for (const Column& c : columns) {
        const char* text = caption(QString::fromLatin1(c.name));
        if (!text)
            continue;
        dao::Field f = stored.Fields()[QString::fromLatin1(c.name)];
        f.Properties().Append(f.CreateProperty(QStringLiteral("NomClair"), dao::dbText, QString::fromUtf8(text)));
    }
}

// Emptied when it is there, else made; a table made meanwhile by this
// workstation's other window is as good.
void prepare(dao::Database& db, const QString& table, const std::function<void()>& make)
{
    try {
        // Deleting the rows rather than the table keeps its fields, index and captions for the
        // next run.
        db.Execute(QStringLiteral("DELETE FROM [") + table + QLatin1Char(']'));
        return;
    } catch (const runtime::RuntimeError&) {
        // Missing: made below.
    }
    try {
        make();
    } catch (const runtime::RuntimeError& e) {
        // The table exists after all, either made in the meantime or left unemptied by the first
        // attempt. Emptying is tried once more, and this time an error reaches the caller.
        if (e.number() != dao::err::TableExists)
            throw;
        db.Execute(QStringLiteral("DELETE FROM [") + table + QLatin1Char(']'));
    }
}

// Both runs sum their lines by supplier alike.
void prepareRecap(dao::Database& db, const QString& table)
{
    prepare(db, table, [&] {
        // The unique key allows one row per supplier, which matches the search made before a
        // supplier is added.
        create(db, table, {{"CodeFour", dao::dbText, 8}, {"MontantHT", dao::dbDouble, 0}}, QStringLiteral("CodeFour"),
               QStringLiteral("CodeFour"), true);
    });
}

QString station(const QString& poste)
{
    return poste.isEmpty() ? currentStationNumber() : poste;
}

} // namespace

OrderWorkTables tablesReappro(const QString& poste)
{
    // For station "3" the pair is TmpApproRecap3 and TmpApproLigne3; the other run's prefix
    // differs, so both can be in use on one station.
    return {QStringLiteral("TmpApproRecap") + station(poste), QStringLiteral("TmpApproLigne") + station(poste)};
}

OrderWorkTables tablesCommandesAuto(const QString& poste)
{
    return {QStringLiteral("TmpCdeRecap") + station(poste), QStringLiteral("TmpCdeLigne") + station(poste)};
}

void prepareTablesReappro(dao::Database& db, const OrderWorkTables& t)
{
    prepareRecap(db, t.recap);
    prepare(db, t.lignes, [&] {
        // Rows are indexed by supplier alone and not uniquely, as one supplier can have many
        // lines.
        create(db, t.lignes,
               {{"CodeFour", dao::dbText, 8}, {"CodeElem", dao::dbText, 20}, {"Qte", dao::dbDouble, 0},
                {"PAPublic", dao::dbDouble, 0}, {"Remise", dao::dbDouble, 0}, {"PANet", dao::dbDouble, 0}},
               QStringLiteral("Code"), QStringLiteral("CodeFour"), false);
    });
}

void prepareTablesCommandesAuto(dao::Database& db, const OrderWorkTables& t)
{
    prepareRecap(db, t.recap);
    prepare(db, t.lignes, [&] {
        // The index cannot be unique: two lines without an article may have the same supplier and
        // price.
        create(db, t.lignes,
               {{"CodeFour", dao::dbText, 8}, {"CodeElem", dao::dbText, 20}, {"Libelle", dao::dbText, 100},
                {"Unite", dao::dbText, 3}, {"Qte", dao::dbDouble, 0}, {"PA", dao::dbDouble, 0}},
               QStringLiteral("Code"), QStringLiteral("CodeFour;CodeElem;PA"), false);
    });
}

} // namespace purchasing
