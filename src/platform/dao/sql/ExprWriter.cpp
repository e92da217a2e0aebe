/*
 * Turns a parsed Expr tree into SQLite text by recursion. write gives a node's plain SQLite form;
 * writeValue negates it for conditions, so that SQLite's 1/0 becomes -1/0, and writeCondition
 * leaves it as it is where only truth is tested. A parent picks among these and numericOperand by
 * how it uses each operand, and withTextCollation adds the layer's collation to texts that no
 * column covers. Subqueries arrive as finished SQL, and the argument counts of each node are taken
 * as given.
 */
#include "platform/dao/sql/ExprWriter.h"

#include "platform/dao/sql/Dialect.h"
#include "platform/dao/sql/FunctionTable.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

namespace dao::sql {

namespace {

// An apostrophe inside is doubled, or it would end the literal: O'Brien becomes 'O''Brien'.
QString quoteText(const QString& s)
{
    QString out = s;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

bool isComparison(const QString& op)
{
    return op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<")
        || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=");
}

bool hasWildcard(const QString& pattern)
{
    for (QChar c : pattern) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            return true;
    }
    return false;
}

// Writes the arguments from index `from` on; IN lists pass 1 to leave out the tested value,
// function calls pass 0.
QString join(const std::vector<Expr>& args, size_t from, QString (*write)(const Expr&))
{
    QStringList parts;
    for (size_t i = from; i < args.size(); ++i)
        parts << write(args[i]);
    return parts.join(QLatin1String(", "));
}

// The engine reads a text as a number in arithmetic by the regional
// settings ('6,55957' under the French ones); SQLite would stop at the comma.
QString numericOperand(const Expr& e)
{
    if (e.kind == Expr::Kind::String) {
        try {
            // QString::number writes a dot whatever the regional settings, and 17 digits keep the
            // double exact.
            return QString::number(runtime::CDbl(e.text), 'g', 17);
        } catch (const runtime::RuntimeError&) {
            // No number by the regional settings: the text goes to SQLite as written.
            return writeValue(e);
        }
    }
    // The branches are operands too, so a numeric text inside IIf is converted like one standing
    // directly in the arithmetic.
    if (e.kind == Expr::Kind::Function && e.text == QLatin1String("iif")) {
        return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)")
            .arg(writeCondition(e.args[0]), numericOperand(e.args[1]), numericOperand(e.args[2]));
    }
    return writeValue(e);
}

// Judges literals only: a column or a function that yields text counts as numeric here, since its
// value is not known yet.
bool isNonNumericText(const Expr& e)
{
    if (e.kind != Expr::Kind::String)
        return false;
    try {
        runtime::CDbl(e.text);
        return false;
    } catch (const runtime::RuntimeError&) {
        // CDbl's refusal is the answer sought.
        return true;
    }
}

QString arithmetic(const Expr& e)
{
    const QString& op = e.text;
    const Expr& l = e.args[0];
    const Expr& r = e.args[1];
    if (op == QLatin1String("&"))
        return QStringLiteral("jet_concat(%1, %2)").arg(writeValue(l), writeValue(r));
    // "+" with a text that reads as no number joins texts, Null giving Null.
    if (op == QLatin1String("+") && (isNonNumericText(l) || isNonNumericText(r)
                                     || (l.kind == Expr::Kind::String && r.kind == Expr::Kind::String)))
        return QStringLiteral("(%1 || %2)").arg(writeValue(l), writeValue(r));
    // "+" gets here with at most one text literal, and that one reads as a number: '1' + 2 becomes
    // (1 + 2), while '1' + '2' was joined to '12' above.
    const QString a = numericOperand(l);
    const QString b = numericOperand(r);
    if (op == QLatin1String("/"))  // always a Double, never SQLite's integer division
        return QStringLiteral("(CAST(%1 AS REAL) / %2)").arg(a, b);
    if (op == QLatin1String("\\"))
        return QStringLiteral("jet_intdiv(%1, %2)").arg(a, b);
    if (op == QLatin1String("MOD"))
        return QStringLiteral("jet_mod(%1, %2)").arg(a, b);
    if (op == QLatin1String("^"))
        return QStringLiteral("jet_pow(%1, %2)").arg(a, b);
    // The brackets keep the shape of the parsed tree, so SQLite's own operator precedence does not
    // matter.
    return QStringLiteral("(%1 %2 %3)").arg(a, op, b);
}

QString like(const Expr& e)
{
    const Expr& value = e.args[0];
    const Expr& pattern = e.args[1];
    const QString no = e.negated ? QStringLiteral("NOT ") : QString();
    // Without wildcards LIKE is a case-insensitive equality: written so, an
    // index on the column serves it.
    if (pattern.kind == Expr::Kind::String && !hasWildcard(pattern.text)) {
        // NOT binds looser than "=" in SQLite, so it negates the whole comparison. A column gets
        // no COLLATE here and is compared by its own collation.
        return QStringLiteral("(%1%2 = %3)")
            .arg(no, withTextCollation(value, writeValue(value)), writeValue(pattern));
    }
    return QStringLiteral("(%1jet_like(%2, %3))").arg(no, writeValue(value), writeValue(pattern));
}

QString function(const Expr& e)
{
    if (e.text == QLatin1String("iif")) {
        return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)")
            .arg(writeCondition(e.args[0]), writeValue(e.args[1]), writeValue(e.args[2]));
    }
    if (e.text == QLatin1String("isnull"))
        return QStringLiteral("(%1 IS NULL)").arg(writeValue(e.args[0]));
    // Names that get this far must be in the function table, since spec is used at once; iif and
    // isnull are written out above instead.
    const FunctionSpec* spec = findFunction(e.text);
    return QStringLiteral("%1(%2)").arg(QLatin1String(spec->sqliteName), join(e.args, 0, writeValue));
}

// The SQLite text before any -1/0 adjustment.
QString write(const Expr& e)
{
    using K = Expr::Kind;
    switch (e.kind) {
    case K::Column:
        return e.qualifier.isEmpty() ? quoteName(e.text) : quoteName(e.qualifier) + QLatin1Char('.') + quoteName(e.text);
    case K::AllColumns:
        return e.qualifier.isEmpty() ? QStringLiteral("*") : quoteName(e.qualifier) + QLatin1String(".*");
    case K::Number:
    case K::Date:
        return e.text;
    case K::String:
        return quoteText(e.text);
    case K::Null:
        return QStringLiteral("NULL");
    case K::Boolean:
        return e.text == QLatin1String("1") ? QString::number(storage::kTrue) : QString::number(storage::kFalse);
    case K::Parameter:
        // SQLite's numbered form: a parameter used several times in the statement keeps one number
        // and needs one binding.
        return QLatin1Char('?') + e.text;
    case K::Unary:
        if (e.text == QLatin1String("NOT"))
            return QStringLiteral("(NOT %1)").arg(writeCondition(e.args[0]));
        // The space matters: an operand such as the text '-5' is written -5, and two minus signs
        // in a row would start an SQL comment.
        if (e.text == QLatin1String("-"))
            return QStringLiteral("(- %1)").arg(numericOperand(e.args[0]));
        // Unary plus leaves no sign behind, but its operand is still read as a number.
        return numericOperand(e.args[0]);
    case K::Binary:
        // Both sides are only tested for truth, so they stay without the -1/0 adjustment.
        if (e.text == QLatin1String("AND") || e.text == QLatin1String("OR"))
            return QStringLiteral("(%1 %2 %3)").arg(writeCondition(e.args[0]), e.text, writeCondition(e.args[1]));
        if (isComparison(e.text)) {
            const Expr& l = e.args[0];
            // An explicit COLLATE on the left would override the collation of a column on the
            // right, so with a column there the left side is written bare.
            const QString left = e.args[1].isColumn() ? writeValue(l) : withTextCollation(l, writeValue(l));
            return QStringLiteral("(%1 %2 %3)").arg(left, e.text, writeValue(e.args[1]));
        }
        return arithmetic(e);
    case K::Like:
        return like(e);
    case K::Between:
        // SQLite takes the collation for BETWEEN and IN from the left operand, so marking the
        // tested value is enough.
        return QStringLiteral("(%1 %2BETWEEN %3 AND %4)")
            .arg(withTextCollation(e.args[0], writeValue(e.args[0])), e.negated ? QStringLiteral("NOT ") : QString(),
                 writeValue(e.args[1]), writeValue(e.args[2]));
    case K::InList:
        return QStringLiteral("(%1 %2IN (%3))")
            .arg(withTextCollation(e.args[0], writeValue(e.args[0])), e.negated ? QStringLiteral("NOT ") : QString(),
                 join(e.args, 1, writeValue));
    case K::InSelect:
        return QStringLiteral("(%1 %2IN (%3))")
            .arg(writeValue(e.args[0]), e.negated ? QStringLiteral("NOT ") : QString(), e.sql);
    case K::IsNull:
        return QStringLiteral("(%1 IS %2NULL)").arg(writeValue(e.args[0]), e.negated ? QStringLiteral("NOT ") : QString());
    case K::Function:
        return function(e);
    case K::CountAll:
        return QStringLiteral("COUNT(*)");
    case K::Subquery:
        return QLatin1Char('(') + e.sql + QLatin1Char(')');
    case K::Exists:
        return QStringLiteral("(%1EXISTS (%2))").arg(e.negated ? QStringLiteral("NOT ") : QString(), e.sql);
    }
    return QString();
}

} // namespace

// Has to agree with write: a kind that yields 1/0 but is not listed would come out as 1 for true,
// and one listed wrongly would have its value negated. Boolean is not listed because write already
// gives it the stored values, nor is iif, whose branches have been through writeValue.
bool Expr::isCondition() const
{
    switch (kind) {
    case Kind::Like:
    case Kind::Between:
    case Kind::InList:
    case Kind::InSelect:
    case Kind::IsNull:
    case Kind::Exists:
        return true;
    case Kind::Unary:
        return text == QLatin1String("NOT");
    case Kind::Binary:
        return text == QLatin1String("AND") || text == QLatin1String("OR") || isComparison(text);
    case Kind::Function:
        return text == QLatin1String("isnull");
    default:
        return false;
    }
}

// For use wherever the result is stored, shown, compared or calculated with. A = 1 becomes (- ("A"
// = 1)), which gives -1 when true, 0 when false and stays Null for Null.
QString writeValue(const Expr& e)
{
    const QString s = write(e);
    return e.isCondition() ? QStringLiteral("(- %1)").arg(s) : s;
}

// For places that test only zero against non-zero. A minus around a comparison would change
// nothing there, and would keep SQLite from using an index for it.
QString writeCondition(const Expr& e)
{
    return write(e);
}

// Doubles inner quotes, so a name with spaces, reserved words or quotes stays one identifier: a"b
// becomes "a""b".
QString quoteName(const QString& name)
{
    QString out = name;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

namespace {

// Whether SQLite may see a text there that no column collation covers.
bool mayBeText(const Expr& e)
{
    using K = Expr::Kind;
    switch (e.kind) {
    case K::String:
    case K::Parameter:
    case K::Subquery:
        return true;
    case K::Binary:
        return e.text == QLatin1String("&");
    case K::Function: {
        // In lower case, as Expr holds function names. The result of a text function left out of
        // this list is compared by SQLite's default binary collation.
        static const char* const textual[] = {"iif", "min", "max", "format", "mid", "left", "right",
                                              "ucase", "lcase", "trim", "ltrim", "rtrim"};
        for (const char* name : textual) {
            if (e.text == QLatin1String(name))
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace

// `written` must be the SQL of `e`, already bracketed where needed, because COLLATE binds tighter
// than the operators around it. Columns come back unchanged and keep their own collation.
QString withTextCollation(const Expr& e, const QString& written)
{
    if (!mayBeText(e))
        return written;
    return written + QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
}

} // namespace dao::sql
