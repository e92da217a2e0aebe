#include "lists/views/SavedCriteria.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/RuntimeError.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

namespace lists {

namespace {

const QString kTable = QStringLiteral("SysEditions");
const QString kByName = QStringLiteral("TypeNom");

// Positioned on the type's first set; the caller stops at another type.
std::unique_ptr<dao::Recordset> firstOfType(dao::Database* db, const QString& type)
{
    return openTableOnIndex(db, kTable, kByName, QStringLiteral(">="), {type, QString()});
}

bool ofType(dao::Recordset& rs, const QString& type)
{
    return !rs.NoMatch() && !rs.Eof() && LitChamp(&rs, QStringLiteral("Type")).toString().toUpper() == type.toUpper();
}

} // namespace

bool ensureSavedCriteriaTable(dao::Database* db)
{
    if (!db)
        return false;
    try {
        db->TableDefs().Refresh();
        if (!db->TableDefs().Contains(kTable))
            schema::createTable(*db, *schema::companyDatabase().table(kTable));
        return true;
    } catch (const runtime::RuntimeError&) {
        return false;
    }
}

QList<SavedCriteriaSet> savedCriteriaSets(dao::Database* db, const QString& type)
{
    QList<SavedCriteriaSet> sets;
    auto rs = firstOfType(db, type);
    for (; ofType(*rs, type); rs->MoveNext())
        sets << SavedCriteriaSet{LitChamp(rs.get(), QStringLiteral("Nom")).toString(),
                                 LitChamp(rs.get(), QStringLiteral("Defaut")).toBool()};
    return sets;
}

void setDefaultCriteriaSet(dao::Database* db, const QString& type, const QString& nom)
{
    dao::Transaction transaction(*db);
    auto rs = firstOfType(db, type);
    for (; ofType(*rs, type); rs->MoveNext()) {
        rs->Edit();
        const bool chosen = LitChamp(rs.get(), QStringLiteral("Nom")).toString().trimmed() == nom.trimmed();
        rs->Fields(QStringLiteral("Defaut")).SetValue(chosen);
        rs->Update();
    }
    transaction.Commit();
}

bool deleteCriteriaSet(dao::Database* db, const QString& type, const QString& nom)
{
    auto rs = openTableOnIndex(db, kTable, kByName, QStringLiteral("="), {type, nom});
    if (rs->NoMatch())
        return false;
    rs->Delete();
    return true;
}

} // namespace lists
