/*
 * Prepares one INSERT when the writer is opened, then binds each value to it as it is set. The
 * constructor gives every named field, and every other field with a default, a place in the
 * statement, and lists the checks a row must pass. A setter binds its value and marks the place as
 * set. Append binds the defaults of unmarked places, checks the null and empty flags kept beside
 * the bindings, steps the statement and clears the marks. SQLite keeps bindings across a reset, so
 * only the marks tell a value of this row from one left by the last.
 */
#include "platform/dao/RowWriter.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/FieldDefaults.h"
#include "platform/dao/RowWriting.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/storage/Types.h"

#include <vector>

namespace dao {

using namespace detail;

namespace {

enum CheckBits { NotNull = 1, NotEmpty = 2 };

// One place of the INSERT: a field, what is bound to it for the row, and
// its default.
struct Slot {
    int field = -1;
    int type = 0;
    int size = 0;
    bool set = false;     // bound for this row by a setter
    bool null = true;
    bool empty = false;   // an empty text
    bool clock = false;   // a default read when each row is written
    // In storage form, converted once at opening; stays invalid when `clock` is true.
    QVariant defaultStored;
    // Bound as SQLITE_STATIC, so SQLite reads these very bytes at the step: they must not change
    // or go between binding and stepping.
    QByteArray text;      // the bytes of the text bound, kept from row to row
};

struct Check {
    int slot;             // -1: the field is not in the INSERT, so Null
    int bits;
    QString name;         // table.field
};

// Writes `text` as UTF-8 into `to`, in place for plain ASCII.
void toUtf8(const QString& text, QByteArray& to)
{
    // Narrows in place only when every character is ASCII. A text of 3 ASCII characters gives
    // ascii = n = 3 and is copied; one whose second character is accented stops at ascii = 1 and
    // is converted whole.
    const qsizetype n = text.size();
    const QChar* from = text.constData();
    qsizetype ascii = 0;
    while (ascii < n && from[ascii].unicode() < 0x80)
        ++ascii;
    if (ascii < n) {
        to = text.toUtf8();
        return;
    }
    to.resize(n);
    char* out = to.data();
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char(from[i].unicode());
}

} // namespace

struct RowWriter::State : WritableTable {
    using WritableTable::WritableTable;
    std::vector<Slot> places;    // the INSERT's places in order: named fields, then defaulted ones
    std::vector<int> slotOf;     // by position in the names given
    std::vector<Check> checks;   // in field order, as Update checks them
    std::vector<int> indexed;    // places of the key fields, -1 when not in the INSERT
    Statement insert;            // last: handed back before the texts it binds go

    Slot& slot(int column)
    {
        if (column < 0 || column >= int(slotOf.size()))
            raise(err::ItemNotFound, QString::number(column));
        return places[slotOf[column]];
    }
    // SQLite counts parameters from 1, so places[0] is parameter 1. `s` must be the element of
    // `places` itself, as its address gives the position.
    int place(const Slot& s) const { return int(&s - places.data()) + 1; }

    void bindStored(Slot& s, const QVariant& stored)
    {
        // check() reads these flags instead of the bound values, so whatever binds a place must
        // also set them.
        s.null = !stored.isValid() || stored.isNull();
        s.empty = !s.null && isTextType(s.type) && stored.toString().isEmpty();
        bindStorage(insert.get(), place(s), stored, &s.text);
    }

    // The length is checked before anything is bound, so a refused text leaves the place's earlier
    // binding and flags alone.
    void setStored(Slot& s, const QVariant& stored)
    {
        checkTextFits(s.type, s.size, stored);
        bindStored(s, stored);
        s.set = true;
    }

    void bindDefault(Slot& s)
    {
        if (s.clock)
            bindStored(s, toStorage(s.type, defaultValueOf(table->fields[s.field])));
        else
            bindStored(s, s.defaultStored);
    }

    // The first failing field decides the error. A required field without a place counts as Null,
    // so each row of such a writer is refused here, before SQLite sees it.
    void check() const
    {
        for (const Check& c : checks) {
            const bool null = c.slot < 0 || places[c.slot].null;
            if (null && (c.bits & NotNull))
                raise(err::NullNotAllowed, c.name);
            if (!null && (c.bits & NotEmpty) && places[c.slot].empty)
                raise(err::ZeroLengthNotAllowed, c.name);
        }
        for (const int s : indexed)
            if (s < 0 || places[s].null)
                raise(err::NullInIndex);
    }
};

RowWriter::RowWriter(Database& db, const QString& table, const QStringList& columns)
    : s_(std::make_unique<State>(db, table))
{
    Connection& c = *s_->connection;
    const TableInfo& t = *s_->table;

    // The place of each field, -1 while it has none: it joins repeated names, finds the defaults
    // still to add and links the checks to their places.
    std::vector<int> slotOfField(t.fields.size(), -1);
    auto addSlot = [&](int field) {
        Slot s;
        s.field = field;
        s.type = t.fields[field].type;
        s.size = t.fields[field].size;
        s.clock = readsTheClock(t.fields[field]);
        if (!s.clock)
            s.defaultStored = toStorage(s.type, defaultValueOf(t.fields[field]));
        slotOfField[field] = int(s_->places.size());
        s_->places.push_back(std::move(s));
    };
    for (const QString& name : columns) {
        const int field = t.fieldIndex(name);
        if (field < 0)
            raise(err::ItemNotFound, name);
        // A field named twice keeps one place: the names A, B, A give slotOf 0, 1, 0, and the
        // later setter wins.
        if (slotOfField[field] < 0)
            addSlot(field);
        s_->slotOf.push_back(slotOfField[field]);
    }
    // Defaults are bound by this class, so a field that has one needs a place even when not named.
    for (int field = 0; field < t.fields.size(); ++field)
        if (slotOfField[field] < 0 && !t.fields[field].defaultValue.isEmpty())
            addSlot(field);

    for (int field = 0; field < t.fields.size(); ++field) {
        const FieldInfo& f = t.fields[field];
        // A counter needs no value from the caller, so neither a missing nor a Null one is
        // refused.
        if (field == t.counterField)
            continue;
        // A required text field that refuses empty texts gets 1 | 2 = 3; an optional number gets 0
        // and no check at all.
        const int bits = (f.required ? NotNull : 0) | (isTextType(f.type) && !f.allowZeroLength ? NotEmpty : 0);
        if (bits)
            s_->checks.push_back({slotOfField[field], bits, t.name + '.' + f.name});
    }
    const std::vector<bool> key = keyFields(t);
    for (int field = 0; field < t.fields.size(); ++field)
        if (key[std::size_t(field)] && field != t.counterField)
            s_->indexed.push_back(slotOfField[field]);

    QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(t.name);
    // SQLite accepts no empty column list, so a row without places needs this form.
    if (s_->places.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList names, marks;
        for (const Slot& s : s_->places) {
            names.append(quoteIdentifier(t.fields[s.field].name));
            marks.append(QStringLiteral("?"));
        }
        sql += '(' + names.join(',') + QStringLiteral(") VALUES(") + marks.join(',') + ')';
    }
    s_->insert = c.acquire(sql);
}

// Defined here because unique_ptr can destroy State only where its definition is known.
RowWriter::~RowWriter() = default;

// Marks the column as set, so Append keeps the Null instead of binding the default.
void RowWriter::SetNull(int column)
{
    s_->setStored(s_->slot(column), QVariant());
}

void RowWriter::SetDouble(int column, double value)
{
    Slot& s = s_->slot(column);
    // Only a value that can be stored unchanged as a double is bound directly; others take the
    // converting path, which also keeps the flags.
    if (!storesDouble(s.type, value)) {
        s_->setStored(s, toStorage(s.type, QVariant(value)));
        return;
    }
    sqlite3_bind_double(s_->insert.get(), s_->place(s), value);
    s.null = false;
    s.empty = false;
    s.set = true;
}

void RowWriter::SetInt(int column, int value)
{
    Slot& s = s_->slot(column);
    if (!storesIntAsIs(s.type, value)) {
        // Other types, and the range error, as a recordset gives them.
        s_->setStored(s, toStorage(s.type, QVariant(value)));
        return;
    }
    sqlite3_bind_int64(s_->insert.get(), s_->place(s), value);
    s.null = false;
    s.empty = false;
    s.set = true;
}

void RowWriter::SetText(int column, const QString& value)
{
    Slot& s = s_->slot(column);
    // A null QString goes the general way; an empty one that is not null stays here and is flagged
    // empty for check().
    if (!isTextType(s.type) || value.isNull()) {
        s_->setStored(s, toStorage(s.type, QVariant(value)));
        return;
    }
    // Tested before s.text is overwritten, since those bytes may still be bound. With a size of
    // 10, 10 UTF-16 units pass and 11 raise; a memo has no such limit.
    if (s.type == dbText && value.size() > s.size)
        raise(err::FieldTooSmall);
    toUtf8(value, s.text);
    sqlite3_bind_text64(s_->insert.get(), s_->place(s), s.text.constData(), sqlite3_uint64(s.text.size()),
                        SQLITE_STATIC, SQLITE_UTF8);
    s.null = false;
    s.empty = value.isEmpty();
    s.set = true;
}

void RowWriter::SetValue(int column, const QVariant& value)
{
    Slot& s = s_->slot(column);
    s_->setStored(s, toStorage(s.type, value));
}

// Defaults go in before the check, so they are held to the same rules as set values. When the
// check or the step raises, the marks are not cleared and the write is not counted: the values set
// stay for another Append.
void RowWriter::Append()
{
    Connection& c = *s_->connection;
    c.ensureWritable();
    for (Slot& s : s_->places)
        if (!s.set)
            s_->bindDefault(s);
    s_->check();
    stepToEnd(c, s_->insert.get());
    c.wrote(s_->writes);
    for (Slot& s : s_->places)
        s.set = false;
}

} // namespace dao
