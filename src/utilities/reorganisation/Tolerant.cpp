#include "utilities/reorganisation/Tolerant.h"

#include "core/tables/Tables.h"
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

#include <QStringList>

namespace reorg {

std::unique_ptr<dao::Recordset> openTolerant(dao::Database& base, const QString& table, const QString& index)
{
    std::unique_ptr<dao::Recordset> rs;
    tolerant([&] {
        rs = openTableOnIndex(&base, table, index);
        rs->SetLockEdits(false);
    });
    return rs;
}

std::unique_ptr<dao::Recordset> readInIndexOrder(dao::Database& base, const QString& table, const QString& index,
                                                 bool editable)
{
    std::unique_ptr<dao::Recordset> rs;
    tolerant([&] {
        const dao::Fields fields = base.TableDefs()[table].Indexes()[index].Fields();
        QStringList order;
        for (int i = 0; i < fields.Count(); ++i)
            order << QLatin1Char('[') + fields[i].Name() + QLatin1Char(']')
                    + ((fields[i].Attributes() & dao::dbDescending) ? QStringLiteral(" DESC") : QString());
        rs = base.OpenRecordset(QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] ORDER BY ") + order.join(QLatin1Char(',')),
                                editable ? dao::dbOpenDynaset : dao::dbOpenSnapshot);
        if (editable)
            rs->SetLockEdits(false);
        if (!rs->Eof())
            rs->MoveLast();
    });
    return rs;
}

void executeTolerant(dao::Database& base, const QString& sql, const QVariantList& parameters)
{
    tolerant([&] { base.Execute(sql, 0, parameters); });
}

void copyField(dao::Recordset& rs, const QString& to, const QString& from)
{
    tolerant([&] { rs.Fields(to).SetValue(rs.Fields(from).Value()); });
}

void setField(dao::Recordset& rs, const QString& field, const QVariant& value)
{
    tolerant([&] { rs.Fields(field).SetValue(value); });
}

QVariant readField(const dao::Recordset& rs, const QString& field, const QVariant& otherwise)
{
    QVariant value = otherwise;
    tolerant([&] { value = rs.Fields(field).Value(); });
    return value;
}

bool saveRow(dao::Recordset& rs)
{
    // Silent: a batch over thousands of rows cannot stop on each refusal.
    if (EnregistreModif(&rs, true) == 0)
        return true;
    tolerant([&] {
        if (rs.EditMode() != 0)
            rs.CancelUpdate();
    });
    return false;
}

void hideFields(dao::Database& base, const QString& table, const QStringList& fields)
{
    for (const QString& field : fields)
        tolerant([&] {
            base.TableDefs()[table].Fields()[field].Properties()[QStringLiteral("NomClair")].SetValue(QStringLiteral(" "));
        });
}

} // namespace reorg
