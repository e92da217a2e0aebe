#include "platform/dao/Engine.h"

#include "platform/dao/Sqlite.h"

#include <QFile>

namespace dao {

bool IsDatabaseFile(const QString& file)
{
    // SQLite keeps its descriptor of a file that this process holds locked
    // until the last lock goes, where a close of our own would drop them all.
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
                        == SQLITE_OK;
    const bool database = opened && detail::fileHeader(db).startsWith(QByteArray("SQLite format 3", 16));
    sqlite3_close_v2(db);
    return database;
}

bool IsJournalFile(const QString& name)
{
    for (const char* suffix : {"-wal", "-shm", "-journal", "-intent", "-intent~"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace dao
