/*
 * Turns SQLite result codes into numbered errors, wraps prepared statements, and converts values
 * between field types and what SQLite stores. A write goes through toStorage, which gives a value
 * the field's stored form, then bindStorage, which hands it to the statement; a read comes back
 * through fromStorage. Statement owns one sqlite3_stmt and gives it up once, by finalizing it or
 * returning it to its cache. Its failures go through raiseSqlite, which reads the connection's
 * last message, so no other call on that connection should come between the failure and the raise.
 */
#include "platform/dao/Sqlite.h"

#include "platform/dao/Damage.h"
#include "platform/dao/Errors.h"
#include "platform/dao/NetworkVfs.h"
#include "platform/dao/SqliteError.h"
#include "platform/dao/storage/Storage.h"
#include "platform/dao/storage/Types.h"
#include "platform/dao/sql/Translate.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dao::detail {

namespace {

// SQLite's words on a failure: its extended code (asked of the connection
// when `rc` is a primary one), its message and the statement.
struct Words {
    int code = 0;
    QString message;
    QString statement;
};

Words wordsOf(sqlite3* db, int rc, const QString& statement)
{
    Words w{rc, {}, statement.trimmed()};
    // The connection's extended code is taken only when its low byte equals `rc`, so a code left
    // by some other call is not mixed in. For example `rc` 19 (SQLITE_CONSTRAINT) with 2067 on the
    // connection (SQLITE_CONSTRAINT_UNIQUE) gives 2067, as 2067 & 0xFF is 19.
    if (db && rc == (rc & 0xFF) && (sqlite3_extended_errcode(db) & 0xFF) == rc)
        w.code = sqlite3_extended_errcode(db);
    w.message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return w;
}

[[noreturn]] void raiseWith(const Words& w, int number, const QString& arg1 = {}, const QString& arg2 = {})
{
    throw SqliteError(number, errorText(number, arg1, arg2), w.code, w.message, w.statement);
}

// A failed read or write of the file, told by what the system said of it.
[[noreturn]] void raiseSystemError(sqlite3* db, const Words& w)
{
    // With no connection there is no system error to ask for, and 0 leads to the general disk
    // error.
    switch (db ? sqlite3_system_errno(db) : 0) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        raiseWith(w, err::DiskFull);
    case EROFS:
    case EACCES:
    case EPERM:
        raiseWith(w, err::ReadOnly);
    default:
        raiseWith(w, err::DiskIo);
    }
}

// Only a key met twice is a duplicate: callers take a duplicate for another
// workstation's record saved first, and a rule of another kind held by the
// file (a check, say) is no such thing.
[[noreturn]] void raiseConstraint(int rc, const QString& message, const Words& w)
{
    switch (rc) {
    case SQLITE_CONSTRAINT:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        raiseWith(w, err::DuplicateKey);
    // For "NOT NULL constraint failed: Client.Nom" the last section after a dot is "Nom", which
    // becomes the argument of the error text.
    case SQLITE_CONSTRAINT_NOTNULL:
        // "NOT NULL constraint failed: Table.Field": the code tells the
        // case, the message only the field.
        raiseWith(w, err::NullNotAllowed, message.section('.', -1));
    case SQLITE_CONSTRAINT_TRIGGER:
    case SQLITE_CONSTRAINT_FOREIGNKEY: {
        // Relation triggers carry "number|table": our own text, not SQLite's.
        const int bar = message.indexOf('|');
        // "3200|Client" raises error 3200 with "Client" as its argument. SQLite's own foreign key
        // message has no bar, so it leaves the switch and is raised below with the message as it
        // stands.
        if (bar > 0)
            raiseWith(w, message.left(bar).toInt(), message.mid(bar + 1));
        break;
    }
    default:
        break;
    }
    raiseWith(w, err::SyntaxError, message);
}

} // namespace

// Takes primary and extended codes alike, since only the low byte is compared:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
bool isBusy(int rc)
{
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_PROTOCOL;
}

// Every path ends in a throw, and Statement::step relies on it by having no return after its
// raise. Locks are tested before the switch because they alone carry `holder` into the error text.
// `db` may be null: the words then come from the code alone.
void raiseSqlite(sqlite3* db, int rc, const QString& holder, const QString& statement)
{
    const Words w = wordsOf(db, rc, statement);
    // The mapping reads the connection's message only: without one, the
    // code's generic text goes to the journal, never into the French text.
    const QString message = db ? w.message : QString();
    if (isBusy(rc))
        raiseWith(w, err::CouldNotUpdateLocked, holder);
    switch (rc & 0xFF) {
    case SQLITE_CONSTRAINT:
        raiseConstraint(rc, message, w);
    case SQLITE_FULL:
        raiseWith(w, err::DiskFull);
    case SQLITE_READONLY:
        raiseWith(w, err::ReadOnly);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: {
        const QString file = db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString();
        // The file is marked before the throw, since nothing after raiseWith runs.
        markDamaged(file);
        raiseWith(w, err::DatabaseCorrupt, file);
    }
    case SQLITE_CANTOPEN:
        // Byte 18 of an SQLite header is the file format's write version, and 2 there means WAL.
        // The size is tested first because fileHeader returns an empty or short array when it
        // cannot read that far, and at(18) needs the byte to exist.
        if (onNetworkVfs(db) && fileHeader(db).size() >= 20 && fileHeader(db).at(18) == 2)
            throw SqliteError(
                err::FileInUse,
                QStringLiteral("Le poste qui a '%1' sur son disque l'a mis dans un mode que les postes du réseau ne"
                               " peuvent pas partager pendant que ce poste y travaillait : l'opération en cours n'a pas été enregistrée."
                               " Fermez le dossier sur ce poste puis ouvrez-le de nouveau.")
                    .arg(QFileInfo(QString::fromUtf8(sqlite3_db_filename(db, "main"))).fileName()),
                w.code, w.message, w.statement);
        raiseWith(w, err::CannotOpenFile, message);
    case SQLITE_IOERR:
        raiseSystemError(db, w);
    // The order matters: functionError looks at the message first, and when it recognises it the
    // number and text it filled are thrown unchanged. The tests after it cut names out of SQLite's
    // wording: "no such table: main.Client" gives "main.Client" after the colon, then "Client"
    // after the dot.
    case SQLITE_ERROR: {
        int number = 0;
        QString text;
        if (sql::functionError(message, &number, &text))
            throw SqliteError(number, text, w.code, message, w.statement);
        // SQLite gives these cases one code, SQLITE_ERROR, and tells them
        // apart only in its message.
        if (message.startsWith(QLatin1String("no such table")))
            raiseWith(w, err::TableNotFound, message.section(": ", 1).section('.', -1));
        // In `table "Client" already exists` the second word is the name with its quotes, which
        // are then removed.
        if (message.contains(QLatin1String("already exists")))
            raiseWith(w, err::TableExists, message.section(' ', 1, 1).remove('"'));
        if (message.startsWith(QLatin1String("no such column")))
            raiseWith(w, err::QueryParameters, QStringLiteral("1"));
        raiseWith(w, err::SyntaxError, message);
    }
    default:
        raiseWith(w, err::SyntaxError, message);
    }
}

// The connection and the SQL are both read from the statement, so it must not have been finalized
// yet.
void raiseStatement(sqlite3_stmt* stmt, int rc, const QString& holder)
{
    raiseSqlite(sqlite3_db_handle(stmt), rc, holder, statementText(stmt));
}

// Returns the error instead of throwing it, so a caller can close handles and remove files first,
// as copyInto does. The message is copied here, while the connection still holds it.
SqliteError sqliteError(int number, sqlite3* db, int rc, const QString& arg1, const QString& statement)
{
    const Words w = wordsOf(db, rc, statement);
    return SqliteError(number, errorText(number, arg1), w.code, w.message, w.statement);
}

// Gives the SQL as it was prepared, with its parameter places and not the bound values; a null
// statement gives an empty string.
QString statementText(sqlite3_stmt* stmt)
{
    const char* sql = stmt ? sqlite3_sql(stmt) : nullptr;
    return sql ? QString::fromUtf8(sql) : QString();
}

// Reads up to the first 100 bytes through the file SQLite already has open, without opening it a
// second time. Any failure gives an empty array, so callers check the size before looking at a
// byte.
QByteArray fileHeader(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return {};
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return {};
    // A file shorter than 100 bytes gives a shorter array: asking xRead for more than the file
    // holds would return a short-read error and lose the bytes that are there.
    QByteArray header(int(std::min<sqlite3_int64>(size, 100)), '\0');
    if (file->pMethods->xRead(file, header.data(), int(header.size()), 0) != SQLITE_OK)
        return {};
    return header;
}

// Prepared as persistent, which tells SQLite the statement will be kept and run many times. When
// the constructor throws, the destructor does not run, which leaks nothing because a failed
// prepare yields no statement.
Statement::Statement(sqlite3* db, const QString& sql) : db_(db)
{
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        stmt_ = nullptr;
        raiseSqlite(db, rc, {}, sql);
    }
}

// Takes ownership of a statement prepared elsewhere. With a cache, dispose gives it back there
// instead of finalizing it, so the cache has to outlive the Statement.
Statement Statement::adopt(sqlite3* db, sqlite3_stmt* stmt, StatementCache* cache)
{
    Statement s;
    s.db_ = db;
    s.stmt_ = stmt;
    s.cache_ = cache;
    return s;
}

// Prepares the first statement found at `*tail` and moves `*tail` past it, so a caller walks a
// text of several statements by calling again until `end`. From "A; B" the first call prepares
// "A;" and leaves `*tail` just before " B". A stretch of only blanks or comments prepares to a
// null statement without an error.
Statement Statement::prepareNext(sqlite3* db, const char** tail, const char* end)
{
    sqlite3_stmt* raw = nullptr;
    const char* from = *tail;
    const int rc = sqlite3_prepare_v2(db, from, int(end - from), &raw, tail);
    // `from` keeps the start, as the prepare has overwritten `*tail`. The error quotes the failed
    // statement alone when the tail moved, or else all the remaining text.
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc, {}, QString::fromUtf8(from, *tail > from ? *tail - from : end - from));
    return adopt(db, raw);
}

Statement::~Statement()
{
    dispose();
}

// Does nothing on a null statement and leaves null behind, so a second call, or the destructor of
// a moved-from object, cannot free the same statement twice.
void Statement::dispose() noexcept
{
    if (!stmt_)
        return;
    if (cache_)
        cache_->giveBack(stmt_);
    else
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_), cache_(other.cache_)
{
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this test a self-assignment would dispose of the very statement it is about to keep.
    if (this != &other) {
        dispose();
        db_ = other.db_;
        stmt_ = other.stmt_;
        cache_ = other.cache_;
        other.stmt_ = nullptr;
    }
    return *this;
}

// Hands the raw statement to the caller, who must now finalize it; the destructor then finds null
// and neither finalizes it nor returns it to the cache.
sqlite3_stmt* Statement::release()
{
    sqlite3_stmt* s = stmt_;
    stmt_ = nullptr;
    return s;
}

void Statement::bind(int index, const QVariant& value)
{
    bindStorage(stmt_, index, value);
}

// SQLite copies the text at once (SQLITE_TRANSIENT), because the UTF-8 buffer is gone when this
// returns.
void Statement::bindText(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bindInt(int index, qint64 value)
{
    sqlite3_bind_int64(stmt_, index, value);
}

// True means a row is ready to read, false that the statement has finished; anything else throws.
bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Reset before the throw, so that a statement kept for reuse does not stay in the middle of a
    // failed run holding its locks. `rc` was saved beforehand.
    sqlite3_reset(stmt_);
    raiseStatement(stmt_, rc);
}

// sqlite3_reset alone keeps the bound values, so a parameter not bound again would silently carry
// the one from the run before. Clearing also drops pointers to buffers bound without a copy by
// bindText.
void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

QString Statement::columnText(int column) const
{
    // The text is asked for before its length: sqlite3_column_text may convert the value, and the
    // byte count is right only after that. SQL NULL gives a null string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

// Follows the kind SQLite stored for this row, with no field type involved; integers stay 64-bit,
// and NULL gives an invalid variant.
QVariant Statement::columnRaw(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT: return QVariant(columnText(column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                                   sqlite3_column_bytes(stmt_, column)));
    default: return QVariant();
    }
}

namespace {

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The numeric conversion behind toStorage, which throws a type mismatch rather than guess.
double toDouble(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return storage::dateToSerial(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        // In UTC: a date alone has no offset to look up, and the look-up of
        // the local one costs more than writing the row.
        return storage::dateToSerial(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // A decimal comma is accepted: " 12,5" becomes "12.5" and reads as 12.5. Thousands
        // separators are not: "1.234,56" becomes "1.234.56" and fails.
        const double d = QString(value.toString()).replace(',', '.').trimmed().toDouble(&ok);
        if (!ok)
            raise(err::TypeMismatch);
        return d;
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        raise(err::TypeMismatch);
    return d;
}

} // namespace

// Tells whether an int can go into the field with neither conversion nor overflow: 40000 is
// accepted for dbLong but not for dbInteger. Any type other than these three answers false, even
// where toStorage could convert the value.
bool storesIntAsIs(int type, int value)
{
    switch (type) {
    case dbByte: return value >= 0 && value <= 255;
    case dbInteger: return value >= -32768 && value <= 32767;
    case dbLong: return true;
    default: return false;
    }
}

// Changes `value` in place for a currency field, so the caller must store the variable after the
// call and not a copy taken before. For other types the value is left as it was.
bool storesDouble(int type, double& value)
{
    if (type == dbCurrency)
        value = storage::roundCurrency(value);
    return type == dbDouble || type == dbCurrency;
}

// Gives a value the form in which its field is stored. The first switch returns at once when the
// kinds already agree; a `break` there means they do not, and the second switch converts by field
// type. Null stays null for every type, and a value that cannot be converted throws instead of
// being stored altered.
QVariant toStorage(int type, const QVariant& value)
{
    if (isNull(value))
        return QVariant();
    // The common cases first: a value already of the field's own kind.
    switch (value.typeId()) {
    case QMetaType::QString:
        if (type == dbText || type == dbMemo)
            return value;
        break;
    case QMetaType::Double:
        if (type == dbDouble)
            return value;
        break;
    case QMetaType::Bool:
        if (type == dbBoolean)
            return QVariant(value.toBool() ? storage::kTrue : storage::kFalse);
        break;
    case QMetaType::Int:
        if (type == dbByte || type == dbInteger || type == dbLong) {
            const int i = value.toInt();
            // An int outside the field's range is refused, never cut down: 300 for a dbByte field
            // throws the overflow error.
            if (!storesIntAsIs(type, i))
                throw runtime::RuntimeError(err::Overflow, QStringLiteral("Dépassement de capacité"));
            return QVariant(qint64(i));
        }
        break;
    default:
        break;
    }
    switch (type) {
    case dbBoolean:
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            if (s == QLatin1String("vrai") || s == QLatin1String("true"))
                return QVariant(storage::kTrue);
            if (s == QLatin1String("faux") || s == QLatin1String("false"))
                return QVariant(storage::kFalse);
        }
        // Text other than the four words above must read as a number: "0" is false, "2" is true,
        // and "oui" is a type mismatch.
        return QVariant(toDouble(value) != 0.0 ? storage::kTrue : storage::kFalse);
    case dbByte:
    case dbInteger:
    case dbLong: {
        const double d = toDouble(value);
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        const double r = std::nearbyint(d); // banker's rounding as the engine
        const double lo = type == dbByte ? 0 : type == dbInteger ? -32768 : -2147483648.0;
        const double hi = type == dbByte ? 255 : type == dbInteger ? 32767 : 2147483647.0;
        // The range is checked after rounding, so for dbByte 255.4 becomes 255 and fits, while
        // 255.5 becomes 256 and overflows.
        if (r < lo || r > hi)
            throw runtime::RuntimeError(err::Overflow, QStringLiteral("Dépassement de capacité"));
        return QVariant(qint64(r));
    }
    case dbCurrency: return QVariant(storage::roundCurrency(toDouble(value)));
    // The pass through float drops the digits a single cannot hold, so the column keeps single
    // precision although SQLite stores a double: 0.1 is stored as about 0.1000000015.
    case dbSingle: return QVariant(double(float(toDouble(value))));
    case dbDouble: return QVariant(toDouble(value));
    case dbDate:
        if (value.typeId() == QMetaType::QString) {
            QDateTime dt = QDateTime::fromString(value.toString(), Qt::ISODate);
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(value.toString(), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
            if (!dt.isValid())
                raise(err::TypeMismatch);
            return QVariant(storage::dateToSerial(dt));
        }
        return QVariant(toDouble(value));
    case dbLongBinary:
        return QVariant(value.toByteArray());
    case dbText:
    case dbMemo:
        if (value.typeId() == QMetaType::Bool)
            return QVariant(value.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux"));
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return QVariant(QString::number(value.toDouble(), 'g', 15).replace('.', ','));
        return QVariant(value.toString());
    default:
        return value;
    }
}

// Derives a field type from the column's declaration by substring, and the first match wins:
// "VARCHAR(50)" gives dbText, "BIGINT" dbLong. An expression has no declared type and gives 0, as
// does a name that matches nothing, such as "NUMERIC".
int declaredType(sqlite3_stmt* st, int column)
{
    const char* declared = sqlite3_column_decltype(st, column);
    const QString d = QString::fromLatin1(declared ? declared : "").toUpper();
    if (d.contains(QLatin1String("INT")))
        return dbLong;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("DOUB")) || d.contains(QLatin1String("FLOA")))
        return dbDouble;
    if (d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CHAR")))
        return dbText;
    if (d.contains(QLatin1String("BLOB")))
        return dbLongBinary;
    return 0;
}

// Looks at the value in the current row, so it needs a row from the last step, and its answer can
// change from row to row. NULL gives 0.
int typeOfValue(sqlite3_stmt* st, int column)
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER: return dbLong;
    case SQLITE_FLOAT: return dbDouble;
    case SQLITE_TEXT: return dbText;
    case SQLITE_BLOB: return dbLongBinary;
    default: return 0;
    }
}

// The way back from toStorage: the field type decides the kind of variant returned. With a type
// not listed, such as the 0 of declaredType, the stored value's own kind decides.
QVariant fromStorage(int type, sqlite3_stmt* stmt, int column)
{
    // One look-up of the column for its kind and value: a connection serves
    // one thread, so the value needs no guard.
    sqlite3_value* value = sqlite3_column_value(stmt, column);
    // Text fields leave before the null test below, because textFromStorage recognises NULL by the
    // missing text. The length is asked for after the text, as the conversion may change it.
    if (type == dbText || type == dbMemo) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return textFromStorage(stmt, column, p, p ? sqlite3_value_bytes(value) : 0);
    }
    const int kind = sqlite3_value_type(value);
    if (kind == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case dbBoolean: return QVariant(sqlite3_value_int64(value) != 0);
    case dbByte:
    case dbInteger:
    case dbLong: return QVariant(int(sqlite3_value_int64(value)));
    case dbSingle: return QVariant(float(sqlite3_value_double(value)));
    case dbCurrency:
    case dbDouble: return QVariant(sqlite3_value_double(value));
    case dbDate: return QVariant(storage::serialToDate(sqlite3_value_double(value)));
    case dbLongBinary:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(value)),
                                   sqlite3_value_bytes(value)));
    case dbText:
    case dbMemo: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QVariant(QString::fromUtf8(p, sqlite3_value_bytes(value)));
    }
    default:
        switch (kind) {
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_value_int64(value);
            // Values that fit come back as int, and 3000000000 stays a 64-bit integer.
            return v >= INT_MIN && v <= INT_MAX ? QVariant(int(v)) : QVariant(v);
        }
        case SQLITE_FLOAT: return QVariant(sqlite3_value_double(value));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(value)),
                                       sqlite3_value_bytes(value)));
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
            return QVariant(QString::fromUtf8(p, sqlite3_value_bytes(value)));
        }
        }
    }
}

QVariant textFromStorage(sqlite3_stmt* stmt, int column, const char* text, int bytes)
{
    // Only a null value (or a failed conversion) gives no text: the common
    // case needs no look at the value's kind.
    if (text)
        return QVariant(QString::fromUtf8(text, bytes));
    // NULL gives an invalid variant, whereas a conversion that failed gives a string variant, so
    // the two remain distinct to the caller.
    return sqlite3_column_type(stmt, column) == SQLITE_NULL ? QVariant() : QVariant(QString());
}

namespace {

bool continuation(uchar byte) { return (byte & 0xC0) == 0x80; }

// The UTF-16 length of a text of ASCII and two- and three-byte sequences
// that QString::fromUtf8 reads as they stand; -1 for any other (a faulty
// sequence, four bytes, a surrogate, a non-character, a leading byte order
// mark), left to it.
qsizetype plainUtf8Length(const uchar* text, int bytes)
{
    // Each sequence accepted here adds one UTF-16 unit, whatever its byte count, so the result is
    // never more than `bytes`.
    qsizetype units = 0;
    int i = 0;
    // Eight ASCII bytes at a time: most texts are all, or mostly, ASCII.
    for (quint64 word; i + 8 <= bytes; i += 8, units += 8) {
        // Copied rather than read through a cast pointer, since `text + i` may not be aligned for
        // a 64-bit read. The mask then tests the high bit of all eight bytes at once; on a hit `i`
        // stays at the start of that word and the loop below takes it byte by byte.
        std::memcpy(&word, text + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (i < bytes) {
        ++units;
        const uchar b = text[i];
        if (b < 0x80) {
            ++i;
        } else if (b >= 0xC2 && b < 0xE0 && i + 1 < bytes && continuation(text[i + 1])) {
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < bytes && continuation(text[i + 1]) && continuation(text[i + 2])) {
            // For "€", bytes E2 82 AC, this gives 0x20AC. A result under 0x800 means an overlong
            // form, and the byte order mark is refused only at the very start of the text.
            const uint c = ((b & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
            if (c < 0x800 || (c >= 0xD800 && c < 0xE000) || (c >= 0xFDD0 && c < 0xFDF0) || c >= 0xFFFE
                || (i == 0 && c == 0xFEFF))
                return -1;
            i += 3;
        } else {
            return -1;
        }
    }
    return units;
}

} // namespace

// Gives the same result as textFromStorage, but writes into the string the variant already holds
// when it can, which spares an allocation for each row read.
void textFromStorageInto(QVariant& into, sqlite3_stmt* stmt, int column, const char* text, int bytes)
{
    if (text && bytes > 0 && holdsString(into)) {
        auto* held = static_cast<QString*>(into.data());
        const auto* in = reinterpret_cast<const uchar*>(text);
        qsizetype units = -1;
        // The string must be its own sole owner, or the write would force a copy, and have room
        // for `bytes` units. As the decoded length never exceeds that, the resize below does not
        // reallocate.
        if (held->isDetached() && held->capacity() >= bytes)
            units = plainUtf8Length(in, bytes);
        if (units >= 0) {
            held->resize(units);
            auto* out = reinterpret_cast<char16_t*>(held->data());
            // Equal counts mean all ASCII, since a longer sequence would have given fewer units
            // than bytes.
            if (units == bytes) {
                for (int i = 0; i < bytes; ++i)
                    out[i] = in[i];
                return;
            }
            // No checks are needed in this second pass: plainUtf8Length has already confirmed
            // every sequence and that its following bytes lie within the text.
            for (int i = 0; i < bytes; ++out) {
                const uchar b = in[i];
                if (b < 0x80) {
                    *out = b;
                    ++i;
                } else if (b < 0xE0) {
                    *out = char16_t(((b & 0x1Fu) << 6) | (in[i + 1] & 0x3Fu));
                    i += 2;
                } else {
                    *out = char16_t(((b & 0x0Fu) << 12) | ((in[i + 1] & 0x3Fu) << 6) | (in[i + 2] & 0x3Fu));
                    i += 3;
                }
            }
            return;
        }
    }
    // Reached for a null or empty text, a variant without a string, a string shared or too small,
    // and text the fast decoder declined.
    into = textFromStorage(stmt, column, text, bytes);
}

// Compares a string with stored UTF-8 without building a second string, and rules out most unequal
// sizes before looking at a character.
bool storedTextMatches(const QString& text, const uchar* bytes, int size)
{
    const qsizetype length = text.size();
    if (size == length) {
        // Equal only when all ASCII: any other character takes more bytes
        // than UTF-16 units.
        const ushort* units = text.utf16();
        // The byte test is needed as well as the comparison: a lone byte E9 equals the unit of "é"
        // in number, yet is not its UTF-8 form.
        for (qsizetype i = 0; i < size; ++i)
            if (bytes[i] >= 0x80 || units[i] != bytes[i])
                return false;
        return true;
    }
    // Each UTF-16 unit stands for one to three bytes.
    if (size < length || size > 3 * length)
        return false;
    // Only sizes that could match arrive here: "été" has 3 units and 5 bytes, within the limits of
    // 3 and 9.
    return QAnyStringView::equal(QStringView(text), QUtf8StringView(reinterpret_cast<const char*>(bytes), size));
}

// Parameter indexes start at 1. Blobs and text are copied by SQLite, so nothing has to outlive the
// call, unlike the overload that takes a buffer.
void bindStorage(sqlite3_stmt* stmt, int index, const QVariant& stored)
{
    if (isNull(stored)) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    // The kinds toStorage gives, read in place without a conversion.
    switch (stored.typeId()) {
    case QMetaType::LongLong:
        // The cast is valid because typeId has just confirmed the exact type held by the variant.
        sqlite3_bind_int64(stmt, index, *static_cast<const qlonglong*>(stored.constData()));
        break;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, *static_cast<const double*>(stored.constData()));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
        sqlite3_bind_int64(stmt, index, stored.toLongLong());
        break;
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, index, stored.toBool() ? storage::kTrue : storage::kFalse);
        break;
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, stored.toDouble());
        break;
    case QMetaType::QDateTime:
        sqlite3_bind_double(stmt, index, storage::dateToSerial(stored.toDateTime()));
        break;
    case QMetaType::QDate:
        sqlite3_bind_double(stmt, index, storage::dateToSerial(QDateTime(stored.toDate(), QTime(0, 0))));
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = stored.toByteArray();
        sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        break;
    }
    // Strings come here, as does any kind not listed, which is stored as whatever text toString
    // gives.
    default: {
        const QByteArray utf8 = stored.toString().toUtf8();
        sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
        break;
    }
    }
}

// Differs from the overload above for non-null strings only: their UTF-8 goes into the caller's
// buffer, under the conditions bindText sets.
void bindStorage(sqlite3_stmt* stmt, int index, const QVariant& stored, QByteArray* text)
{
    if (stored.typeId() != QMetaType::QString || stored.isNull()) {
        bindStorage(stmt, index, stored);
        return;
    }
    bindText(stmt, index, *static_cast<const QString*>(stored.constData()), text);
}

// SQLite keeps a pointer into `*text` and makes no copy. The buffer must stay alive and unchanged
// until the statement has run and been reset or bound again, and each text parameter needs a
// buffer of its own.
void bindText(sqlite3_stmt* stmt, int index, const QString& s, QByteArray* text)
{
    const qsizetype n = s.size();
    // Not utf16(): it copies a text built from static data to end it with a zero.
    const QChar* from = s.constData();
    qsizetype ascii = 0;
    // Stops at the first character beyond ASCII; reaching `n` proves that each character is
    // exactly one byte.
    while (ascii < n && from[ascii].unicode() < 0x80)
        ++ascii;
    if (ascii == n) {
        // Written in place: the buffer keeps its storage from one row to the next.
        text->resize(n);
        char* to = text->data();
        for (qsizetype i = 0; i < n; ++i)
            to[i] = char(from[i].unicode());
    } else {
        *text = s.toUtf8();
    }
    sqlite3_bind_text64(stmt, index, text->constData(), sqlite3_uint64(text->size()), SQLITE_STATIC, SQLITE_UTF8);
}

// Without names, values go to places 1, 2, 3 in order, and those beyond the statement's count are
// dropped. With names, value i goes to the place written "?i+1"; the names' own text is not used,
// only how many there are.
void bindDeclared(sqlite3_stmt* stmt, const QStringList& names, const QVariantList& values)
{
    if (names.isEmpty()) {
        for (int i = 0; i < values.size() && i < sqlite3_bind_parameter_count(stmt); ++i)
            bindStorage(stmt, i + 1, values[i]);
        return;
    }
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 0; i < names.size() && i < values.size(); ++i) {
        // A statement of several may use only some of the declared places;
        // "?N" is place N when used, and most are.
        const char* name = i < count ? sqlite3_bind_parameter_name(stmt, i + 1) : nullptr;
        int at = 0;
        // The direct look-up holds when place i+1 really is written "?i+1"; otherwise it is
        // searched for by name.
        if (name && name[0] == '?' && std::atoi(name + 1) == i + 1) {
            at = i + 1;
        } else {
            const QByteArray place = '?' + QByteArray::number(i + 1);
            at = sqlite3_bind_parameter_index(stmt, place.constData());
        }
        // Index 0 means this statement does not use the place. With two declared values and only
        // "?2" in the SQL, the first is skipped and the second bound.
        if (at > 0)
            bindStorage(stmt, at, values[i]);
    }
}

// Inner quotes are doubled before the outer ones are added, so a name holding a quote stays one
// identifier: a"b becomes "a""b".
QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace('"', QStringLiteral("\"\""));
    return '"' + q + '"';
}

} // namespace dao::detail
