/*
 * Wraps table, field and row operations so that an engine error skips one operation instead of
 * ending a conversion. Most functions run their work through tolerant and report a failure by a
 * null pointer, a fallback value, false or nothing. selectList and indexOrder are not wrapped: an
 * error while reading the structure reaches their caller.
 */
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
        // The recordset is kept before the lock mode is set, so a refusal of the latter still
        // returns an open table. Callers must test for null.
        rs = openTableOnIndex(&base, table, index);
        rs->SetLockEdits(false);
    });
    return rs;
}

QString selectList(dao::Database& base, const QString& table, const QStringList& fields)
{
    if (fields.isEmpty())
        return QStringLiteral("*");
    const dao::Fields declared = base.TableDefs()[table].Fields();
    QStringList names;
    // Fields b, a and z asked of a table holding A and B give "[A],[B]". When the table has none
    // of them the result is empty, not "*".
    for (int i = 0; i < declared.Count(); ++i) {
        const QString name = declared[i].Name();
        if (fields.contains(name, Qt::CaseInsensitive))
            names << QLatin1Char('[') + name + QLatin1Char(']');
    }
    return names.join(QLatin1Char(','));
}

QString indexOrder(dao::Database& base, const QString& table, const QString& index)
{
    const dao::Fields fields = base.TableDefs()[table].Indexes()[index].Fields();
    QStringList order;
    for (int i = 0; i < fields.Count(); ++i)
        order << QLatin1Char('[') + fields[i].Name() + QLatin1Char(']')
                + ((fields[i].Attributes() & dao::dbDescending) ? QStringLiteral(" DESC") : QString());
    return order.join(QLatin1Char(','));
}

void executeTolerant(dao::Database& base, const QString& sql, const QVariantList& parameters)
{
    tolerant([&] { base.Execute(sql, 0, parameters); });
}

namespace {

// The engine refuses a text longer than its field only at the save, which
// would give up the whole row: the value is passed over here, as a refused
// assignment is.
bool fits(const dao::Field& field, const QVariant& value)
{
    return field.Type() != dao::dbText || value.isNull() || value.toString().size() <= field.Size();
}

} // namespace

void assignTolerant(dao::Field field, const QVariant& value)
{
    tolerant([&] {
        if (fits(field, value))
            field.SetValue(value);
    });
}

void setField(dao::Recordset& rs, const QString& field, const QVariant& value)
{
    // The outer guard covers the lookup of the field, which happens before assignTolerant is
    // entered.
    tolerant([&] { assignTolerant(rs.Fields(field), value); });
}

QVariant readField(const dao::Recordset& rs, const QString& field, const QVariant& otherwise)
{
    QVariant value = otherwise;
    // The assignment happens only once the read has succeeded, so a failure leaves `otherwise` in
    // place.
    tolerant([&] { value = rs.Fields(field).Value(); });
    return value;
}

FieldSlots::FieldSlots(const dao::Recordset& rs, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        dao::Field field;
        tolerant([&] { field = rs.Fields(QString::fromLatin1(name)); });
        // A field not found is appended too, as an invalid one, so later slots keep their place:
        // with the second of three names missing, the third is still slot 2.
        fields_.append(field);
    }
}

void FieldSlots::set(int slot, const QVariant& value)
{
    const dao::Field& field = fields_[slot];
    if (field.IsValid())
        assignTolerant(field, value);
}

bool saveRow(dao::Recordset& rs)
{
    // Silent: a batch over thousands of rows cannot stop on each refusal.
    if (EnregistreModif(&rs, true) == 0)
        return true;
    // The refused edit is dropped so that the recordset can go on to another row. The mode is
    // tested first because no edit may be pending any more.
    tolerant([&] {
        if (rs.EditMode() != 0)
            rs.CancelUpdate();
    });
    return false;
}

void hideFields(dao::Database& base, const QString& table, const QStringList& fields)
{
    // Each field has its own guard, so a missing one does not keep the following ones from being
    // hidden.
    for (const QString& field : fields)
        tolerant([&] {
            base.TableDefs()[table].Fields()[field].Properties()[QStringLiteral("NomClair")].SetValue(QStringLiteral(" "));
        });
}

} // namespace reorg
