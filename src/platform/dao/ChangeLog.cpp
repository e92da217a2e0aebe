#include "platform/dao/ChangeLog.h"

#include "platform/dao/Sqlite.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QtEndian>

namespace dao::detail {

namespace {

// A log left by a copy that died is no longer written after this long, nor
// past this size.
constexpr qint64 kLongestCopyMs = 3600 * 1000;
constexpr qint64 kLargestLog = 4 << 20;

quint32 bigEndianAt(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

// Whether a copy is under way, looked at again once kWritersLookEveryMs passed.
bool logThere(const QString& log)
{
    struct Look {
        qint64 atMs = 0;
        bool there = false;
    };
    static QMutex guard;
    static QHash<QString, Look> looks;
    static QElapsedTimer clock;
    const QMutexLocker lock(&guard);
    if (!clock.isValid())
        clock.start();
    auto look = looks.find(log);
    if (look == looks.end() || clock.elapsed() - look->atMs >= kWritersLookEveryMs) {
        // Its first line: when the copy began.
        QFile file(log);
        bool there = file.open(QIODevice::ReadOnly) && file.size() < kLargestLog;
        if (there) {
            const qint64 began = file.readLine(64).trimmed().toLongLong();
            there = qAbs(QDateTime::currentMSecsSinceEpoch() - began) < kLongestCopyMs;
        }
        look = looks.insert(log, {clock.elapsed(), there});
    }
    return look->there;
}

// The pages the rollback journal of a commit about to be made lists: every
// page the transaction changed but those past the file's end. False when
// it cannot tell them all: no journal, or one synced already because the
// transaction spilt pages into the file before its commit.
bool journalPages(const QString& journal, std::vector<quint32>& pages)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray j = file.readAll();
    if (j.size() < 28)
        return false;
    // Until the commit syncs it, the journal's first eight bytes are zero.
    for (int i = 0; i < 8; ++i)
        if (j.at(i) != 0)
            return false;
    const qint64 header = bigEndianAt(j, 20);
    const qint64 pageSize = bigEndianAt(j, 24);
    if (header < 28 || header > j.size() || pageSize < 512 || pageSize > 65536)
        return false;
    const qint64 record = pageSize + 8;
    if ((j.size() - header) % record != 0)
        return false;
    for (qint64 at = header; at < j.size(); at += record)
        pages.push_back(bigEndianAt(j, at));
    return true;
}

} // namespace

int tellCommitToCopy(void* handle)
{
    try {
        auto* db = static_cast<sqlite3*>(handle);
        const char* name = sqlite3_db_filename(db, "main");
        if (!name || !*name)
            return 0;
        const QString path = QString::fromUtf8(name);
        const QString log = path + QLatin1String(kChangeLogSuffix);
        if (!logThere(log))
            return 0;
        // The file stands still: this connection holds its write lock.
        const QByteArray header = fileHeader(db);
        if (header.size() < 28)
            return 0;
        std::vector<quint32> pages;
        const bool known = journalPages(path + QStringLiteral("-journal"), pages);
        QByteArray line = QByteArray::number(bigEndianAt(header, 24)) + (known ? " 1" : " 0");
        for (const quint32 page : pages)
            line += ' ' + QByteArray::number(page);
        line += '\n';
        // One writer at a time holds the write lock: the lines never mix.
        // Gone since the look, the copy is over: not made again.
        QFile file(log);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
            file.write(line);
    } catch (...) {
    }
    return 0;
}

ChangeLog::ChangeLog(const QString& databasePath) : path_(databasePath + QLatin1String(kChangeLogSuffix))
{
    QFile::remove(path_);
    QFile file(path_);
    open_ = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    const QByteArray began = QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n';
    open_ = open_ && file.write(began) == began.size();
    read_ = began.size();
}

ChangeLog::~ChangeLog()
{
    if (open_)
        QFile::remove(path_);
}

bool ChangeLog::readNew(std::vector<LoggedCommit>& into)
{
    QFile file(path_);
    if (!open_ || !file.open(QIODevice::ReadOnly) || !file.seek(read_))
        return false;
    const QByteArray added = file.readAll();
    const qsizetype end = added.lastIndexOf('\n');
    if (end < 0)
        return true;
    read_ += end + 1;
    for (const QByteArray& line : added.left(end).split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        LoggedCommit c;
        c.before = words.value(0).toUInt();
        c.known = words.size() >= 2 && words.at(1) == "1";
        for (qsizetype i = 2; i < words.size(); ++i)
            c.pages.push_back(words.at(i).toUInt());
        into.push_back(std::move(c));
    }
    return true;
}

} // namespace dao::detail
