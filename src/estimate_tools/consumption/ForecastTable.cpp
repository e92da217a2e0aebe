#include "estimate_tools/consumption/ForecastTable.h"

#include "core/taskfile/Postes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace consumption {

namespace {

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
    db.TableDefs().Refresh();
    if (db.TableDefs().Contains(table))
        db.TableDefs().Delete(table);
}

void emptyForecastTable(dao::Database& db, const QString& table)
{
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
    dao::Transaction transaction(db);
    if (!rows.empty()) {
        auto rs = db.OpenRecordset(table, dao::dbOpenTable, dao::dbAppendOnly);
        dao::Field f[std::size(kColumns)];
        for (std::size_t i = 0; i < std::size(kColumns); ++i)
            f[i] = rs->Fields(QString::fromLatin1(kColumns[i].name));
        for (const ForecastRow& r : rows) {
            rs->AddNew();
            f[0].SetValue(r.numTranche);
            f[1].SetValue(QString(r.type));
            f[2].SetValue(r.code);
            f[3].SetValue(r.libelle);
            f[4].SetValue(r.qtt);
            f[5].SetValue(r.debourse);
            f[6].SetValue(r.unite);
            f[7].SetValue(r.ssTrait);
            f[8].SetValue(r.debourseTot);
            f[9].SetValue(r.flagSsTrait ? -1 : 0); // the engine's True
            f[10].SetValue(r.nivTr);
            f[11].SetValue(r.nivOuv);
            f[12].SetValue(r.numOuvrage);
            rs->Update();
        }
    }
    transaction.Commit();
}

} // namespace consumption
