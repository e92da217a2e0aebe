#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/RuntimeError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <initializer_list>

#include <memory>
#include <optional>

// The structure conversion meets old companies whose tables, fields and
// properties may be missing: each statement that fails is passed over and
// the conversion goes on.
namespace reorg {

template <class Work>
bool tolerant(Work&& work)
{
    try {
        work();
        return true;
    } catch (const runtime::RuntimeError&) {
        return false;
    }
}

// One transaction around a step of thousands of rows saved one by one; a
// transaction that cannot start or commit is passed over like a statement.
template <class Step>
void inTransaction(dao::Database& company, Step&& step)
{
    std::optional<dao::Transaction> transaction;
    tolerant([&] { transaction.emplace(company); });
    step();
    if (transaction)
        tolerant([&] { transaction->Commit(); });
}

// A table on one of its indexes, optimistic; none when it cannot be opened.
std::unique_ptr<dao::Recordset> openTolerant(dao::Database& base, const QString& table, const QString& index);

// "[A],[B] DESC": the ORDER BY text of the index of the table.
QString indexOrder(dao::Database& base, const QString& table, const QString& index);

// "[A],[B]": those of `fields` the table has, in the table's order; "*" when
// `fields` is empty.
QString selectList(dao::Database& base, const QString& table, const QStringList& fields);

void executeTolerant(dao::Database& base, const QString& sql, const QVariantList& parameters = {});

// field := value; passed over when the field is missing, or when the value
// is a text longer than the field: the row is kept without it.
void assignTolerant(dao::Field field, const QVariant& value);
void setField(dao::Recordset& rs, const QString& field, const QVariant& value);
// The field's value, or `otherwise` when it cannot be read.
QVariant readField(const dao::Recordset& rs, const QString& field, const QVariant& otherwise = {});

// Fields of an open recordset found once by name, written by their place in
// the list for each row; a field the table lacks is passed over as
// setField passes it over.
class FieldSlots {
public:
    FieldSlots(const dao::Recordset& rs, std::initializer_list<const char*> names);
    void set(int slot, const QVariant& value);

private:
    QVector<dao::Field> fields_;
};

// Saves the row being edited or added; a refused row is given up.
bool saveRow(dao::Recordset& rs);

// Sets the display name of a field to one blank, which hides it.
void hideFields(dao::Database& base, const QString& table, const QStringList& fields);

} // namespace reorg
