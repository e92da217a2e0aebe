/*
 * Evaluates a formula in one pass from left to right, without building a tree. EvalueExpression
 * gathers characters into a number; each operator first folds the waiting operations of equal or
 * higher priority, then waits itself with the result as its left operand. The end of the text
 * folds what is left.
 */
#include "exchange/expressions/Expression.h"

#include "platform/runtime/RuntimeError.h"

#include <array>

namespace {

constexpr int kMaxPending = 19;

// The leading number of a text, blanks ignored: "12.5abc" is 12.5, "-3" is -3.
double leadingNumber(const QString& text)
{
    QString digits;
    bool point = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        // A sign counts only as the first character kept; later it ends the number, as a second
        // point does: "1.2.3" gives 1.2. A sign or a point alone does not convert and gives 0.
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && digits.isEmpty()) {
            digits.append(c);
        } else if (c.isDigit() && c.unicode() < 128) {
            digits.append(c);
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            digits.append(c);
        } else {
            break;
        }
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

int operatorCode(QChar c)
{
    switch (c.unicode()) {
    case '+': return 1;
    case '-': return 2;
    case '*': return 4;
    case '/': return 5;
    default: return 0;
    }
}

double apply(int code, double left, double right)
{
    switch (code) {
    case 1: return left + right;
    case 2: return left - right;
    case 4: return left * right;
    case 5: return right == 0 ? left : left / right;
    default: return right;
    }
}

// A waiting operation: its left operand, operator and the priority it got
// from its parenthesis level.
struct Pending {
    double operand = 0;
    int code = 0;
    int priority = 0;
};

// One parenthesis level outweighs any operator: at level 1 "+" gets 2 and "*" 3, at level 2 "+"
// gets 4.
int priorityOf(int code, int level)
{
    return level * 2 + (code >= 4 ? 1 : 0);
}

class Evaluator {
public:
    // Folds the waiting operations that come before one of `priority`.
    double reduce(double right, int priority)
    {
        // The >= makes equal priorities run left to right: in 8-3-2 the second "-" folds 8-3
        // first. It also leaves priorities strictly rising up the stack, so a long flat sum keeps
        // one operation waiting and only nesting fills the stack.
        while (count_ > 0 && stack_[count_ - 1].priority >= priority) {
            const Pending& p = stack_[--count_];
            right = apply(p.code, p.operand, right);
        }
        return right;
    }
    void push(double operand, int code, int priority)
    {
        if (count_ == kMaxPending)
            throw runtime::RuntimeError(5, texteExpressionTropLongue());
        stack_[count_++] = {operand, code, priority};
    }

private:
    std::array<Pending, kMaxPending> stack_{};
    int count_ = 0;
};

} // namespace

QString texteExpressionTropLongue()
{
    return QStringLiteral("La formule est trop longue : plus de 19 opérations en attente.");
}

QVariant EvalueExpression(const QString& expression)
{
    if (expression.trimmed().isEmpty())
        return QVariant();
    Evaluator e;
    int level = 1;
    QString number;
    for (const QChar c : expression) {
        const int code = operatorCode(c);
        // An operator met while no number is started falls through to the append below and becomes
        // a sign: 5*-2 pushes 5 and "*", then reads "-2".
        if (code != 0 && !number.isEmpty()) {
            const int priority = priorityOf(code, level);
            e.push(e.reduce(leadingNumber(number), priority), code, priority);
            number.clear();
        } else if (c == QLatin1Char('(')) {
            ++level;
        } else if (c == QLatin1Char(')')) {
            --level;
        } else {
            number.append(c);
        }
    }
    // A priority this low folds the operations still waiting. For 2*(3+4), "*" waits with 3 and
    // "+" with 4, so 3+4 gives 7, then 2*7 gives 14.
    return e.reduce(leadingNumber(number), -1000000);
}

bool VerifieExpression(const QString&, const QString&, int)
{
    return true;
}
