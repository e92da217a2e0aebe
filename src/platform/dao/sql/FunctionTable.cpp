/*
 * Decides which function names an expression may call, with how many arguments, and what each
 * becomes in SQLite. The parser looks a name up here, checks the argument count against the entry
 * and keeps the entry's own spelling in the tree. An entry without a SQLite name, such as iif,
 * needs special handling when it is written.
 */
#include "platform/dao/sql/FunctionTable.h"

#include <iterator>

namespace dao::sql {

namespace {

// The registered jet_* functions keep the language's semantics where
// SQLite's own differ (Null, 1-based positions, Unicode case, rounding).
constexpr FunctionSpec kFunctions[] = {
    {"iif", 3, 3, nullptr, false},
    {"isnull", 1, 1, nullptr, false},
    {"count", 1, 1, "COUNT", true},
    {"sum", 1, 1, "SUM", true},
    {"avg", 1, 1, "AVG", true},
    {"min", 1, 1, "MIN", true},
    {"max", 1, 1, "MAX", true},
    {"format", 1, 2, "jet_format", false},
    {"val", 1, 1, "jet_val", false},
    {"mid", 2, 3, "jet_mid", false},
    {"left", 2, 2, "jet_left", false},
    {"right", 2, 2, "jet_right", false},
    {"ucase", 1, 1, "jet_ucase", false},
    {"lcase", 1, 1, "jet_lcase", false},
    {"len", 1, 1, "jet_len", false},
    {"trim", 1, 1, "jet_trim", false},
    {"ltrim", 1, 1, "jet_ltrim", false},
    {"rtrim", 1, 1, "jet_rtrim", false},
    {"instr", 2, 3, "jet_instr", false},
    {"int", 1, 1, "jet_int", false},
    {"fix", 1, 1, "jet_fix", false},
    {"abs", 1, 1, "jet_abs", false},
    {"sgn", 1, 1, "jet_sgn", false},
    {"sqr", 1, 1, "jet_sqr", false},
    {"sin", 1, 1, "jet_sin", false},
    {"cos", 1, 1, "jet_cos", false},
    {"tan", 1, 1, "jet_tan", false},
    {"atn", 1, 1, "jet_atn", false},
    {"exp", 1, 1, "jet_exp", false},
    {"log", 1, 1, "jet_log", false},
    {"year", 1, 1, "jet_year", false},
    {"month", 1, 1, "jet_month", false},
    {"day", 1, 1, "jet_day", false},
    {"hour", 1, 1, "jet_hour", false},
    {"minute", 1, 1, "jet_minute", false},
    {"second", 1, 1, "jet_second", false},
    {"weekday", 1, 1, "jet_weekday", false},
    {"date", 0, 0, "jet_date", false},
    {"now", 0, 0, "jet_now", false},
};

} // namespace

// Scans the table in order and returns a pointer into it, which stays valid for the whole run and
// must not be freed.
const FunctionSpec* findFunction(const QString& name)
{
    // Entries are compared exactly after this folding, so a new one must be in lower case: "LEFT$"
    // becomes "left$", then "left".
    QString key = name.toLower();
    if (key.endsWith(QLatin1Char('$')))
        key.chop(1);
    for (const FunctionSpec& f : kFunctions) {
        if (key == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

} // namespace dao::sql
