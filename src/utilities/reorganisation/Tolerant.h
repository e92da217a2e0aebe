#pragma once

#include "platform/dao/Database.h"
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

// Every row of the table in the order of the index, read at once: a walk
// that writes does not make the engine read the next rows again after each
// write. Editable (optimistic) when asked. With `fields`, only those of them
// the table has: a walk then reads and checks no more than it uses. None when
// the table or index is missing, or when the table has none of `fields`.
std::unique_ptr<dao::Recordset> readInIndexOrder(dao::Database& base, const QString& table, const QString& index,
                                                 bool editable = false, const QStringList& fields = {});

// "[A],[B] DESC": the ORDER BY text of the index of the table.
QString indexOrder(dao::Database& base, const QString& table, const QString& index);

// "[A],[B]": those of `fields` the table has, in the table's order; "*" when
// `fields` is empty.
QString selectList(dao::Database& base, const QString& table, const QStringList& fields);

void executeTolerant(dao::Database& base, const QString& sql, const QVariantList& parameters = {});

// field := value; passed over when either side is missing.
void copyField(dao::Recordset& rs, const QString& to, const QString& from);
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

// The fields of an open recordset found by name once, for a walk over its
// rows; a field it lacks is passed over as setField passes it over.
class NamedFields {
public:
    explicit NamedFields(const dao::Recordset& rs) : rs_(rs) {}
    // The field, invalid when the recordset lacks it.
    dao::Field find(const QString& name);

private:
    const dao::Recordset& rs_;
    QVector<QPair<QString, dao::Field>> fields_;
};

void copyField(NamedFields& fields, const QString& to, const QString& from);
void setField(NamedFields& fields, const QString& field, const QVariant& value);
QVariant readField(NamedFields& fields, const QString& field, const QVariant& otherwise = {});

// Saves the row being edited or added; a refused row is given up.
bool saveRow(dao::Recordset& rs);

// Edits every row of the table from the first of the index and saves it;
// an empty or missing table is not walked. `fields` names every field the
// edit reads or writes: it sees no other. The edit is given the recordset
// and its fields by name.
template <class Edit>
void walkTable(dao::Database& base, const QString& table, const QString& index, const QStringList& fields, Edit&& edit)
{
    auto rs = readInIndexOrder(base, table, index, true, fields);
    if (!rs)
        return;
    NamedFields named(*rs);
    tolerant([&] {
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            if (!tolerant([&] { rs->Edit(); }))
                continue;
            edit(*rs, named);
            saveRow(*rs);
        }
    });
    tolerant([&] { rs->Close(); });
}

// Sets the display name of a field to one blank, which hides it.
void hideFields(dao::Database& base, const QString& table, const QStringList& fields);

} // namespace reorg
