#include "platform/dao/AttachedDatabase.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/RowWriting.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/storage/Types.h"

#include <QFileInfo>
#include <QUrl>

#include <atomic>
#include <vector>

namespace dao {

using namespace detail;

namespace {

// Same names, types and sizes: a value stored in one reads the same in the other.
bool storedAlike(const TableInfo& to, const TableInfo& from)
{
    if (to.fields.size() != from.fields.size() || (to.counterField < 0) != (from.counterField < 0))
        return false;
    for (int i = 0; i < to.fields.size(); ++i) {
        const FieldInfo& f = to.fields[i];
        const int j = from.fieldIndex(f.name);
        if (j < 0 || from.fields[j].type != f.type || from.fields[j].size != f.size)
            return false;
        if ((i == to.counterField) != (j == from.counterField))
            return false;
    }
    return true;
}

// Whether a value given for every row passes the checks Update makes.
bool fixedValuePasses(const FieldInfo& f, bool key, const QVariant& stored)
{
    const bool null = !stored.isValid() || stored.isNull();
    if (null)
        return !f.required && !key;
    if (f.type == dbText && stored.toString().size() > f.size)
        return false;
    return !(isTextType(f.type) && !f.allowZeroLength && stored.toString().isEmpty());
}

} // namespace

AttachedDatabase::AttachedDatabase(Database& db, Database& other)
    : connection_(db.connection()), other_(other.connection())
{
    if (!connection_ || !other_)
        raise(err::ObjectInvalid);
    Connection& c = *connection_;
    c.ensureOpen();
    other_->ensureOpen();
    if (c.transactionLevel() > 0 || c.editLockHeld() || !sqlite3_get_autocommit(c.handle()))
        raise(err::OperationNotSupported);
    // There every transaction of this connection would read-lock the other
    // file from its start to its end, holding off all its writers.
    if (other_->readersBlockWriters())
        raise(err::OperationNotSupported);
    static std::atomic<int> attached{0};
    alias_ = QStringLiteral("attached") + QString::number(++attached);
    // Read only: the immediate transactions of this connection would
    // otherwise take the other file's write lock too. In WAL it is read
    // through the system's own files, whatever this connection goes through.
    const QString uri = QUrl::fromLocalFile(QFileInfo(other_->path()).absoluteFilePath()).toString(QUrl::FullyEncoded)
                        + QStringLiteral("?mode=ro&vfs=") + QString::fromUtf8(sqlite3_vfs_find(nullptr)->zName);
    Statement attach(c.handle(), QStringLiteral("ATTACH DATABASE ?1 AS ") + alias_);
    attach.bindText(1, uri);
    const int rc = sqlite3_step(attach.get());
    if (rc != SQLITE_DONE || sqlite3_db_readonly(c.handle(), alias_.toUtf8().constData()) != 1) {
        if (rc == SQLITE_DONE)
            sqlite3_exec(c.handle(), (QByteArrayLiteral("DETACH DATABASE ") + alias_.toUtf8()).constData(), nullptr,
                         nullptr, nullptr);
        raise(err::CannotOpenFile, other_->path());
    }
}

AttachedDatabase::~AttachedDatabase()
{
    // Refused inside a transaction: the file then stays attached until the
    // connection closes, which only costs its handle.
    if (connection_->isOpen())
        sqlite3_exec(connection_->handle(), (QByteArrayLiteral("DETACH DATABASE ") + alias_.toUtf8()).constData(),
                     nullptr, nullptr, nullptr);
}

bool AttachedDatabase::appendAll(const QString& table, const QList<FixedValue>& fixed)
{
    Connection& c = *connection_;
    c.ensureOpen();
    c.ensureWritable();
    const std::shared_ptr<TableInfo> to = c.requireTable(table);
    const std::shared_ptr<TableInfo> from = other_->table(table);
    if (!from || !storedAlike(*to, *from))
        return false;

    std::vector<int> fixedAt(std::size_t(to->fields.size()), -1);
    QVariantList values;
    for (const FixedValue& v : fixed) {
        const int field = to->fieldIndex(v.field);
        if (field < 0)
            raise(err::ItemNotFound, v.field);
        fixedAt[std::size_t(field)] = int(values.size());
        values << toStorage(to->fields[field].type, v.value);
    }

    const std::vector<bool> key = keyFields(*to);
    const QString source = alias_ + QLatin1Char('.') + quoteIdentifier(from->name);
    QStringList names, selected, broken;
    for (int i = 0; i < to->fields.size(); ++i) {
        const FieldInfo& f = to->fields[i];
        const QString name = quoteIdentifier(f.name);
        const bool isKey = key[std::size_t(i)] && i != to->counterField;
        names << name;
        if (const int at = fixedAt[std::size_t(i)]; at >= 0) {
            if (i != to->counterField && !fixedValuePasses(f, isKey, values.at(at)))
                return false;
            selected << QStringLiteral("?") + QString::number(at + 1);
            continue;
        }
        selected << name;
        if (i == to->counterField)
            continue;
        if (f.required || isKey)
            broken << name + QStringLiteral(" IS NULL");
        if (isTextType(f.type) && !f.allowZeroLength)
            broken << QStringLiteral("length(") + name + QStringLiteral(") = 0");
        if (f.type == dbText)
            broken << QStringLiteral("length(") + name + QStringLiteral(") > ") + QString::number(f.size);
    }
    if (!broken.isEmpty()) {
        Statement probe(c.handle(), QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + source
                                        + QStringLiteral(" WHERE ") + broken.join(QStringLiteral(" OR ")) + ')');
        if (probe.step() && probe.columnInt(0) != 0)
            return false;
    }

    Statement insert(c.handle(), QStringLiteral("INSERT INTO main.") + quoteIdentifier(to->name) + QLatin1Char('(')
                                     + names.join(QLatin1Char(',')) + QStringLiteral(") SELECT ")
                                     + selected.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + source);
    for (int i = 0; i < values.size(); ++i)
        bindStorage(insert.get(), i + 1, values.at(i));
    const int rc = c.stepWrite(insert.get());
    if (rc == SQLITE_DONE) {
        c.wrote(c.tableWrites(to->name));
        return true;
    }
    // The statement alone is undone: the rows go one by one to name the one refused.
    if ((rc & 0xff) == SQLITE_CONSTRAINT)
        return false;
    if (isBusy(rc))
        c.raiseBusy(rc, insert.get());
    raiseStatement(insert.get(), rc);
}

} // namespace dao
