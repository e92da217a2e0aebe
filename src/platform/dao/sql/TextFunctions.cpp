/*
 * Supplies text functions to SQLite under jet_ names. registerTextFunctions() ties each name and
 * argument count to a callback, which deals with Null, converts its arguments and lets the runtime
 * functions or QString do the work. Results and errors go back through the SQLite context. The
 * compiled pattern of like() is the one thing kept between calls, and SQLite owns it.
 */
#include "platform/dao/sql/Dialect.h"
#include "platform/dao/sql/FunctionSupport.h"
#include "platform/dao/sql/LikePattern.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"

namespace dao::sql::detail {

namespace {

// SQLite stores the pattern as a bare pointer, so the cast is needed for the right destructor to
// run.
void deletePattern(void* p)
{
    delete static_cast<LikePattern*>(p);
}

// jet_like(value, pattern): 1/0, Null when either is Null. The compiled
// pattern is kept with the statement while the pattern argument stays the same.
void like(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Slot 1 belongs to the pattern argument. It is empty on the first call, and also on later
    // rows when the pattern is not constant, which is then compiled again.
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1));
    if (!pattern) {
        pattern = new LikePattern(textOf(argv[1]));
        sqlite3_set_auxdata(ctx, 1, pattern, deletePattern);
        // From the call above on, SQLite owns the object and may already have deleted it, so the
        // pointer is fetched again instead of reusing the old one.
        pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1));
        if (!pattern) {  // SQLite may drop it at once: match with a local copy
            sqlite3_result_int(ctx, LikePattern(textOf(argv[1])).matches(textOf(argv[0])) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, pattern->matches(textOf(argv[0])) ? 1 : 0);
}

// "&": Null counts as an empty text unless both sides are Null.
void concat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) && isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textOf(argv[0]) + textOf(argv[1]));
}

// A picture made only of date and time parts: a number formatted with it
// is a day number (dates are stored as such).
bool isDatePicture(const QString& picture)
{
    bool hasPart = false;
    for (QChar c : picture) {
        const QChar l = c.toLower();
        // A digit place settles it at once: "0.00" is a number picture, while "dd/mm/yyyy" is a
        // date. An empty picture has no part and gives false.
        if (l == QLatin1Char('0') || l == QLatin1Char('#'))
            return false;
        hasPart = hasPart || QStringLiteral("dmyhns").contains(l);
    }
    return hasPart;
}

void format(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const QString picture = argc > 1 ? textOf(argv[1]) : QString();
    QVariant value = argument(argv[0]);
    // The stored type decides, so text that merely looks like a number is not turned into a date.
    const int type = sqlite3_value_type(argv[0]);
    if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT) && isDatePicture(picture))
        value = dateFromStored(value);
    // An exception must not pass through SQLite's C code, so it becomes an SQL error here.
    try {
        resultText(ctx, runtime::Format(value, picture));
    } catch (const runtime::RuntimeError& e) {
        resultError(ctx, e);
    }
}

void val(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultNumber(ctx, runtime::Val(textOf(argv[0])));
}

// The argument as a length or position; false with the error set.
bool countOf(sqlite3_context* ctx, sqlite3_value* v, qsizetype* out)
{
    double d = 0;
    if (!numberOf(ctx, v, &d))
        return false;
    // Tested before the fraction is cut off: -0.5 is refused instead of becoming 0, while 2.9
    // counts as 2.
    if (d < 0) {
        resultError(ctx, kInvalidCall, invalidCallText());
        return false;
    }
    *out = qsizetype(d);
    return true;
}

void mid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    qsizetype start = 0, length = 0;
    // Null text answers Null before the numbers are looked at, even when the start would be
    // refused.
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!countOf(ctx, argv[1], &start) || (argc > 2 && !countOf(ctx, argv[2], &length)))
        return;
    // countOf() lets 0 through because it is a valid length; a start must be at least 1.
    if (start < 1) {
        resultError(ctx, kInvalidCall, invalidCallText());
        return;
    }
    const QString s = textOf(argv[0]);
    resultText(ctx, argc > 2 ? runtime::Mid(s, start, length) : runtime::Mid(s, start));
}

// The cutting function is a template argument, so each use becomes a plain callback of its own
// that needs no extra data.
template <QString (*Cut)(const QString&, qsizetype)>
void cut(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    qsizetype n = 0;
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // When countOf() returns false the error is already set, and no result may be written over it.
    if (countOf(ctx, argv[1], &n))
        resultText(ctx, Cut(textOf(argv[0]), n));
}

template <QString (*Change)(const QString&)>
void textChange(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, Change(textOf(argv[0])));
}

void len(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The size counts UTF-16 units, so a character outside the basic plane counts as two.
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, textOf(argv[0]).size());
}

// InStr([start,] text, sought): compared as the queries compare text,
// whatever the case.
void instr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    qsizetype start = 1;
    // With three arguments the start comes first and moves the text to index 1 and the sought text
    // to index 2.
    const int first = argc == 3 ? 1 : 0;
    if (argc == 3 && !countOf(ctx, argv[0], &start))
        return;
    if (isNull(argv[first]) || isNull(argv[first + 1])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (start < 1) {
        resultError(ctx, kInvalidCall, invalidCallText());
        return;
    }
    sqlite3_result_int64(ctx, runtime::InStr(textOf(argv[first]), textOf(argv[first + 1]), start, Qt::CaseInsensitive));
}

// Wrappers with the exact signatures that cut and textChange expect; toUpper() and toLower() are
// members and could not be passed as they are.
QString left(const QString& s, qsizetype n) { return runtime::Left(s, n); }
QString right(const QString& s, qsizetype n) { return runtime::Right(s, n); }
QString upper(const QString& s) { return s.toUpper(); }
QString lower(const QString& s) { return s.toLower(); }

} // namespace

void registerTextFunctions(sqlite3* db)
{
    addFunction(db, "jet_like", 2, like);
    addFunction(db, "jet_concat", 2, concat);
    // SQLite chooses by name and argument count, so a callback registered twice can tell its forms
    // apart by argc.
    addFunction(db, "jet_format", 1, format);
    addFunction(db, "jet_format", 2, format);
    addFunction(db, "jet_val", 1, val);
    addFunction(db, "jet_mid", 2, mid);
    addFunction(db, "jet_mid", 3, mid);
    addFunction(db, "jet_left", 2, cut<left>);
    addFunction(db, "jet_right", 2, cut<right>);
    addFunction(db, "jet_ucase", 1, textChange<upper>);
    addFunction(db, "jet_lcase", 1, textChange<lower>);
    addFunction(db, "jet_trim", 1, textChange<runtime::Trim>);
    addFunction(db, "jet_ltrim", 1, textChange<runtime::LTrim>);
    addFunction(db, "jet_rtrim", 1, textChange<runtime::RTrim>);
    addFunction(db, "jet_len", 1, len);
    addFunction(db, "jet_instr", 2, instr);
    addFunction(db, "jet_instr", 3, instr);
}

} // namespace dao::sql::detail
