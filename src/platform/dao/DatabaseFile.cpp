/*
 * Works on a file through a bare SQLite handle, without a Connection, to recognise a database by
 * its header or to take it out of WAL, and recognises companion files by the end of their names.
 * Each handle is closed before a result is returned or an error raised.
 */
#include "platform/dao/Engine.h"

#include "platform/dao/Errors.h"
#include "platform/dao/Sqlite.h"

#include <QFile>
#include <QFileInfo>

namespace dao {

bool IsDatabaseFile(const QString& file)
{
    // SQLite keeps its descriptor of a file that this process holds locked
    // until the last lock goes, where a close of our own would drop them all.
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
                        == SQLITE_OK;
    // The length of 16 takes in the zero byte after the 15 characters, which is part of SQLite's
    // header.
    const bool database = opened && detail::fileHeader(db).startsWith(QByteArray("SQLite format 3", 16));
    // SQLite usually hands back a handle even when the opening fails, so it is closed in both
    // cases; null is accepted.
    sqlite3_close_v2(db);
    return database;
}

void LeaveInRollbackJournal(const QString& file)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    QByteArray answer;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &st, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            // Copied now, since finalizing the statement frees the text.
            answer = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    if (detail::isBusy(rc))
        raise(err::FileInUse, QFileInfo(file).fileName());
    if (rc != SQLITE_OK || answer.compare("delete", Qt::CaseInsensitive) != 0)
        raise(err::CannotOpenFile, file);
}

bool IsJournalFile(const QString& name)
{
    for (const char* suffix : {"-wal", "-shm", "-journal", "-intent", "-intent~", "-pages"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace dao
