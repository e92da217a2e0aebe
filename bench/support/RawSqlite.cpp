#include "support/RawSqlite.h"

#include "platform/dao/Journal.h"
#include "platform/dao/sql/Translate.h"
#include "platform/dao/storage/Collation.h"

#include <QFile>

#include <stdexcept>

namespace bench {

namespace {

int collate(void*, int na, const void* a, int nb, const void* b)
{
    return dao::collation::compare(a, na, b, nb);
}

} // namespace

sqlite3* openRawSqlite(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(db, dao::kCollationName, SQLITE_UTF8, nullptr, collate, nullptr);
    dao::sql::registerFunctions(db);
    // The layer's commits reach the disk before they return: a raw side's
    // commit waits for the same, in the journal the layer takes there (a
    // network folder refuses WAL to the layer's next opening).
    if (flags & SQLITE_OPEN_READWRITE)
        sqlite3_exec(db,
                     dao::detail::rollbackJournalFor(path) ? "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL"
                                                   : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL",
                     nullptr, nullptr, nullptr);
    return db;
}

void execRaw(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

} // namespace bench
