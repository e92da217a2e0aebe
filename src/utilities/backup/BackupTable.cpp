/*
 * Holds the backup plan in a table of the company database: a default choice, a drive and one
 * method name per weekday. CreeTableSauvegarde brings the table to the current layout and has to
 * run before the other functions, which open it as it stands. The two writers share editRow and
 * each set their own columns, so saving the days leaves an existing default alone, and the
 * reverse.
 */
#include "utilities/backup/BackupTable.h"

#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <memory>

namespace backup {

namespace {

const QString kTable = QStringLiteral("SauveGarde");
// These are the column names themselves, Monday first; the order must match the indexes of
// PlanSauvegarde::jours.
constexpr const char* kJours[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "samedi", "Dimanche"};

void addDay(dao::TableDef& def, int index)
{
    dao::Field f = def.CreateField(nomJour(index), dao::dbText, 30);
    f.SetAllowZeroLength(true);
    def.Fields().Append(f);
}

void create(dao::Database& db)
{
    dao::TableDef def = db.CreateTableDef(kTable);
    dao::Field defaut = def.CreateField(QStringLiteral("Defaut"), dao::dbInteger, 0);
    defaut.SetDefaultValue(QStringLiteral("0"));
    def.Fields().Append(defaut);
    dao::Field unite = def.CreateField(QStringLiteral("Unite"), dao::dbText, 50);
    unite.SetAllowZeroLength(true);
    def.Fields().Append(unite);
    for (int i = 0; i < 7; ++i)
        addDay(def, i);
    db.TableDefs().Append(def);
    // The table is fetched back from the database after being appended, and the index is added to
    // that stored definition.
    dao::TableDef stored = db.TableDefs()[kTable];
    dao::Index index = stored.CreateIndex(QStringLiteral("Jour"));
    index.Fields().Append(index.CreateField(QStringLiteral("Defaut")));
    stored.Indexes().Append(index);
}

// The row to write, added when the table is empty.
std::unique_ptr<dao::Recordset> editRow(dao::Database& db)
{
    // Returns the recordset in the middle of an add or an edit; the caller has to call Update for
    // the values to be written.
    auto rs = db.OpenRecordset(kTable, dao::dbOpenTable);
    if (rs->Eof()) {
        rs->AddNew();
        // ecritJours does not set this column, so a new row gets its 0 here.
        rs->Fields(QStringLiteral("Defaut")).SetValue(0);
    } else {
        rs->Edit();
    }
    return rs;
}

} // namespace

QString nomJour(int index)
{
    // `index` must be 0 to 6, as it is not checked.
    return QString::fromLatin1(kJours[index]);
}

void CreeTableSauvegarde(dao::Database& db)
{
    dao::Transaction transaction(db);
    db.TableDefs().Refresh();
    if (db.TableDefs().Contains(kTable)) {
        dao::TableDef def = db.TableDefs()[kTable];
        // A table with a "Jour" column has another layout: it is dropped with its content and
        // created anew below. The index named "Jour" does not trigger this, as only columns are
        // looked at.
        if (def.Fields().Contains(QStringLiteral("Jour"))) {
            db.TableDefs().Delete(kTable);
            db.TableDefs().Refresh();
        } else if (!def.Fields().Contains(QStringLiteral("Dimanche"))) {
            // Here only the Sunday column is lacking, so it is added and the existing row is kept.
            addDay(def, 6);
        }
    }
    db.TableDefs().Refresh();
    if (!db.TableDefs().Contains(kTable))
        create(db);
    transaction.Commit();
    db.TableDefs().Refresh();
}

std::optional<PlanSauvegarde> litPlan(dao::Database& db)
{
    auto rs = db.OpenRecordset(kTable, dao::dbOpenTable);
    // An empty table means that no plan was ever saved, which differs from a plan whose days are
    // blank.
    if (rs->Eof())
        return std::nullopt;
    PlanSauvegarde plan;
    plan.defaut = rs->Fields(QStringLiteral("Defaut")).Value().toInt();
    plan.unite = rs->Fields(QStringLiteral("Unite")).Value().toString();
    for (int i = 0; i < 7; ++i)
        plan.jours[size_t(i)] = rs->Fields(nomJour(i)).Value().toString();
    return plan;
}

void ecritDefaut(dao::Database& db, int defaut, const QString& unite)
{
    auto rs = editRow(db);
    rs->Fields(QStringLiteral("Defaut")).SetValue(defaut);
    // Keeps the drive letter and its colon: "A:\" is stored as "A:".
    rs->Fields(QStringLiteral("Unite")).SetValue(unite.left(2));
    rs->Update();
}

void ecritJours(dao::Database& db, const std::array<QString, 7>& jours)
{
    auto rs = editRow(db);
    // All seven days are written, so a blank entry clears the method planned for that day.
    for (int i = 0; i < 7; ++i)
        rs->Fields(nomJour(i)).SetValue(jours[size_t(i)]);
    rs->Update();
}

} // namespace backup
