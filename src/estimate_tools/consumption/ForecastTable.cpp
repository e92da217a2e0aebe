/*
 * Makes, empties, fills and drops the work table that holds exploded rows. writeForecastRows()
 * goes through emptyForecastTable(), which tries the delete first and creates the table only when
 * that fails, so callers need not know whether it exists. kColumns serves both the creation and
 * the writer, which ties its order to the numbered Set calls.
 */
#include "estimate_tools/consumption/ForecastTable.h"

#include "core/taskfile/Postes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/RowWriter.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace consumption {

namespace {

// One column of the table; size counts characters for text and is 0 for the other types.
struct Column {
    const char* name;
    int type;
    int size;
};

// In the order of the rows' fields.
constexpr Column kColumns[] = {
    {"NumTranche", dao::dbLong, 0},   {"Type", dao::dbText, 2},         {"Code", dao::dbText, 20},
    {"Libelle", dao::dbText, 100},    {"Qtt", dao::dbDouble, 0},        {"Debourse", dao::dbDouble, 0},
    {"Unite", dao::dbText, 3},        {"SSTrait", dao::dbText, 8},      {"DebourseTot", dao::dbDouble, 0},
    {"FlagSSTrait", dao::dbInteger, 0}, {"NivTr", dao::dbInteger, 0}, {"NivOuv", dao::dbInteger, 0},
    {"NumOuvrage", dao::dbInteger, 0},
};

QString deleteAll(const QString& table)
{
    return QStringLiteral("DELETE FROM [") + table + QLatin1Char(']');
}

void create(dao::Database& db, const QString& table)
{
    dao::TableDef def = db.CreateTableDef(table);
    for (const Column& c : kColumns) {
        dao::Field f = def.CreateField(QString::fromLatin1(c.name), c.type, c.size);
        // Rows may carry empty texts, such as ssTrait when there is neither subcontractor nor
        // supplier.
        if (c.type == dao::dbText)
            f.SetAllowZeroLength(true);
        def.Fields().Append(f);
    }
    db.TableDefs().Append(def);
    db.TableDefs().Refresh();
}

} // namespace

QString forecastTableName(const QString& poste)
{
    return QStringLiteral("TempPrev") + poste;
}

QString forecastTableName()
{
    return forecastTableName(currentStationNumber());
}

void dropForecastTable(dao::Database& db, const QString& table)
{
    // The collection is a cached list, so it is refreshed before being asked about a table made
    // elsewhere.
    db.TableDefs().Refresh();
    if (db.TableDefs().Contains(table))
        db.TableDefs().Delete(table);
}

void emptyForecastTable(dao::Database& db, const QString& table)
{
    // Any failed delete leads on to create(). If the table does exist, create() reports
    // TableExists and the delete below runs again, letting its own error out if the cause remains.
    try {
        db.Execute(deleteAll(table));
        return;
    } catch (const runtime::RuntimeError&) {
        // Missing: made below.
    }
    try {
        create(db, table);
    } catch (const runtime::RuntimeError& e) {
        // Made meanwhile by this workstation's other window.
        if (e.number() != dao::err::TableExists)
            throw;
        db.Execute(deleteAll(table));
    }
}

void writeForecastRows(dao::Database& db, const QString& table, const std::vector<ForecastRow>& rows)
{
    emptyForecastTable(db, table);
    // Opened after the emptying, so it covers the inserts alone. Commit() is reached only when all
    // rows have been appended.
    dao::Transaction transaction(db);
    if (!rows.empty()) {
        QStringList names;
        for (const Column& c : kColumns)
            names.append(QString::fromLatin1(c.name));
        dao::RowWriter w(db, table, names);
        for (const ForecastRow& r : rows) {
            // Indexes are positions in kColumns: moving or adding a column there means renumbering
            // these calls.
            w.SetInt(0, r.numTranche);
            w.SetText(1, QString(r.type));
            w.SetText(2, r.code);
            w.SetText(3, r.libelle);
            w.SetDouble(4, r.qtt);
            w.SetDouble(5, r.debourse);
            w.SetText(6, r.unite);
            w.SetText(7, r.ssTrait);
            w.SetDouble(8, r.debourseTot);
            w.SetInt(9, r.flagSsTrait ? -1 : 0); // the engine's True
            w.SetInt(10, r.nivTr);
            w.SetInt(11, r.nivOuv);
            w.SetInt(12, r.numOuvrage);
            w.Append();
        }
    }
    transaction.Commit();
}

} // namespace consumption
