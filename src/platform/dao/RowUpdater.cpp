#include "platform/dao/RowUpdater.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/RowWriting.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/storage/Types.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace dao {

using namespace detail;

namespace {

// A column of the SET list and what is to be written to it for the row.
struct UpdateSlot {
    int field = -1;
    int type = 0;
    int size = 0;
    bool required = false;
    bool refusesEmpty = false;
    bool inKey = false;   // a field of a primary or required index
    bool set = false;
    enum class Kind { Null, Real, Integer, Stored } kind = Kind::Null;
    double real = 0;
    qint64 integer = 0;
    QVariant stored;
    bool empty = false;   // an empty text
    QByteArray text;      // the bytes of a text bound, kept from row to row
};

// The columns set for a row, a bit each.
using ColumnSet = std::vector<quint64>;

// One UPDATE by the set of columns it writes, and by whether it finds the
// row by its rowid (checking the keys on it) or by the keys alone.
struct Prepared {
    ColumnSet columns;
    bool byRowid = false;
    Statement statement;
};

// Beyond this many statements the sets of columns are not worth keeping.
constexpr std::size_t kMostStatements = 8;

} // namespace

struct RowUpdater::State : WritableTable {
    using WritableTable::WritableTable;
    std::vector<UpdateSlot> places;
    std::vector<int> keyTypes;
    std::vector<QString> keyNames;      // quoted
    std::vector<QByteArray> keyTexts;   // the bytes of the key texts bound, kept from row to row
    QString where;          // " WHERE k1=? AND k2=?"
    ColumnSet setNow;
    std::vector<int> setsKeyColumn;   // the columns that are also keys
    // Runs of rows mostly share all keys but the last, an integer (the lines
    // of one document): their rowids are read at once, so that each row is
    // reached without a search of the index. The keys are still checked on
    // the row, and a row not found so is looked for by its keys. Keys met
    // once each (the price rows of a tariff's articles) are read ahead only
    // from their second row: the read would cost as much as the row.
    bool rowidsByLastKey = false;
    QString rowidSql;
    QVariantList cachedPrefix;           // stored values of the other keys
    QHash<qint64, qint64> rowids;        // last key -> rowid; -1 where two rows share it
    std::vector<Prepared> prepared;   // last: handed back before the texts they bind go

    UpdateSlot& slot(int column)
    {
        if (column < 0 || column >= int(places.size()) || places[std::size_t(column)].field < 0)
            raise(err::ItemNotFound, QString::number(column));
        return places[std::size_t(column)];
    }

    void setStored(UpdateSlot& s, const QVariant& stored)
    {
        checkTextFits(s.type, s.size, stored);
        s.set = true;
        if (!stored.isValid() || stored.isNull()) {
            s.kind = UpdateSlot::Kind::Null;
            s.empty = false;
            return;
        }
        s.kind = UpdateSlot::Kind::Stored;
        s.stored = stored;
        s.empty = isTextType(s.type) && stored.toString().isEmpty();
    }

    void check() const
    {
        for (const UpdateSlot& s : places) {
            if (!s.set)
                continue;
            const bool null = s.kind == UpdateSlot::Kind::Null;
            if (null && s.required)
                raise(err::NullNotAllowed, table->name + '.' + table->fields[s.field].name);
            if (!null && s.refusesEmpty && s.empty)
                raise(err::ZeroLengthNotAllowed, table->name + '.' + table->fields[s.field].name);
            if (null && s.inKey)
                raise(err::NullInIndex);
        }
    }

    sqlite3_stmt* statementFor(const ColumnSet& columns, bool byRowid)
    {
        for (Prepared& p : prepared)
            if (p.byRowid == byRowid && p.columns == columns)
                return p.statement.get();
        QStringList sets;
        for (std::size_t i = 0; i < places.size(); ++i)
            if (columns[i / 64] & (quint64(1) << (i % 64)))
                sets.append(quoteIdentifier(table->fields[places[i].field].name) + QStringLiteral("=?"));
        QString sql = QStringLiteral("UPDATE ") + quoteIdentifier(table->name) + QStringLiteral(" SET ")
            + sets.join(',') + where;
        if (byRowid)
            sql += QStringLiteral(" AND rowid=?");
        if (prepared.size() >= kMostStatements)
            prepared.erase(prepared.begin());
        prepared.push_back({columns, byRowid, connection->acquire(sql)});
        return prepared.back().statement.get();
    }

    // The rowid of the row of `key` as last read, or -1.
    qint64 rowidOf(const QVariantList& stored)
    {
        if (!rowidsByLastKey)
            return -1;
        const QVariantList prefix = stored.mid(0, stored.size() - 1);
        if (prefix != cachedPrefix) {
            rowids.clear();
            cachedPrefix = prefix;
            return -1;
        }
        if (rowids.isEmpty()) {
            if (rowidSql.isEmpty()) {
                QStringList terms;
                for (qsizetype k = 0; k + 1 < qsizetype(keyNames.size()); ++k)
                    terms.append(keyNames[std::size_t(k)] + QStringLiteral("=?"));
                rowidSql = QStringLiteral("SELECT rowid,") + keyNames.back() + QStringLiteral(" FROM ")
                    + quoteIdentifier(table->name) + QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
            }
            CachedStatement st(*connection, rowidSql);
            for (qsizetype k = 0; k < prefix.size(); ++k)
                bindStorage(st.get(), int(k) + 1, prefix[k]);
            while (st.step()) {
                const qint64 last = sqlite3_column_int64(st.get(), 1);
                rowids.insert(last, rowids.contains(last) ? -1 : sqlite3_column_int64(st.get(), 0));
            }
            sqlite3_reset(st.get());
        }
        const QVariant& last = stored.back();
        return last.isNull() ? -1 : rowids.value(last.toLongLong(), -1);
    }
};

RowUpdater::RowUpdater(Database& db, const QString& table, const QStringList& columns, const QStringList& keys,
                       bool skipMissing)
    : s_(std::make_unique<State>(db, table))
{
    const TableInfo& t = *s_->table;
    const std::vector<bool> keyField = keyFields(t);
    for (const QString& name : columns) {
        const int field = t.fieldIndex(name);
        if (field < 0 && skipMissing) {
            s_->places.emplace_back();
            continue;
        }
        if (field < 0)
            raise(err::ItemNotFound, name);
        const FieldInfo& f = t.fields[field];
        if (field == t.counterField || (f.attributes & dbAutoIncrField))
            raise(err::FieldNotUpdatable, name);
        UpdateSlot s;
        s.field = field;
        s.type = f.type;
        s.size = f.size;
        s.required = f.required;
        s.refusesEmpty = isTextType(f.type) && !f.allowZeroLength;
        s.inKey = keyField[std::size_t(field)];
        for (const QString& key : keys)
            if (t.fieldIndex(key) == field)
                s_->setsKeyColumn.push_back(int(s_->places.size()));
        s_->places.push_back(std::move(s));
    }
    QStringList terms;
    for (const QString& name : keys) {
        const int field = t.fieldIndex(name);
        if (field < 0)
            raise(err::ItemNotFound, name);
        terms.append(quoteIdentifier(t.fields[field].name) + QStringLiteral("=?"));
        s_->keyTypes.push_back(t.fields[field].type);
        s_->keyNames.push_back(quoteIdentifier(t.fields[field].name));
    }
    const int lastType = s_->keyTypes.empty() ? 0 : s_->keyTypes.back();
    s_->rowidsByLastKey = s_->keyTypes.size() >= 2 && (lastType == dbByte || lastType == dbInteger || lastType == dbLong);
    if (!terms.isEmpty())
        s_->where = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    s_->setNow.assign((s_->places.size() + 63) / 64, 0);
    s_->keyTexts.resize(s_->keyTypes.size());
}

RowUpdater::~RowUpdater() = default;

bool RowUpdater::Has(int column) const
{
    return column >= 0 && column < int(s_->places.size()) && s_->places[std::size_t(column)].field >= 0;
}

void RowUpdater::SetNull(int column)
{
    s_->setStored(s_->slot(column), QVariant());
}

void RowUpdater::SetDouble(int column, double value)
{
    UpdateSlot& s = s_->slot(column);
    if (!storesDouble(s.type, value)) {
        s_->setStored(s, toStorage(s.type, QVariant(value)));
        return;
    }
    s.real = value;
    s.kind = UpdateSlot::Kind::Real;
    s.empty = false;
    s.set = true;
}

void RowUpdater::SetInt(int column, int value)
{
    UpdateSlot& s = s_->slot(column);
    if (!storesIntAsIs(s.type, value)) {
        // Other types, and the range error, as a recordset gives them.
        s_->setStored(s, toStorage(s.type, QVariant(value)));
        return;
    }
    s.integer = value;
    s.kind = UpdateSlot::Kind::Integer;
    s.empty = false;
    s.set = true;
}

void RowUpdater::SetText(int column, const QString& value)
{
    s_->setStored(s_->slot(column), toStorage(s_->slot(column).type, QVariant(value)));
}

void RowUpdater::SetValue(int column, const QVariant& value)
{
    UpdateSlot& s = s_->slot(column);
    s_->setStored(s, toStorage(s.type, value));
}

int RowUpdater::Update(const QVariantList& key)
{
    Connection& c = *s_->connection;
    c.ensureWritable();
    bool any = false;
    std::fill(s_->setNow.begin(), s_->setNow.end(), 0);
    for (std::size_t i = 0; i < s_->places.size(); ++i) {
        if (s_->places[i].set) {
            s_->setNow[i / 64] |= quint64(1) << (i % 64);
            any = true;
        }
    }
    if (!any)
        return 0;
    // Whatever happens to this row, the next starts with nothing set.
    struct Forget {
        std::vector<UpdateSlot>& places;
        ~Forget()
        {
            for (UpdateSlot& s : places)
                s.set = false;
        }
    } forget{s_->places};
    s_->check();
    QVariantList stored;
    stored.reserve(qsizetype(s_->keyTypes.size()));
    for (std::size_t k = 0; k < s_->keyTypes.size(); ++k)
        stored << (k < std::size_t(key.size()) ? toStorage(s_->keyTypes[k], key[qsizetype(k)]) : QVariant());
    const qint64 rowid = s_->rowidOf(stored);
    int changed = 0;
    if (rowid >= 0) {
        changed = write(stored, rowid);
        // Not where it was read: the rows of those keys have moved since.
        if (changed == 0)
            s_->rowids.clear();
    }
    if (changed == 0)
        changed = write(stored, -1);
    for (const int column : s_->setsKeyColumn)
        if (s_->places[std::size_t(column)].set)
            s_->rowids.clear();
    if (changed > 0)
        c.wrote(s_->writes);
    return changed;
}

int RowUpdater::write(const QVariantList& key, qint64 rowid)
{
    Connection& c = *s_->connection;
    sqlite3_stmt* st = s_->statementFor(s_->setNow, rowid >= 0);
    int place = 0;
    for (UpdateSlot& s : s_->places) {
        if (!s.set)
            continue;
        ++place;
        switch (s.kind) {
        case UpdateSlot::Kind::Null: sqlite3_bind_null(st, place); break;
        case UpdateSlot::Kind::Real: sqlite3_bind_double(st, place, s.real); break;
        case UpdateSlot::Kind::Integer: sqlite3_bind_int64(st, place, s.integer); break;
        case UpdateSlot::Kind::Stored: bindStorage(st, place, s.stored, &s.text); break;
        }
    }
    for (std::size_t k = 0; k < s_->keyTypes.size(); ++k)
        bindStorage(st, ++place, key[qsizetype(k)], &s_->keyTexts[k]);
    if (rowid >= 0)
        sqlite3_bind_int64(st, ++place, rowid);
    stepToEnd(c, st);
    return sqlite3_changes(c.handle());
}

} // namespace dao
