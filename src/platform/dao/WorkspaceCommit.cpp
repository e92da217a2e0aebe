// The library has the pre-update hook; its header declares it when the
// target defines SQLITE_ENABLE_PREUPDATE_HOOK (CMakeLists.txt), which must
// hold before any source of a batch includes the header.
#include <sqlite3.h>

#include "platform/dao/WorkspaceCommit.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/WriteFault.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_map>

namespace dao::detail {

namespace {

constexpr quint32 kIntentMagic = 0x56545831;
const QString kMarkTable = QStringLiteral("MSysCommits");

// The rows a connection wrote during the workspace's transaction, in the
// order first written.
struct RowLog {
    std::weak_ptr<Connection> connection;
    std::vector<std::pair<QString, qint64>> rows;
    QSet<std::pair<QString, qint64>> seen;
};

// By connection handle; the workspace has one thread.
std::unordered_map<sqlite3*, std::unique_ptr<RowLog>>& rowLogs()
{
    static std::unordered_map<sqlite3*, std::unique_ptr<RowLog>> logs;
    return logs;
}

void noteRow(void* context, sqlite3*, int op, const char* database, const char* table, sqlite3_int64 before,
             sqlite3_int64 after)
{
    if (qstrcmp(database, "main") != 0 || qstrncmp(table, "sqlite_", 7) == 0)
        return;
    const QString name = QString::fromUtf8(table);
    if (name == kMarkTable)
        return;
    auto* log = static_cast<RowLog*>(context);
    auto note = [&](qint64 rowid) {
        const std::pair<QString, qint64> key(name, rowid);
        if (!log->seen.contains(key)) {
            log->seen.insert(key);
            log->rows.push_back(key);
        }
    };
    // Keys not given for an operation are undefined.
    if (op != SQLITE_INSERT)
        note(before);
    if (op != SQLITE_DELETE)
        note(after);
}

// A row as the transaction leaves it: absent, or its values by column.
struct FinalRow {
    QString table;
    qint64 rowid = 0;
    bool present = false;
    QStringList columns;
    QVariantList values;
};

struct Intent {
    QString id;
    QString decidingFile;
    std::vector<FinalRow> rows;
};

QDataStream& operator<<(QDataStream& out, const FinalRow& row)
{
    return out << row.table << row.rowid << row.present << row.columns << row.values;
}

QDataStream& operator>>(QDataStream& in, FinalRow& row)
{
    return in >> row.table >> row.rowid >> row.present >> row.columns >> row.values;
}

QByteArray encode(const Intent& intent)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kIntentMagic << intent.id << intent.decidingFile << quint64(intent.rows.size());
    for (const FinalRow& row : intent.rows)
        out << row;
    return data;
}

bool decode(const QByteArray& data, Intent* intent)
{
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint64 count = 0;
    in >> magic >> intent->id >> intent->decidingFile >> count;
    if (magic != kIntentMagic || in.status() != QDataStream::Ok)
        return false;
    for (quint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        FinalRow row;
        in >> row;
        intent->rows.push_back(std::move(row));
    }
    return in.status() == QDataStream::Ok;
}

std::vector<FinalRow> finalRows(sqlite3* db, const RowLog& log)
{
    std::vector<FinalRow> rows;
    for (const auto& [table, rowid] : log.rows) {
        FinalRow row;
        row.table = table;
        row.rowid = rowid;
        // A table dropped since has no row to keep.
        sqlite3_stmt* raw = nullptr;
        const QByteArray sql = (QStringLiteral("SELECT * FROM ") + quoteIdentifier(table) + QStringLiteral(" WHERE rowid=?")).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &raw, nullptr) != SQLITE_OK) {
            sqlite3_finalize(raw);
            continue;
        }
        Statement st = Statement::adopt(db, raw);
        st.bindInt(1, rowid);
        if (st.step()) {
            row.present = true;
            for (int c = 0; c < sqlite3_column_count(raw); ++c) {
                row.columns << QString::fromUtf8(sqlite3_column_name(raw, c));
                row.values << st.columnRaw(c);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Writes the rows again: each one as the transaction left it.
void apply(sqlite3* db, const Intent& intent)
{
    for (const FinalRow& row : intent.rows) {
        QString sql;
        if (row.present) {
            QStringList names{QStringLiteral("rowid")}, marks{QStringLiteral("?")};
            for (const QString& c : row.columns) {
                names << quoteIdentifier(c);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT OR REPLACE INTO ") + quoteIdentifier(row.table) + '(' + names.join(',')
                + QStringLiteral(") VALUES(") + marks.join(',') + ')';
        } else {
            sql = QStringLiteral("DELETE FROM ") + quoteIdentifier(row.table) + QStringLiteral(" WHERE rowid=?");
        }
        // A table or field gone since (a change of structure is not
        // written again) leaves the rest to write.
        sqlite3_stmt* raw = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), -1, &raw, nullptr) != SQLITE_OK) {
            sqlite3_finalize(raw);
            continue;
        }
        Statement st = Statement::adopt(db, raw);
        st.bindInt(1, row.rowid);
        for (int i = 0; i < row.values.size(); ++i)
            st.bind(i + 2, row.values[i]);
        st.step();
    }
}

QString intentPath(const QString& databasePath)
{
    return databasePath + QStringLiteral("-intent");
}

bool lockWithoutWaiting(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return ::fsync(fd) == 0;
}

void syncFolder(const QString& file)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// An intent on disk, locked while its writer lives: a lock that others can
// take means the writer died.
class IntentFile {
public:
    explicit IntentFile(const QString& databasePath) : path_(intentPath(databasePath)) {}
    ~IntentFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    IntentFile(IntentFile&& other) noexcept : path_(other.path_), fd_(std::exchange(other.fd_, -1)) {}
    IntentFile(const IntentFile&) = delete;
    IntentFile& operator=(const IntentFile&) = delete;

    // Whole or not at all under its name: written aside, then renamed.
    void write(const QByteArray& data)
    {
        const QString aside = path_ + QLatin1Char('~');
        fd_ = ::open(QFile::encodeName(aside).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0 || !lockWithoutWaiting(fd_) || !writeAll(fd_, data)
            || ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path_).constData()) != 0) {
            ::unlink(QFile::encodeName(aside).constData());
            raise(err::DiskFull);
        }
        syncFolder(path_);
    }
    void remove()
    {
        if (fd_ < 0)
            return;
        ::unlink(QFile::encodeName(path_).constData());
        ::close(fd_);
        fd_ = -1;
    }
    // Lets go of the lock and leaves the file for the next opening.
    void leave()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    QString path_;
    int fd_ = -1;
};

enum class Decision { Committed, Abandoned, Unknown };

Decision decisionOf(const Intent& intent)
{
    // Opened as every reader opens it: over the network a file left in WAL
    // must not be read through an index that workstations cannot share, or
    // a commit that is there would be taken for abandoned.
    std::shared_ptr<Connection> c;
    try {
        c = Connection::open(intent.decidingFile, false, true, QString(), false);
    } catch (const runtime::RuntimeError&) {
        return Decision::Unknown;
    }
    sqlite3* db = c->handle();
    Decision decision = Decision::Unknown;
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM MSysCommits WHERE Id=?", -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray id = intent.id.toUtf8();
            sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            const int step = sqlite3_step(st);
            if (step == SQLITE_ROW)
                decision = Decision::Committed;
            else if (step == SQLITE_DONE)
                decision = Decision::Abandoned;
        } else if (QString::fromUtf8(sqlite3_errmsg(db)).startsWith(QLatin1String("no such table"))) {
            // SQLite gives a missing table no code of its own, only this message.
            decision = Decision::Abandoned;
        }
        sqlite3_finalize(st);
    }
    c->close();
    return decision;
}

// Applies the intent in one transaction of `db`; false when that could not be done now.
bool applyInTransaction(sqlite3* db, const Intent& intent)
{
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    try {
        apply(db, intent);
    } catch (const runtime::RuntimeError&) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

} // namespace

void startNotingRows(const std::shared_ptr<Connection>& connection)
{
    auto log = std::make_unique<RowLog>();
    log->connection = connection;
    sqlite3_preupdate_hook(connection->handle(), noteRow, log.get());
    rowLogs()[connection->handle()] = std::move(log);
}

void stopNotingRows()
{
    for (auto& [handle, log] : rowLogs()) {
        auto c = log->connection.lock();
        if (c && c->isOpen() && c->handle() == handle)
            sqlite3_preupdate_hook(handle, nullptr, nullptr);
    }
    rowLogs().clear();
}

void commitAsOne(const std::vector<std::shared_ptr<Connection>>& connections)
{
    std::vector<std::shared_ptr<Connection>> writers, others;
    for (const auto& c : connections) {
        if (c->transactionLevel() == 0)
            continue;
        const auto it = rowLogs().find(c->handle());
        const bool wrote = it != rowLogs().end() && !it->second->rows.empty();
        (wrote ? writers : others).push_back(c);
    }
    for (const auto& c : others)
        c->commit();
    if (writers.size() <= 1) {
        for (const auto& c : writers)
            c->commit();
        return;
    }

    const std::shared_ptr<Connection>& deciding = writers.front();
    Intent base;
    base.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    base.decidingFile = QFileInfo(deciding->path()).absoluteFilePath();
    std::vector<Intent> intents;
    std::vector<IntentFile> files;
    try {
        for (std::size_t i = 1; i < writers.size(); ++i) {
            beforeCommitStep(i == 1);
            Intent intent = base;
            intent.rows = finalRows(writers[i]->handle(), *rowLogs().at(writers[i]->handle()));
            files.emplace_back(writers[i]->path());
            files.back().write(encode(intent));
            intents.push_back(std::move(intent));
        }
        execAll(deciding->handle(), QStringLiteral("CREATE TABLE IF NOT EXISTS MSysCommits(Id TEXT PRIMARY KEY)"));
        Statement mark(deciding->handle(), QStringLiteral("INSERT INTO MSysCommits(Id) VALUES(?)"));
        mark.bindText(1, base.id);
        mark.step();
        beforeCommitStep();
        deciding->commit();
    } catch (...) {
        // Not decided: nothing of it must come back at the next opening.
        for (IntentFile& f : files)
            f.remove();
        throw;
    }

    for (std::size_t i = 1; i < writers.size(); ++i) {
        beforeCommitStep();
        IntentFile& file = files[i - 1];
        try {
            writers[i]->commit();
        } catch (const runtime::RuntimeError&) {
            // Decided already: the rows are written again from the intent,
            // now or at the next opening of the file.
            try {
                writers[i]->rollback();
            } catch (const runtime::RuntimeError&) {
                // The connection drops the transaction when it closes.
            }
            if (!applyInTransaction(writers[i]->handle(), intents[i - 1]))
                file.leave();
        }
    }
    for (IntentFile& file : files) {
        beforeCommitStep();
        file.remove();
    }
    beforeCommitStep();
    try {
        Statement unmark(deciding->handle(), QStringLiteral("DELETE FROM MSysCommits WHERE Id=?"));
        unmark.bindText(1, base.id);
        unmark.step();
    } catch (const runtime::RuntimeError&) {
        // A mark left behind names no intent any more: it is only a row.
    }
}

bool hasIntent(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(intentPath(path)).constData(), &info) == 0;
}

void settleIntent(sqlite3* db, const QString& path)
{
    const QByteArray name = QFile::encodeName(intentPath(path));
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    QFile in;
    Intent intent;
    bool settled = false;
    if (lockWithoutWaiting(fd) && in.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        const bool readable = decode(in.readAll(), &intent);
        in.close();
        const Decision decision = readable ? decisionOf(intent) : Decision::Abandoned;
        settled = decision == Decision::Abandoned || (decision == Decision::Committed && applyInTransaction(db, intent));
    }
    if (settled)
        ::unlink(name.constData());
    ::close(fd);
}

} // namespace dao::detail
