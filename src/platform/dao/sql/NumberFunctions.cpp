#include "platform/dao/sql/FunctionSupport.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>

namespace dao::sql::detail {

namespace {

// Null in, Null out; otherwise the function of the number, or an error
// when f reports the argument out of its domain by returning NaN, or a
// result too large by returning an infinity.
template <double (*F)(double)>
void unary(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    double x = 0;
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!numberOf(ctx, argv[0], &x))
        return;
    const double y = F(x);
    if (std::isnan(y))
        resultError(ctx, kInvalidCall, invalidCallText());
    else if (std::isinf(y))
        resultError(ctx, kOverflow, overflowText());
    else
        resultNumber(ctx, y);
}

double intOf(double x) { return runtime::Int(x); }
double fixOf(double x) { return runtime::Fix(x); }
double sgnOf(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
double sqrOf(double x) { return x < 0 ? std::nan("") : std::sqrt(x); }
double logOf(double x) { return x <= 0 ? std::nan("") : std::log(x); }
double sinOf(double x) { return std::sin(x); }
double cosOf(double x) { return std::cos(x); }
double tanOf(double x) { return std::tan(x); }
double atnOf(double x) { return std::atan(x); }
double expOf(double x) { return std::exp(x); }
double absOf(double x) { return std::fabs(x); }

// Both operands read as numbers; false when a Null or an error ended it.
bool twoNumbers(sqlite3_context* ctx, sqlite3_value** argv, double* a, double* b)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return false;
    }
    return numberOf(ctx, argv[0], a) && numberOf(ctx, argv[1], b);
}

void intDiv(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    double a = 0, b = 0;
    if (!twoNumbers(ctx, argv, &a, &b))
        return;
    try {
        sqlite3_result_int64(ctx, runtime::IntDiv(a, b));
    } catch (const runtime::RuntimeError& e) {
        resultError(ctx, e);
    }
}

// Mod rounds both operands to whole numbers (to even on a half) first; the
// remainder takes the dividend's sign.
void mod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    double a = 0, b = 0;
    if (!twoNumbers(ctx, argv, &a, &b))
        return;
    const qint64 x = qint64(std::nearbyint(a));
    const qint64 y = qint64(std::nearbyint(b));
    if (y == 0) {
        resultError(ctx, kDivisionByZero, QStringLiteral("Division par zéro"));
        return;
    }
    sqlite3_result_int64(ctx, x % y);
}

void pow(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    double a = 0, b = 0;
    if (!twoNumbers(ctx, argv, &a, &b))
        return;
    const double r = std::pow(a, b);
    if (std::isnan(r))
        resultError(ctx, kInvalidCall, invalidCallText());
    else if (std::isinf(r))
        resultError(ctx, kOverflow, overflowText());
    else
        resultNumber(ctx, r);
}

} // namespace

void registerNumberFunctions(sqlite3* db)
{
    addFunction(db, "jet_int", 1, unary<intOf>);
    addFunction(db, "jet_fix", 1, unary<fixOf>);
    addFunction(db, "jet_abs", 1, unary<absOf>);
    addFunction(db, "jet_sgn", 1, unary<sgnOf>);
    addFunction(db, "jet_sqr", 1, unary<sqrOf>);
    addFunction(db, "jet_log", 1, unary<logOf>);
    addFunction(db, "jet_sin", 1, unary<sinOf>);
    addFunction(db, "jet_cos", 1, unary<cosOf>);
    addFunction(db, "jet_tan", 1, unary<tanOf>);
    addFunction(db, "jet_atn", 1, unary<atnOf>);
    addFunction(db, "jet_exp", 1, unary<expOf>);
    addFunction(db, "jet_intdiv", 2, intDiv);
    addFunction(db, "jet_mod", 2, mod);
    addFunction(db, "jet_pow", 2, pow);
}

} // namespace dao::sql::detail
