/*
 * Reduces the rows of some tables to one SHA-1 text, and compares the texts that the two sides of
 * a pair produce. The digest reads through a connection of its own, so it covers what was
 * committed. The comparison keeps its digests in a map that lasts as long as the process, which
 * lets separate benchmarks meet there.
 */
#include "support/TableDigest.h"

#include "support/RawSqlite.h"

#include <QCryptographicHash>

#include <map>
#include <utility>

namespace bench {

QByteArray tablesDigest(const QString& path, std::initializer_list<QString> tables)
{
    sqlite3* db = openRawSqlite(path, SQLITE_OPEN_READONLY);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& name : tables) {
        // Tables are told apart by their place: two work tables of other
        // names may hold the same rows.
        hash.addData("\x1e");
        const QByteArray rows = name.startsWith(QLatin1String("SELECT "))
                                    ? "SELECT * FROM (" + name.toUtf8() + ')'
                                    : "SELECT * FROM [" + name.toUtf8() + ']';
        // Prepared but never stepped: it only gives the column count. Three columns make "ORDER BY
        // 1, 2, 3", so the order of insertion does not reach the digest.
        sqlite3_stmt* probe = nullptr;
        sqlite3_prepare_v2(db, rows.constData(), -1, &probe, nullptr);
        const int columns = sqlite3_column_count(probe);
        sqlite3_finalize(probe);
        QByteArray sql = rows;
        for (int c = 1; c <= columns; ++c)
            sql += (c == 1 ? " ORDER BY " : ", ") + QByteArray::number(c);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // The type too: 1 and '1' are not the same value.
                hash.addData(QByteArray::number(sqlite3_column_type(st, c)) + ':');
                // The type is read before the blob and the length after it, since
                // sqlite3_column_blob may convert the value. A NULL adds no bytes: it hashes as
                // "5:|", an empty text as "3:|".
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_blob(st, c)),
                                            sqlite3_column_bytes(st, c)));
                hash.addData("|");
            }
            hash.addData("\n");
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return hash.result().toHex();
}

bool sameTablesAsOtherSide(benchmark::State& state, const std::string& pair, const std::string& side,
                           const QByteArray& digest)
{
    static std::map<std::string, std::pair<std::string, QByteArray>> left;
    auto [at, first] = left.try_emplace(pair, side, digest);
    // The side that came first replaces its digest at each repetition; the other side is compared
    // with the latest one and stores nothing.
    if (first || at->second.first == side) {
        at->second = {side, digest};
        return true;
    }
    if (at->second.second == digest)
        return true;
    state.SkipWithError("the two sides left different tables");
    return false;
}

} // namespace bench
