#pragma once

#include "platform/runtime/RuntimeError.h"

#include <QString>
#include <QVariant>
#include <sqlite3.h>

// Argument reading and result writing shared by the jet_* functions.
namespace dao::sql::detail {

// The argument as the language sees it: Null, integer, double, text or bytes.
QVariant argument(sqlite3_value* v);

bool isNull(sqlite3_value* v);

// Text of an argument (numbers in the regional form, as CStr writes them).
QString textOf(sqlite3_value* v);

// Number of an argument; a text is read by the regional settings. False
// (and the type-mismatch error set on ctx) when it is no number.
bool numberOf(sqlite3_context* ctx, sqlite3_value* v, double* out);

void resultText(sqlite3_context* ctx, const QString& s);
// Whole results come back as integers, others as doubles.
void resultNumber(sqlite3_context* ctx, double d);
// A run-time error of the language (5, 6, 11, 13, ...), carried in SQLite's
// error text so that the layer can raise it with its number.
void resultError(sqlite3_context* ctx, int number, const QString& message);
void resultError(sqlite3_context* ctx, const runtime::RuntimeError& error);

inline constexpr int kInvalidCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
QString invalidCallText();
QString overflowText();

// Registration of a plain scalar function on a connection.
using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
void addFunction(sqlite3* db, const char* name, int argCount, ScalarFunction f, bool deterministic = true);

void registerTextFunctions(sqlite3* db);
void registerNumberFunctions(sqlite3* db);
void registerDateFunctions(sqlite3* db);

} // namespace dao::sql::detail
