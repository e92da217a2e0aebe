/*
 * Turns the tokens of an expression into an Expr tree by recursive descent. Each precedence level
 * has a method that reads its operands through the next tighter one, from disjunction() down to
 * primary(), which comes back to expression() for parentheses and arguments. Subqueries enter the
 * tree as SQL text already written by selectStatement(). The methods share the token position, the
 * nesting count, the count of aggregate calls and the declared parameters, which must be known
 * before an expression that uses them is read.
 */
#include "platform/dao/sql/DateLiteral.h"
#include "platform/dao/sql/Dialect.h"
#include "platform/dao/sql/FunctionTable.h"
#include "platform/dao/sql/Parser.h"
#include "platform/dao/sql/SyntaxError.h"

#include <algorithm>

namespace dao::sql {

namespace {

// Words that end an expression or belong to a clause; never column names
// unless bracketed.
const char* const kReserved[] = {
    "SELECT", "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "AS", "ON", "AND", "OR",
    "NOT", "LIKE", "BETWEEN", "IN", "IS", "INNER", "LEFT", "RIGHT", "JOIN", "UNION",
    "INTO", "SET", "VALUES", "DISTINCT", "DISTINCTROW", "TOP", "BY", "ASC", "DESC",
    "MOD", "NULL", "TRUE", "FALSE", "EXISTS", "WITH", "OUTER", "XOR", "EQV", "IMP",
};

} // namespace

// A bracketed name is a token of another kind, so it passes even when it spells a keyword.
bool isReservedWord(const Token& t)
{
    if (t.kind != Token::Kind::Word)
        return false;
    for (const char* w : kReserved) {
        if (t.isWord(w))
            return true;
    }
    return false;
}

Parser::Nesting::Nesting(Parser& p) : parser_(p)
{
    if (++parser_.nesting_ > kMaxNesting) {
        // A constructor that throws gets no destructor call, so the count is restored here.
        --parser_.nesting_;
        throwSyntaxError(kQueryTooComplex);
    }
}

// Call it once the arguments are in place. A chain such as a + b + c grows a level per operator
// without any recursion in the parser, so the nesting count does not see it; this limit does.
Expr& Parser::measured(Expr& e)
{
    int below = 0;
    for (const Expr& a : e.args)
        below = std::max(below, a.depth);
    e.depth = below + 1;
    if (e.depth > kMaxDepth)
        throwSyntaxError(kQueryTooComplex);
    return e;
}

// Entry point for whole expressions, and the place where parentheses, function arguments and IN
// items are counted as nesting.
Expr Parser::expression()
{
    const Nesting level(*this);
    return disjunction();
}

Expr Parser::binary(QString op, Expr left, Expr right) const
{
    Expr e;
    e.kind = Expr::Kind::Binary;
    e.text = std::move(op);
    e.args.push_back(std::move(left));
    e.args.push_back(std::move(right));
    // measured() returns a reference to the local node; without the move the whole tree would be
    // copied.
    return std::move(measured(e));
}

Expr Parser::disjunction()
{
    Expr left = conjunction();
    // The loop groups to the left: a OR b OR c becomes (a OR b) OR c. The other binary levels work
    // the same way.
    while (acceptWord("OR"))
        left = binary(QStringLiteral("OR"), std::move(left), conjunction());
    return left;
}

Expr Parser::conjunction()
{
    Expr left = negation();
    while (acceptWord("AND"))
        left = binary(QStringLiteral("AND"), std::move(left), negation());
    return left;
}

Expr Parser::negation()
{
    // NOT EXISTS is left to primary(), which stores the negation in the node. Any other NOT covers
    // a whole comparison: NOT a = b means NOT (a = b).
    if (peek().isWord("NOT") && !peek(1).isWord("EXISTS")) {
        take();
        Expr e;
        e.kind = Expr::Kind::Unary;
        e.text = QStringLiteral("NOT");
        // This recursion bypasses expression(), so a run of NOTs has to count its own levels.
        const Nesting level(*this);
        e.args.push_back(negation());
        return std::move(measured(e));
    }
    return comparison();
}

Expr Parser::comparison()
{
    Expr left = concatenation();
    while (true) {
        const Token& t = peek();
        static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">="};
        bool matched = false;
        for (const char* op : ops) {
            if (t.isSymbol(op)) {
                take();
                left = binary(QLatin1String(op), std::move(left), concatenation());
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        bool negated = false;
        // NOT after an operand is taken only when LIKE, BETWEEN or IN follows; otherwise it stays
        // unread for the caller.
        if (t.isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN") || peek(1).isWord("IN"))) {
            take();
            negated = true;
        }
        if (acceptWord("LIKE")) {
            Expr e;
            e.kind = Expr::Kind::Like;
            e.negated = negated;
            e.args.push_back(std::move(left));
            // The pattern may be a concatenation, as "&" binds tighter than LIKE.
            e.args.push_back(concatenation());
            left = std::move(measured(e));
        } else if (acceptWord("BETWEEN")) {
            Expr e;
            e.kind = Expr::Kind::Between;
            e.negated = negated;
            e.args.push_back(std::move(left));
            e.args.push_back(concatenation());
            // The bounds are read below the level of AND, so in x BETWEEN 1 AND 5 AND y = 2 the
            // first AND separates the bounds and the second is left for conjunction().
            expectWord("AND", expressionError_);
            e.args.push_back(concatenation());
            left = std::move(measured(e));
        } else if (acceptWord("IN")) {
            left = inOperand(std::move(left), negated);
        } else if (!negated && acceptWord("IS")) {
            Expr e;
            e.kind = Expr::Kind::IsNull;
            // The optional NOT is consumed and becomes the flag in one step.
            e.negated = acceptWord("NOT");
            expectWord("NULL", expressionError_);
            e.args.push_back(std::move(left));
            left = std::move(measured(e));
        } else {
            return left;
        }
    }
}

Expr Parser::inOperand(Expr value, bool negated)
{
    expectSymbol("(", expressionError_);
    Expr e;
    e.negated = negated;
    // The tested value is the first argument; the items of a list follow it. An empty list fails,
    // since expression() finds no operand at ")".
    e.args.push_back(std::move(value));
    if (peek().isWord("SELECT")) {
        e.kind = Expr::Kind::InSelect;
        e.sql = selectStatement(nullptr);
    } else {
        e.kind = Expr::Kind::InList;
        do
            e.args.push_back(expression());
        while (acceptSymbol(","));
    }
    expectSymbol(")", expressionError_);
    return std::move(measured(e));
}

Expr Parser::concatenation()
{
    Expr left = additive();
    while (acceptSymbol("&"))
        left = binary(QStringLiteral("&"), std::move(left), additive());
    return left;
}

// Looser than MOD, "\\" and "*", in that order: 7 + 10 MOD 4 is 7 + 2, giving 9.
Expr Parser::additive()
{
    Expr left = modulo();
    while (peek().isSymbol("+") || peek().isSymbol("-")) {
        // The operator is taken in its own statement because C++ does not fix the order in which
        // arguments are evaluated, and it must be consumed before the right operand is read.
        const QString op = take().text;
        left = binary(op, std::move(left), modulo());
    }
    return left;
}

// Looser than integer division and multiplication: 10 MOD 4 * 2 is 10 MOD 8, giving 2.
Expr Parser::modulo()
{
    Expr left = integerDivision();
    while (acceptWord("MOD"))
        left = binary(QStringLiteral("MOD"), std::move(left), integerDivision());
    return left;
}

Expr Parser::integerDivision()
{
    Expr left = multiplicative();
    while (acceptSymbol("\\"))
        left = binary(QStringLiteral("\\"), std::move(left), multiplicative());
    return left;
}

Expr Parser::multiplicative()
{
    Expr left = signedTerm();
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        const QString op = take().text;
        left = binary(op, std::move(left), signedTerm());
    }
    return left;
}

// The sign binds more loosely than "^": -2^2 is -4.
Expr Parser::signedTerm()
{
    if (peek().isSymbol("-") || peek().isSymbol("+")) {
        Expr e;
        e.kind = Expr::Kind::Unary;
        e.text = take().text;
        // Repeated signs recurse straight into signedTerm(), so each one counts as a level.
        const Nesting level(*this);
        e.args.push_back(signedTerm());
        return std::move(measured(e));
    }
    return power();
}

Expr Parser::power()
{
    Expr left = primary();
    // Powers group to the left: 2^3^2 is (2^3)^2, giving 64.
    while (acceptSymbol("^")) {
        // 2^-1: a sign may start the exponent.
        Expr right;
        // The sign covers just the next primary, so 2^-1^2 is (2^-1)^2. A second sign in a row is
        // an error.
        if (peek().isSymbol("-") || peek().isSymbol("+")) {
            right.kind = Expr::Kind::Unary;
            right.text = take().text;
            right.args.push_back(primary());
            measured(right);
        } else {
            right = primary();
        }
        left = binary(QStringLiteral("^"), std::move(left), std::move(right));
    }
    return left;
}

Expr Parser::primary()
{
    const Token t = peek();
    Expr e;
    switch (t.kind) {
    case Token::Kind::Number:
        take();
        e.kind = Expr::Kind::Number;
        e.text = t.text;
        return e;
    case Token::Kind::String:
        take();
        e.kind = Expr::Kind::String;
        e.text = t.text;
        return e;
    case Token::Kind::Date: {
        take();
        // The literal is parsed and rewritten in a single form; one that is no valid date is
        // raised with its text between "#" marks.
        const QDateTime d = parseDateLiteral(t.text);
        if (!d.isValid())
            throwSyntaxError(expressionError_, QLatin1Char('#') + t.text + QLatin1Char('#'));
        e.kind = Expr::Kind::Date;
        e.text = dateLiteral(d);
        return e;
    }
    case Token::Kind::Name:
        take();
        return reference(t.text);
    case Token::Kind::Word:
        if (t.isWord("NULL") || t.isWord("TRUE") || t.isWord("FALSE")) {
            take();
            e.kind = t.isWord("NULL") ? Expr::Kind::Null : Expr::Kind::Boolean;
            // Null gets "0" as well, so the kind, not the text, tells it from FALSE.
            e.text = t.isWord("TRUE") ? QStringLiteral("1") : QStringLiteral("0");
            return e;
        }
        if (t.isWord("EXISTS") || (t.isWord("NOT") && peek(1).isWord("EXISTS"))) {
            e.negated = t.isWord("NOT");
            take();
            if (e.negated)
                take();
            e.kind = Expr::Kind::Exists;
            expectSymbol("(", expressionError_);
            e.sql = selectStatement(nullptr);
            expectSymbol(")", expressionError_);
            return e;
        }
        // This comes before the reserved-word test because LEFT and RIGHT are also join keywords;
        // without a "(" they are refused below.
        if (peek(1).isSymbol("(") && findFunction(t.text)) {  // Left( and Right( are functions
            take();
            return functionCall(t.text);
        }
        if (isReservedWord(t))
            fail(expressionError_);
        take();
        // The table has no such function at this point, so functionCall() raises the
        // undefined-function error with the name, instead of the word being read as a column.
        if (peek().isSymbol("("))
            return functionCall(t.text);
        return reference(t.text);
    case Token::Kind::Symbol:
        if (t.isSymbol("(")) {
            take();
            if (peek().isWord("SELECT")) {
                e.kind = Expr::Kind::Subquery;
                e.sql = selectStatement(nullptr);
            } else {
                // Parentheses leave no node of their own; the grouping lives in the shape of the
                // tree.
                e = expression();
            }
            expectSymbol(")", expressionError_);
            return e;
        }
        if (t.isSymbol("*") && allowAllColumns_) {
            take();
            e.kind = Expr::Kind::AllColumns;
            return e;
        }
        break;
    case Token::Kind::End:
        break;
    }
    // Reached by a symbol that starts no operand and by the end of the text.
    fail(expressionError_);
}

// name, table.name, [table]![name], table.*; a lone name declared by
// PARAMETERS is that parameter.
Expr Parser::reference(QString first)
{
    Expr e;
    e.kind = Expr::Kind::Column;
    // "." and "!" mean the same here, and a qualified name is never looked up among the
    // parameters.
    if (peek().isSymbol(".") || peek().isSymbol("!")) {
        take();
        e.qualifier = std::move(first);
        if (allowAllColumns_ && acceptSymbol("*")) {
            e.kind = Expr::Kind::AllColumns;
            return e;
        }
        if (!peek().isName())
            fail(expressionError_);
        e.text = take().text;
        return e;
    }
    qsizetype index = 0;
    while (index < parameters_.size() && parameters_[index].compare(first, Qt::CaseInsensitive) != 0)
        ++index;
    if (index < parameters_.size()) {
        e.kind = Expr::Kind::Parameter;
        // Parameters are numbered from 1 in order of declaration: the second one gets "2".
        e.text = QString::number(index + 1);
        return e;
    }
    e.text = std::move(first);
    return e;
}

Expr Parser::functionCall(const QString& name)
{
    const FunctionSpec* spec = findFunction(name);
    if (!spec)
        throwSyntaxError(kUndefinedFunction, name);
    expectSymbol("(", expressionError_);
    // Counted before the arguments are read, so COUNT(*), which returns early, is included.
    if (spec->aggregate)
        ++aggregateCalls_;
    Expr e;
    e.kind = Expr::Kind::Function;
    // The table's spelling replaces the one typed, so "Left$" and "LEFT" both become "left".
    e.text = QLatin1String(spec->name);
    if (e.text == QLatin1String("count") && peek().isSymbol("*") && peek(1).isSymbol(")")) {
        take();
        take();
        e.kind = Expr::Kind::CountAll;
        return e;
    }
    // An empty list is accepted here, as Date() needs; the count check below refuses it for
    // functions that require an argument.
    if (!peek().isSymbol(")")) {
        do
            e.args.push_back(expression());
        while (acceptSymbol(","));
    }
    expectSymbol(")", expressionError_);
    const int n = int(e.args.size());
    if (n < spec->minArgs || n > spec->maxArgs)
        throwSyntaxError(expressionError_, name);
    return std::move(measured(e));
}

} // namespace dao::sql
