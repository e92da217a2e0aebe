/*
 * Runs one statement of the survey language. read() cuts the text into tokens, operands of rank 0
 * and operators with a higher one, and reduce() then applies the highest-ranked operator again and
 * again, putting a single computed token in place of it and its operands. "ALORS" interrupts the
 * reading: the condition is reduced at once and decides which branch is read at all. Assignments
 * and new names go straight to the language's variables, so they remain even if a later step
 * raises an error.
 */
#include "estimate_tools/survey/SurveyStatement.h"

#include "core/format/Arrondit.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/AfficheMessage.h"
#include "estimate_tools/survey/SurveyErrors.h"
#include "estimate_tools/survey/SurveyLanguage.h"
#include "estimate_tools/survey/SurveyVariables.h"
#include "platform/dao/sql/LikePattern.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/Compare.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <cmath>

namespace survey {

namespace {

// The decimal point is not a delimiter but the comma is: "2.5" is one number, "2,5" two operands.
const QString kDelimiters = QStringLiteral("\"[ ,()<>=+-×/&%^");
const QString kFillers = QStringLiteral(" SUR DE DU ");
// Angles are in degrees, converted with the same constant the variable PI receives.
constexpr double kDegree = SurveyLanguage::kPi / 180.0;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isWordCharacter(QChar c)
{
    const QChar u = c.toUpper();
    return (u >= u'A' && u <= u'Z') || isDigit(u) || u == u'_' || u == u'.';
}

qint32 whole(const SurveyValue& v)
{
    return runtime::CLng(v.toNumber());
}

// (-8)^0.5 is not a number and gives error 5; 10^400 is infinite and gives error 6. Neither can
// then reach a variable or a total.
double checked(double result)
{
    if (std::isnan(result))
        raiseInvalidArgument();
    if (std::isinf(result))
        raiseOverflow();
    return result;
}

// The value as a "VOIR" box shows it: the value, an empty line, the question.
bool askToContinue(const SurveyValue& value)
{
    messages::MessageRequest box;
    box.title = QStringLiteral("Voir");
    box.lines = {value.toText(), QString(), QStringLiteral("Continuer ?")};
    box.icon = 2;
    box.buttons = {{QStringLiteral("&Oui"), true, false}, {QStringLiteral("&Non"), false, true}};
    // Nothing shown (no window to ask): the survey goes on.
    return messages::presentMessage(box) != 2;
}

} // namespace

// Keeps references to the language and to the caller's typeLigne, so both must outlive the run; an
// assignment writes its line type straight into the latter.
StatementRun::StatementRun(SurveyLanguage& language, int zone, int& typeLigne, double valPrec)
    : language_(language), zone_(zone), typeLigne_(typeLigne), valPrec_(valPrec)
{
}

void StatementRun::run(const QString& statement)
{
    statement_ = statement;
    // A true condition may pull end_ back later, so the reading tests it and not the size of the
    // statement.
    end_ = statement.size();
    level_ = 0;
    conditionMode_ = false;
    tokens_.clear();
    read();
    reduce();
}

void StatementRun::read()
{
    QString current;
    qsizetype pos = 0;
    while (pos < end_) {
        const QChar c = statement_.at(pos);
        if (!kDelimiters.contains(c)) {
            current.append(c);
            ++pos;
        } else if (c == u'"') {
            // A quoted text goes in as one piece with its opening quote, by which operand() knows
            // it for a text; the closing quote is dropped. Delimiters inside it do not split it.
            const qsizetype close = statement_.indexOf(u'"', pos + 1);
            if (close < 0 || close >= end_) {
                current.append(c);
                ++pos;
            } else {
                current.append(QStringView(statement_).mid(pos, close - pos));
                pos = close + 1;
            }
        } else if (c == u'[') {
            const qsizetype close = statement_.indexOf(u']', pos + 1);
            if (close >= 0 && close < end_)
                current.append(QStringView(statement_).mid(pos, close - pos + 1));
            // A bracket that is not closed is skipped, and what follows is read as ordinary text.
            pos = close >= 0 && close < end_ ? close + 1 : pos + 1;
        } else if (endToken(current, pos)) {
            continue; // "ALORS" of a false condition moved the reading
        } else if (c == u' ' || c == u',') {
            ++pos;
        } else if (c == u'(') {
            ++level_;
            ++pos;
        } else if (c == u')') {
            // Tested at each ")", because in "2)+(3" the count ends at 0 although the order is
            // wrong.
            if (--level_ < 0)
                raiseSurveyError(Parentheses);
            ++pos;
        } else {
            // Tried as a pair first, or ">=" would leave a separate "=" that could be taken for an
            // assignment.
            const QString pair = statement_.mid(pos, 2);
            const bool twoCharacters = pair == u">=" || pair == u"<=" || pair == u"<>";
            const QString op = twoCharacters ? pair : QString(c);
            addToken(op, op);
            pos += op.size();
        }
    }
    // No delimiter follows the last word, so it is still waiting in current.
    endToken(current, pos);
    if (level_ != 0)
        raiseSurveyError(Parentheses);
}

// Ends the token being read; true when "ALORS" moved the reading position.
bool StatementRun::endToken(QString& current, qsizetype& pos)
{
    // Blanks closing a quoted text belong to it: only the test of an empty
    // token and the keywords look at the trimmed text.
    const QString text = current;
    const QString trimmed = runtime::RTrim(current);
    current.clear();
    if (trimmed.isEmpty())
        return false;
    const QString upper = trimmed.toUpper();
    // A quoted text starts with its quote, so a quoted "SI" does not match these words. The length
    // test keeps a one-letter name such as "D" from being found inside kFillers.
    if (!isDigit(text.at(0)) && trimmed.size() >= 2) {
        if (upper == u"SI") {
            conditionMode_ = true;
            return false;
        }
        if (kFillers.contains(upper))
            return false;
        if (upper == u"ALORS") {
            const qsizetype before = pos;
            takeCondition(pos);
            // After a true condition the position stays on the delimiter behind "ALORS", which
            // read() then handles as usual.
            return pos != before;
        }
    }
    addToken(text, upper);
    return false;
}

void StatementRun::addToken(const QString& text, const QString& upper)
{
    // Counts the tokens held at this moment: a condition already reduced no longer takes up room.
    if (qsizetype(tokens_.size()) >= SurveyLanguage::kMaxTokens)
        raiseIndexOutOfRange();
    Token t;
    t.text = text;
    if (!isDigit(text.at(0))) {
        QString word = upper;
        // The first "=" assigns and the following ones compare, so "A = B = 3" stores in A whether
        // B equals 3. After "SI" and up to "ALORS" an "=" compares.
        if (word == u"=" && !conditionMode_) {
            word = QStringLiteral(":=");
            conditionMode_ = true;
        }
        const int rank = language_.keywords().rankOf(word);
        if (rank > 0) {
            t.text = word;
            t.op = operatorOf(word);
            // A rank is smaller than the length of the text, so one level of parentheses outranks
            // the operators outside it: in "(2+3)×4" the "+" goes first and the result is 20.
            t.rank = rank + level_ * language_.keywords().levelStep();
        }
    }
    tokens_.push_back(std::move(t));
}

void StatementRun::takeCondition(qsizetype& pos)
{
    // The branch may hold an assignment of its own, so its first "=" must assign again.
    conditionMode_ = false;
    reduce();
    const bool holds = operand(qsizetype(tokens_.size()) - 1).toNumber() != 0.0;
    const qsizetype sinon = findSinon(pos + 1);
    // In "SI A>2 ALORS 5 SINON 7", A at 3 ends the reading before "SINON" and leaves 5; A at 1
    // jumps past the word and reads 7. Without "SINON" a false condition leaves nothing more to
    // read.
    if (holds) {
        if (sinon >= 0)
            end_ = sinon;
    } else {
        pos = sinon >= 0 ? sinon + 5 : end_;
    }
    // Left in place, the condition's value would become the left operand of a branch such as "-3".
    tokens_.pop_back();
}

// The first whole word "SINON" from a place on with as many ")" as "("
// before it in the statement.
qsizetype StatementRun::findSinon(qsizetype from) const
{
    const QStringView s = QStringView(statement_).left(end_);
    qsizetype balance = 0;
    qsizetype counted = 0;
    for (qsizetype at = s.indexOf(u"SINON", from, Qt::CaseInsensitive); at >= 0;
         at = s.indexOf(u"SINON", at + 1, Qt::CaseInsensitive)) {
        // counted carries on from one candidate to the next, so the characters before it are not
        // weighed again.
        for (; counted < at; ++counted) {
            if (s.at(counted) == u'(')
                ++balance;
            else if (s.at(counted) == u')')
                --balance;
        }
        const bool wordBefore = at > 0 && isWordCharacter(s.at(at - 1));
        const bool wordAfter = at + 5 < s.size() && isWordCharacter(s.at(at + 5));
        // A "SINON" inside parentheses, or within a longer name such as "SINON2", is passed over.
        if (!wordBefore && !wordAfter && balance == 0)
            return at;
    }
    return -1;
}

SurveyValue StatementRun::operand(qsizetype place)
{
    // A place before the first token, past the last one or held by an operator still to be applied
    // is reported alike: in "2 ×" the place after "×" is past the end.
    if (place < 0 || place >= qsizetype(tokens_.size()) || tokens_[size_t(place)].rank != 0)
        raiseSurveyError(MissingOperand);
    const Token& t = tokens_[size_t(place)];
    if (t.computed)
        return t.value;
    const QChar first = t.text.at(0);
    if (isDigit(first)) {
        if (t.text.contains(u'.'))
            return SurveyValue::number(runtime::Val(t.text));
        return SurveyValue::number(runtime::CLng(t.text));
    }
    if (first == u'"')
        return SurveyValue::text(t.text.mid(1));
    SurveyValue value;
    // Reading an unknown name creates it with the value 0, so it is among the variables from then
    // on.
    if (!language_.Metre_GetVariable(t.text, value)) {
        value = SurveyValue::number(0);
        language_.Metre_SetVariable(t.text, value);
    }
    return value;
}

// A computed text reads back as a text, never as a variable name.
QString StatementRun::nameAt(qsizetype place) const
{
    const Token& t = tokens_[size_t(place)];
    if (!t.computed)
        return t.text;
    return t.value.isText() ? u'"' + t.value.toText() : t.value.toText();
}

// The first token of the range takes the result and rank 0, which makes it an operand for the next
// operator. The range must lie within tokens_; callers ensure this by reading their operands
// first.
void StatementRun::replace(qsizetype first, qsizetype count, const SurveyValue& result)
{
    Token& t = tokens_[size_t(first)];
    t.value = result;
    t.computed = true;
    t.rank = 0;
    t.op = Op::None;
    t.text.clear();
    tokens_.erase(tokens_.begin() + first + 1, tokens_.begin() + first + count);
}

void StatementRun::reduce()
{
    for (;;) {
        qsizetype best = -1;
        // The strict comparison keeps the leftmost of equal ranks: 2^3^2 is (2^3)^2 = 64. The loop
        // ends because apply() removes an operator whenever it returns true.
        for (qsizetype i = 0; i < qsizetype(tokens_.size()); ++i)
            if (tokens_[size_t(i)].rank > 0 && (best < 0 || tokens_[size_t(i)].rank > tokens_[size_t(best)].rank))
                best = i;
        if (best < 0 || !apply(best))
            return;
    }
}

// Applies the operator at k; false when the statement's reduction ends.
bool StatementRun::apply(qsizetype k)
{
    switch (tokens_[size_t(k)].op) {
    case Op::Global:
        // "GLOBAL A, B" declares both names. The tokens stay, so the statement's value is then
        // read from B.
        for (qsizetype i = k + 1; i < qsizetype(tokens_.size()); ++i)
            language_.Metre_SetGlobal(nameAt(i));
        return false;
    case Op::Voir: {
        // This leaves the whole text, not just the statement: the statements after it are not run.
        if (!askToContinue(operand(k + 1)))
            throw EvaluationStopped{};
        // Nothing takes the place of the pair, so a statement made only of "VOIR A" ends without a
        // token and its result is an empty text.
        tokens_.erase(tokens_.begin() + k, tokens_.begin() + k + 2);
        return true;
    }
    case Op::Assign:
        applyAssignment(k);
        return true;
    case Op::Plus:
    case Op::Minus:
    case Op::Times:
    case Op::Divide:
    case Op::Percent:
    case Op::Power:
        applyArithmetic(k);
        return true;
    default:
        applyFunction(k);
        return true;
    }
}

void StatementRun::applyAssignment(qsizetype k)
{
    if (k < 1 || tokens_[size_t(k - 1)].rank != 0)
        raiseSurveyError(MissingOperand);
    // The right side has to be down to a single token by now: "A = 1, 2" leaves two and is
    // refused.
    if (qsizetype(tokens_.size()) - k - 1 > 1)
        raiseSurveyError(MultipleAssignment);
    const QString name = nameAt(k - 1);
    const SurveyValue value = operand(k + 1);
    language_.Metre_SetVariable(name, value);
    // The unit-price zone's "[Prix Vente]" restarts its sum as "[Quantité]"
    // does the quantity's, so a forced price is the price.
    const QString key = SurveyVariables::keyOf(name);
    // Once 5 is set, a further ordinary assignment does not lower it to 4.
    if ((zone_ == 0 && key == QStringLiteral("[QUANTITÉ]")) || (zone_ == 1 && key == QStringLiteral("[PRIX VENTE]")))
        typeLigne_ = 5;
    else if (typeLigne_ != 5)
        typeLigne_ = 4;
    // The assigned value stays as the result, so "A = 3" is itself worth 3.
    replace(k - 1, 3, value);
}

void StatementRun::applyArithmetic(qsizetype k)
{
    const Op op = tokens_[size_t(k)].op;
    // At the start of a statement the left operand is valPrec: 5 carried into "-3" gives 2. After
    // another operator a minus only changes the sign, with 0 on its left, as in "A = -3" or "2 ×
    // (-3)".
    const bool leading = k == 0 && op != Op::Percent && op != Op::Power;
    const bool negation = op == Op::Minus && k > 0 && tokens_[size_t(k - 1)].rank > 0;
    if (op == Op::Percent) {
        // "%" follows its operand and has no right one. In the standard text it outranks "×", so
        // "200 × 10 %" is 200 × 0.1 = 20.
        const double percent = operand(k - 1).toNumber() / 100.0;
        replace(k - 1, 2, SurveyValue::number(percent));
        return;
    }
    const double left = leading ? valPrec_ : (negation ? 0.0 : operand(k - 1).toNumber());
    const double right = operand(k + 1).toNumber();
    double result = 0.0;
    switch (op) {
    case Op::Plus:
        result = left + right;
        break;
    case Op::Minus:
        result = left - right;
        break;
    case Op::Times:
        result = left * right;
        break;
    case Op::Divide:
        // A division by zero counts as 0 and does not stop the line.
        result = right == 0.0 ? 0.0 : left / right;
        break;
    default:
        // std::pow would return infinity here, which checked() would report as an overflow.
        if (left == 0.0 && right < 0.0)
            raiseInvalidArgument();
        result = std::pow(left, right);
        break;
    }
    const SurveyValue value = SurveyValue::number(checked(result));
    // No token on the left was used in these two cases, so the replacement starts at the operator
    // itself.
    if (leading || negation)
        replace(k, 2, value);
    else
        replace(k - 1, 3, value);
}

// Each case reads its operands before calling replace(), which erases them. An operator with two
// sides is replaced from k - 1, a function followed by its arguments from k.
void StatementRun::applyFunction(qsizetype k)
{
    const Op op = tokens_[size_t(k)].op;
    switch (op) {
    case Op::Comme: {
        const SurveyValue left = operand(k - 1);
        const SurveyValue pattern = operand(k + 1);
        replace(k - 1, 3, SurveyValue::truth(dao::sql::LikePattern(pattern.toText()).matches(left.toText())));
        return;
    }
    case Op::Ou:
    case Op::Et: {
        const SurveyValue left = operand(k - 1);
        const SurveyValue right = operand(k + 1);
        // Two truth values combine by logic, other pairs bit by bit as whole numbers: 6 OU 1 is 7,
        // and 4 ET 3 is 0 although neither side is zero.
        if (left.isTruth() && right.isTruth()) {
            const bool l = left.toNumber() != 0.0, r = right.toNumber() != 0.0;
            replace(k - 1, 3, SurveyValue::truth(op == Op::Ou ? (l || r) : (l && r)));
        } else {
            const qint32 l = whole(left), r = whole(right);
            replace(k - 1, 3, SurveyValue::number(op == Op::Ou ? (l | r) : (l & r)));
        }
        return;
    }
    case Op::Greater:
    case Op::Less:
    case Op::GreaterEqual:
    case Op::LessEqual:
    case Op::NotEqual:
    case Op::Equal: {
        // One three-way comparison serves all six operators, so they cannot disagree about the
        // same pair.
        const int c = runtime::CompareValues(operand(k - 1).toVariant(), operand(k + 1).toVariant());
        const bool holds = op == Op::Greater ? c > 0
            : op == Op::Less                 ? c < 0
            : op == Op::GreaterEqual         ? c >= 0
            : op == Op::LessEqual            ? c <= 0
            : op == Op::NotEqual             ? c != 0
                                             : c == 0;
        replace(k - 1, 3, SurveyValue::truth(holds));
        return;
    }
    case Op::Concat: {
        const SurveyValue left = operand(k - 1);
        replace(k - 1, 3, SurveyValue::text(left.toText() + operand(k + 1).toText()));
        return;
    }
    case Op::Gauche:
    case Op::Droite: {
        const QString text = operand(k + 1).toText();
        const qint32 n = whole(operand(k + 2));
        // A count of 0 is accepted; only a negative one is refused.
        if (n < 0)
            raiseInvalidArgument();
        replace(k, 3, SurveyValue::text(op == Op::Gauche ? runtime::Left(text, n) : runtime::Right(text, n)));
        return;
    }
    case Op::Milieu: {
        const QString text = operand(k + 1).toText();
        const qint32 start = whole(operand(k + 2));
        const qint32 length = whole(operand(k + 3));
        // The first character is number 1, so a start of 0 is refused, while a length of 0 is not.
        if (start < 1 || length < 0)
            raiseInvalidArgument();
        replace(k, 4, SurveyValue::text(runtime::Mid(text, start, length)));
        return;
    }
    case Op::Majus:
        replace(k, 2, SurveyValue::text(operand(k + 1).toText().toUpper()));
        return;
    case Op::Car: {
        const qint32 code = whole(operand(k + 1));
        // Tested before the cast to a single byte, where 256 would wrap to 0. The byte is read as
        // Windows-1252, so 128 gives "€".
        if (code < 0 || code > 255)
            raiseSurveyError(CharacterCode);
        replace(k, 2, SurveyValue::text(files::fromWindows1252(QByteArray(1, char(code)))));
        return;
    }
    case Op::Lng:
        // The length is in UTF-16 units, as QString stores them.
        replace(k, 2, SurveyValue::number(double(operand(k + 1).toText().size())));
        return;
    case Op::Arrondi: {
        const double value = operand(k + 1).toNumber();
        const qint32 n = whole(operand(k + 2));
        // Past 15 decimals a double holds nothing more to round.
        replace(k, 3, SurveyValue::number(n > 15 ? value : checked(Arrondit(value, n))));
        return;
    }
    case Op::Sin:
    case Op::Cos:
    case Op::Tan: {
        const double radians = operand(k + 1).toNumber() * kDegree;
        const double r = op == Op::Sin ? std::sin(radians) : op == Op::Cos ? std::cos(radians) : std::tan(radians);
        replace(k, 2, SurveyValue::number(checked(r)));
        return;
    }
    case Op::Rac: {
        const double value = operand(k + 1).toNumber();
        // The square root does not pass through checked(), so a negative value has to be refused
        // here.
        if (value < 0.0)
            raiseInvalidArgument();
        replace(k, 2, SurveyValue::number(std::sqrt(value)));
        return;
    }
    case Op::Format: {
        const SurveyValue value = operand(k + 1);
        const QString pattern = operand(k + 2).toText();
        replace(k, 3, SurveyValue::text(runtime::Format(value.toVariant(), pattern)));
        return;
    }
    default:
        // apply() handles the remaining operators itself, so an Op added without a case ends here
        // and is reported as a missing operand.
        raiseSurveyError(MissingOperand);
    }
}

} // namespace survey
