#pragma once

#include "platform/dao/SqliteError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <sqlite3.h>

// Thin helpers over the SQLite C API, private to the database layer.
namespace dao::detail {

// Whether a result code says another connection holds the file for now:
// busy or locked, or WAL's lock race lost too many times in a row (the
// protocol error), which passes as they do.
bool isBusy(int rc);

// Raises the engine's error for a SQLite result code (busy: 3260, a key met
// twice: 3022, full: 3026, ...), a SqliteError that keeps SQLite's code,
// message and `statement`. `holder` names the workstation holding a lock.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const QString& holder = {}, const QString& statement = {});
// The same for a statement whose run failed.
[[noreturn]] void raiseStatement(sqlite3_stmt* stmt, int rc, const QString& holder = {});
// The engine's error `number`, which the caller chose for a SQLite result
// where the general mapping does not fit, with SQLite's words beside it.
SqliteError sqliteError(int number, sqlite3* db, int rc, const QString& arg1 = {}, const QString& statement = {});
// The SQL a statement was prepared from; empty for none.
QString statementText(sqlite3_stmt* stmt);

// The first 100 bytes of the connection's main file (fewer when shorter,
// none when unreadable), read through SQLite's own handle of it: closing a
// descriptor of our own on the file would drop every lock this process
// holds on it, and another workstation closing would then take this one's
// WAL for its last user's and delete it, with the commits made since.
QByteArray fileHeader(sqlite3* db);

// Where a statement taken from a connection's cache goes back once used.
class StatementCache {
public:
    virtual void giveBack(sqlite3_stmt* stmt) noexcept = 0;

protected:
    ~StatementCache() = default;
};

// A prepared statement, finalized or handed back to its cache on scope exit.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Takes charge of a statement already prepared; `cache` gets it back.
    static Statement adopt(sqlite3* db, sqlite3_stmt* stmt, StatementCache* cache = nullptr);
    // The next statement of a text of several, from `*tail`, which moves past
    // it; empty when only spaces or comments remain.
    static Statement prepareNext(sqlite3* db, const char** tail, const char* end);

    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    void bind(int index, const QVariant& value);  // from 1
    void bindText(int index, const QString& text);
    void bindInt(int index, qint64 value);
    // Steps once: true on a row, false when done; raises on error.
    bool step();
    void reset();
    // Lets go of the statement without finalizing it.
    sqlite3_stmt* release();

    qint64 columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
    QString columnText(int column) const;
    bool columnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    QVariant columnRaw(int column) const;

private:
    void dispose() noexcept;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    StatementCache* cache_ = nullptr;
};

// Engine value <-> stored value, by engine field type.
QVariant toStorage(int type, const QVariant& value);
// Whether an int is stored as it stands in a field of `type`: an integer
// field whose range holds it.
bool storesIntAsIs(int type, int value);
// Whether a field of `type` stores a double, and which for `value` (currency
// rounded to its 4 decimals).
bool storesDouble(int type, double& value);
QVariant fromStorage(int type, sqlite3_stmt* stmt, int column);
// fromStorage of a text or memo column whose text (null when none) and size
// in bytes were read already.
QVariant textFromStorage(sqlite3_stmt* stmt, int column, const char* text, int bytes);
// The same, written over `into`: a string it holds alone, with room for the
// text, takes it in place without an allocation.
void textFromStorageInto(QVariant& into, sqlite3_stmt* stmt, int column, const char* text, int bytes);
// Whether `text`, not null, reads as the stored UTF-8 `utf8`: the whole
// comparison, after the quick look of storedTextEquals.
bool storedTextMatches(const QString& text, const uchar* utf8, int bytes);
// Whether `value` holds a string: one comparison, where metaType() is a
// call for each value of each row read.
inline bool holdsString(const QVariant& value)
{
    return value.data_ptr().typeInterface() == QMetaType::fromType<QString>().iface();
}
// Whether the stored UTF-8 `utf8` reads as `held`, a text value, checked
// without converting it: a row can then share the string of the row before.
// Inline: down a page most texts differ from the row before's, and their
// last character tells.
inline bool storedTextEquals(const QVariant& held, const char* utf8, int bytes)
{
    if (!utf8 || !holdsString(held))
        return false;
    const QString& text = *static_cast<const QString*>(held.constData());
    const auto* stored = reinterpret_cast<const uchar*>(utf8);
    const qsizetype length = text.size();
    // Codes and labels that differ mostly differ in their last character.
    if (bytes > 0 && stored[bytes - 1] < 0x80 && (length == 0 || text.at(length - 1).unicode() != stored[bytes - 1]))
        return false;
    return !text.isNull() && storedTextMatches(text, stored, bytes);
}
// The engine type of a result column by its declared type; 0 when none says.
int declaredType(sqlite3_stmt* stmt, int column);
// The engine type of the value a result column holds on the current row.
int typeOfValue(sqlite3_stmt* stmt, int column);
void bindStorage(sqlite3_stmt* stmt, int index, const QVariant& stored);
// The same, a text bound from `*text` without a copy: `*text` must outlive
// the binding, and is best kept from one use of the statement to the next.
void bindStorage(sqlite3_stmt* stmt, int index, const QVariant& stored, QByteArray* text);
// A text bound as bindStorage binds it, its bytes written into `text`, kept
// by the caller for as long as the binding.
void bindText(sqlite3_stmt* stmt, int index, const QString& value, QByteArray* text);
// Binds the values of the parameters a PARAMETERS clause declared, in their
// order, to the numbered places the translation gave them; without declared
// names the values go to the statement's places in order.
void bindDeclared(sqlite3_stmt* stmt, const QStringList& names, const QVariantList& values);

QString quoteIdentifier(const QString& name);

} // namespace dao::detail
