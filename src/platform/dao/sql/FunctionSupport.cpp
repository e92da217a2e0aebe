/*
 * Converts between SQLite's C values and the language's own, both for arguments coming in and for
 * results going out. A run-time error has to cross SQLite as plain text: resultError packs its
 * number and message behind a mark, and functionError unpacks them from the message SQLite
 * reports. The two must agree on that format. Conversions that throw RuntimeError are caught here,
 * so that no C++ exception passes through SQLite's C frames.
 */
#include "platform/dao/sql/FunctionSupport.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>

namespace dao::sql {

namespace {
const QString kFunctionErrorMark = QStringLiteral("jet-error:");
} // namespace

bool functionError(const QString& sqliteMessage, int* number, QString* text)
{
    // A message without the mark is SQLite's own error; number and text are then left untouched.
    if (!sqliteMessage.startsWith(kFunctionErrorMark))
        return false;
    // The search starts after the mark, whose own colon would otherwise be found.
    // "jet-error:11:Division par zéro" gives 11 and "Division par zéro"; later colons stay in the
    // text.
    const qsizetype colon = sqliteMessage.indexOf(QLatin1Char(':'), kFunctionErrorMark.size());
    bool ok = false;
    const int n = sqliteMessage.mid(kFunctionErrorMark.size(), colon - kFunctionErrorMark.size()).toInt(&ok);
    if (colon < 0 || !ok)
        return false;
    *number = n;
    *text = sqliteMessage.mid(colon + 1);
    return true;
}

} // namespace dao::sql

namespace dao::sql::detail {

QVariant argument(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

QString textOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    default:
        return runtime::CStr(argument(v));
    }
}

bool numberOf(sqlite3_context* ctx, sqlite3_value* v, double* out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        *out = sqlite3_value_double(v);
        return true;
    // Text, bytes and Null go through CDbl. Callers that want Null in, Null out must test isNull
    // first.
    default:
        try {
            *out = runtime::CDbl(argument(v));
            return true;
        } catch (const runtime::RuntimeError& e) {
            resultError(ctx, e);
            return false;
        }
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 dies on return.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    // Below 9.0e15, just under 2^53, a whole double converts to an integer exactly: 3.0 comes back
    // as 3, while 2.5 stays a double.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

void resultError(sqlite3_context* ctx, int number, const QString& message)
{
    const QByteArray utf8 = (kFunctionErrorMark + QString::number(number) + QLatin1Char(':') + message).toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

void resultError(sqlite3_context* ctx, const runtime::RuntimeError& error)
{
    resultError(ctx, error.number(), error.description());
}

QString invalidCallText()
{
    return QStringLiteral("Argument ou appel de procédure incorrect");
}

QString overflowText()
{
    return QStringLiteral("Dépassement de capacité");
}

void addFunction(sqlite3* db, const char* name, int argCount, ScalarFunction f, bool deterministic)
{
    // SQLite may reuse the result of a deterministic function called with the same arguments, so
    // one that reads the clock must be registered with false.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, argCount, flags, nullptr, f, nullptr, nullptr, nullptr);
}

} // namespace dao::sql::detail
