/*
 * Evaluates a list of tokens by shrinking it in place. reduce picks the pending token of highest
 * priority and apply has it replaced, with its operands, by one computed token, until no positive
 * priority is left. apply offers the keyword to binary, function and listFunction in turn, each
 * returning false when it is not theirs, and then to the host, which also resolves names, formats
 * values and supplies lists. The loop ends only because handling a token removes it or leaves a
 * result without positive priority in its place.
 */
#include "printing/language/Reduction.h"

#include "platform/runtime/Conversions.h"
#include "printing/language/LanguageErrors.h"
#include "printing/language/Operators.h"

#include <QHash>
#include <QStringList>

namespace printing::language {

namespace {

bool startsWithDigit(const QString& s)
{
    return !s.isEmpty() && s.at(0) >= QLatin1Char('0') && s.at(0) <= QLatin1Char('9');
}

QVariant numberToken(const QString& text)
{
    const double v = runtime::Val(text);
    // A point makes the number a double even when it is whole, so 2.0 stays a double.
    if (text.contains(QLatin1Char('.')))
        return v;
    // Whole numbers outside the 32-bit range stay doubles, since converting them to int would be
    // undefined: 3000000000 is one.
    if (v >= -2147483648.0 && v <= 2147483647.0)
        return int(v);
    return v;
}

} // namespace

QVariant Reduction::operand(const QList<Token>& tokens, int at, bool textContext)
{
    // An operator or function still pending cannot serve as a value, so it counts as a missing
    // operand just like the end of the list.
    if (at < 0 || at >= tokens.size() || tokens[at].priority > 0)
        raise(kErrorMissingOperand);
    const Token& t = tokens[at];
    if (t.computed)
        return t.value;
    // In a text context, digits go on to resolveName as written; numberToken would turn 007 into
    // 7.
    if (startsWithDigit(t.text) && !textContext)
        return numberToken(t.text);
    if (t.text.isEmpty())
        return QString(QLatin1String(""));
    // The first character only marks the token as a literal and is not part of its text.
    if (t.isLiteral())
        return t.text.mid(1);
    return host_.resolveName(t.text);
}

QVariant Reduction::reduce(QList<Token>& tokens)
{
    for (;;) {
        int best = -1;
        // The strict comparison keeps the leftmost of equal priorities, so 8 - 3 - 2 is worked out
        // as 5 - 2 and gives 3. The search starts afresh each time because the positions shift.
        for (int i = 0; i < tokens.size(); ++i)
            if (tokens[i].priority > 0 && (best < 0 || tokens[i].priority > tokens[best].priority))
                best = i;
        if (best < 0)
            break;
        apply(tokens, best);
    }
    // callerValue empties the list to give up the whole expression, which then yields an invalid
    // variant.
    if (tokens.isEmpty())
        return QVariant();
    return operand(tokens, 0);
}

void Reduction::apply(QList<Token>& tokens, int at)
{
    const QString op = tokens[at].keyword();
    if (op == QLatin1String(":=")) {
        assignment(tokens, at);
        return;
    }
    if (op == QLatin1String("_")) {
        callerValue(tokens, at);
        return;
    }
    if (op == QLatin1String("CONVERSIONDEVISE")) {
        currency(tokens, at);
        return;
    }
    if (binary(tokens, at, op) || function(tokens, at, op) || listFunction(tokens, at, op))
        return;
    // A keyword the host does not take is dropped; left in place, it would be picked again for
    // ever.
    if (!host_.statement(op, tokens, at))
        tokens.removeAt(at);
}

bool Reduction::binary(QList<Token>& tokens, int at, const QString& op)
{
    // A minus with no value on its left is a sign. Only the token after it is consumed, and the
    // result takes the place of the minus itself.
    if (op == QLatin1String("-") && (at == 0 || tokens[at - 1].priority > 0)) {
        const QVariant a = operand(tokens, at + 1);
        tokens[at] = Token::result(ops::subtract(0, a));
        tokens.removeAt(at + 1);
        return true;
    }
    // Percent follows its value and needs nothing on its right: 50 % becomes 0.5.
    if (op == QLatin1String("%")) {
        tokens[at - 1] = Token::result(ops::percent(operand(tokens, at - 1)));
        tokens.removeAt(at);
        return true;
    }
    using Fn = QVariant (*)(const QVariant&, const QVariant&);
    static const QHash<QString, Fn> table{
        {QStringLiteral("+"), ops::add},        {QStringLiteral("-"), ops::subtract},
        {QStringLiteral("×"), ops::multiply},   {QStringLiteral("/"), ops::divide},
        {QStringLiteral("^"), ops::power},      {QStringLiteral("&"), ops::concat},
        {QStringLiteral("OU"), ops::bitOr},     {QStringLiteral("ET"), ops::bitAnd},
        {QStringLiteral("COMME"), ops::like},
    };
    static const QStringList comparisons{QStringLiteral(">"),  QStringLiteral("<"),  QStringLiteral(">="),
                                         QStringLiteral("<="), QStringLiteral("<>"), QStringLiteral("=")};
    const Fn fn = table.value(op);
    const bool comparison = comparisons.contains(op);
    if (!fn && !comparison)
        return false;
    // "&" joins its operands as texts, so digits must not pass through numberToken first.
    const bool text = op == QLatin1String("&");
    const QVariant left = operand(tokens, at - 1, text);
    const QVariant right = operand(tokens, at + 1, text);
    // The result goes where the left operand stood, then the operator and right operand are
    // removed: 7 - 2 shrinks from three tokens to one.
    tokens[at - 1] = Token::result(comparison ? ops::compare(op, left, right) : fn(left, right));
    tokens.remove(at, 2);
    return true;
}

bool Reduction::function(QList<Token>& tokens, int at, const QString& op)
{
    using F1 = QVariant (*)(const QVariant&);
    using F2 = QVariant (*)(const QVariant&, const QVariant&);
    using F3 = QVariant (*)(const QVariant&, const QVariant&, const QVariant&);
    static const QHash<QString, F1> one{
        {QStringLiteral("SIN"), ops::sine},       {QStringLiteral("COS"), ops::cosine},
        {QStringLiteral("TAN"), ops::tangent},    {QStringLiteral("RAC"), ops::root},
        {QStringLiteral("ABS"), ops::absolute},   {QStringLiteral("VAL"), ops::value},
        {QStringLiteral("CAR"), ops::character},  {QStringLiteral("LNG"), ops::length},
        {QStringLiteral("MAJUS"), ops::upper},    {QStringLiteral("MINUS"), ops::lower},
    };
    static const QHash<QString, F2> two{
        {QStringLiteral("GAUCHE"), ops::left},
        {QStringLiteral("DROITE"), ops::right},
        {QStringLiteral("ARRONDI"), ops::rounded},
    };
    static const QHash<QString, F3> three{
        {QStringLiteral("MILIEU"), ops::middle},
        {QStringLiteral("DATEADD"), ops::dateAdd},
        {QStringLiteral("DATEDIFF"), ops::dateDiff},
    };
    // The flag covers every operand of these functions, so the length given to GAUCHE also reaches
    // resolveName when it is written in digits.
    const bool text = op == QLatin1String("GAUCHE") || op == QLatin1String("DROITE") || op == QLatin1String("MILIEU")
                      || op == QLatin1String("MAJUS") || op == QLatin1String("MINUS");
    QVariant result;
    int consumed = 0;
    if (const F1 f = one.value(op)) {
        result = f(operand(tokens, at + 1, text));
        consumed = 1;
    } else if (const F2 f = two.value(op)) {
        result = f(operand(tokens, at + 1, text), operand(tokens, at + 2, text));
        consumed = 2;
    } else if (const F3 f = three.value(op)) {
        result = f(operand(tokens, at + 1, text), operand(tokens, at + 2, text), operand(tokens, at + 3, text));
        consumed = 3;
    } else if (op == QLatin1String("FORMAT")) {
        result = host_.format(operand(tokens, at + 1), runtime::CStr(operand(tokens, at + 2)));
        consumed = 2;
    } else if (op == QLatin1String("LETTRES") || op == QLatin1String("LETTRESEURO")) {
        // The function's own name, in braces, serves as the format: "{LETTRES}".
        result = host_.format(operand(tokens, at + 1), QLatin1Char('{') + op + QLatin1Char('}'));
        consumed = 1;
    } else if (op == QLatin1String("EVAL") || op == QStringLiteral("ÉVAL")) {
        result = host_.evaluateNested(runtime::CStr(operand(tokens, at + 1)));
        consumed = 1;
    } else {
        return false;
    }
    // The result replaces the function's name and its operands go: MILIEU with three operands
    // leaves one token out of four.
    tokens[at] = Token::result(result);
    tokens.remove(at + 1, consumed);
    return true;
}

bool Reduction::listFunction(QList<Token>& tokens, int at, const QString& op)
{
    QVariant result;
    if (op == QLatin1String("CHANGEMENT")) {
        // PAGE is recognised only as a bare word, before operand could look it up as a name. The
        // host is told, and the expression itself gets falsehood.
        if (at + 1 < tokens.size() && !tokens[at + 1].computed && tokens[at + 1].priority == 0
            && tokens[at + 1].text.toUpper() == QLatin1String("PAGE")) {
            host_.pageChange();
            result = ops::truth(false);
        } else {
            // The token's position goes with the value, so the host can tell one CHANGEMENT in the
            // text from another.
            result = ops::truth(host_.changed(tokens[at].position, operand(tokens, at + 1)));
        }
    } else if (op == QLatin1String("NOMBRE") || op == QLatin1String("FIN") || op == QLatin1String("DEBUT")
               || op == QStringLiteral("DÉBUT")) {
        // The list is found by its written name; operand would resolve that name to a value
        // instead.
        const ListHandle list = host_.namedList(writtenName(tokens, at + 1));
        if (op == QLatin1String("NOMBRE"))
            result = list->count();
        else
            result = ops::truth(op == QLatin1String("FIN") ? list->atEnd() : list->atStart());
    } else {
        return false;
    }
    tokens[at] = Token::result(result);
    tokens.removeAt(at + 1);
    return true;
}

// Reads a token as a name without asking the host for its value. A computed token gives its result
// as text, so a name can also be put together by an expression.
QString Reduction::writtenName(const QList<Token>& tokens, int at)
{
    if (at < 0 || at >= tokens.size() || tokens[at].priority > 0)
        raise(kErrorMissingOperand);
    const Token& t = tokens[at];
    if (t.computed)
        return runtime::CStr(t.value);
    return t.isLiteral() ? t.text.mid(1) : t.text;
}

void Reduction::assignment(QList<Token>& tokens, int at)
{
    const QString name = writtenName(tokens, at - 1);
    // Several tokens after ":=" may describe a list, and the host decides. If it declines, the
    // assignment goes on with the first of them alone.
    if (tokens.size() - at - 1 > 1 && host_.assignList(name, tokens, at))
        return;
    QVariant value = operand(tokens, at + 1);
    // The variable receives its own copy of a list, not the one the value came from.
    if (const ListHandle list = listOf(value))
        value = QVariant::fromValue(list->clone());
    host_.assign(name, value);
    tokens[at - 1] = Token::result(value);
    tokens.remove(at, 2);
}

QVariantList Reduction::following(const QList<Token>& tokens, int at, int most)
{
    QVariantList values;
    // Stops at the first pending operator or function, so operand is not called on one and cannot
    // report it as missing.
    for (int i = at + 1; i < tokens.size() && tokens[i].priority <= 0 && values.size() < most; ++i)
        values << operand(tokens, i);
    return values;
}

void Reduction::callerValue(QList<Token>& tokens, int at)
{
    const QString name = writtenName(tokens, at + 1).toUpper();
    const QVariantList values = following(tokens, at + 1, 5);
    const QVariant answer = host_.askCaller(QVariantList{name} + values);
    // No answer, or an empty text, abandons the whole expression and not just this call.
    if (!answer.isValid() || (answer.typeId() == QMetaType::QString && answer.toString().isEmpty())) {
        tokens.clear();
        return;
    }
    tokens[at] = Token::result(answer);
    // Removes the name as well as the values: with two values, three tokens go.
    tokens.remove(at + 1, 1 + values.size());
}

void Reduction::currency(QList<Token>& tokens, int at)
{
    // Takes what is there, up to seven values; the host gets the list even when it is shorter.
    const QVariantList operands = following(tokens, at, 7);
    const QVariant result = host_.convertCurrency(operands);
    tokens[at] = Token::result(result);
    tokens.remove(at + 1, operands.size());
}

} // namespace printing::language
