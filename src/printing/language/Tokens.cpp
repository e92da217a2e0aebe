/*
 * Cuts a statement into tokens in one left-to-right pass. Characters gather in `current` until a
 * separator calls `finish`, which drops filler words, hands statement words to the handler and
 * gives the remaining tokens their priority. The condition mode and parenthesis depth live in the
 * caller's TokenizerState and are not reset here, so they carry over from one call to the next
 * with the same state.
 */
#include "printing/language/Tokens.h"

#include <QStringList>

namespace printing::language {

namespace {

const QString kOperatorSeparators = QStringLiteral("<>=+-×/&%_^");

bool tokenStartsWithDigit(const QString& s)
{
    return !s.isEmpty() && s.at(0) >= QLatin1Char('0') && s.at(0) <= QLatin1Char('9');
}

} // namespace

// With its priority left at 0 a result counts as an operand, and `computed` keeps it from being
// taken for a literal.
Token Token::result(const QVariant& v)
{
    Token t;
    t.value = v;
    t.computed = true;
    return t;
}

bool isStatementWord(const QString& upper)
{
    static const QStringList words{QStringLiteral("ALORS"),  QStringLiteral("SINON"),   QStringLiteral("FINSI"),
                                   QStringLiteral("FORM"),   QStringLiteral("FINFORM"), QStringLiteral("FAIRE"),
                                   QStringLiteral("POUR"),   QStringLiteral("BOUCLER"), QStringLiteral("ARRETER"),
                                   QStringLiteral("ARRÊTER")};
    return words.contains(upper);
}

QList<Token> tokenize(const QString& statement, const Keywords& keywords, TokenizerState& state,
                      const StatementWordHandler& onWord)
{
    QList<Token> tokens;
    QString current;
    bool pending = false;   // a literal or a bracketed name counts even when empty

    auto finish = [&](int position) {
        if (current.isEmpty() && !pending)
            return;
        Token t;
        t.text = current;
        t.position = position;
        current.clear();
        pending = false;
        const QString upper = t.text.toUpper();
        // Text starting with a digit skips the keyword lookup and keeps priority 0, that of an
        // operand.
        if (tokenStartsWithDigit(t.text)) {
            tokens << t;
            return;
        }
        // "SI" gives no token; it only makes the "=" signs after it comparisons.
        if (upper == QLatin1String("SI")) {
            state.conditionMode = true;
            return;
        }
        // Filler words vanish, so a function's operands follow it directly.
        if (upper == QLatin1String("SUR") || upper == QLatin1String("DE") || upper == QLatin1String("DU"))
            return;
        if (isStatementWord(upper)) {
            if (onWord)
                onWord(upper, position, tokens);
            return;
        }
        // Only the first "=" outside a condition assigns: "a = b = c" reads as a := b = c, the
        // second one comparing.
        if (t.text == QLatin1String("=") && !state.conditionMode) {
            t.text = QStringLiteral(":=");
            state.conditionMode = true;
        }
        t.priority = keywords.priority(t.text, state.depth);
        tokens << t;
    };

    const qsizetype n = statement.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = statement.at(i);
        if (c == QLatin1Char('"')) {
            finish(int(i));
            const qsizetype end = statement.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? n : end;
            // Only the opening quote is kept, which is what isLiteral looks for. An empty literal
            // becomes a lone quote, and a missing closing quote lets the literal run to the end of
            // the statement.
            current = QLatin1Char('"') + statement.mid(i + 1, stop - i - 1);
            pending = true;
            i = stop;
            finish(int(i));
        } else if (c == QLatin1Char('[')) {
            // The name joins the token being read, so "[Liste].[Champ]" stays one.
            const qsizetype end = statement.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype stop = end < 0 ? n : end;
            current += statement.mid(i + 1, stop - i - 1);
            pending = true;
            i = stop;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('(') || c == QLatin1Char(')')) {
            // The word is finished before the depth moves, so in "F(a)" F is looked up at the
            // outer depth and a one deeper.
            finish(int(i));
            if (c == QLatin1Char('('))
                ++state.depth;
            else if (c == QLatin1Char(')'))
                --state.depth;
        } else if (kOperatorSeparators.contains(c)) {
            finish(int(i));
            current = c;
            if (i + 1 < n) {
                // "<=", "<>" and ">=" become one token. Any other pair stays two, so "=<" gives
                // "=" and then "<".
                const QChar next = statement.at(i + 1);
                if ((c == QLatin1Char('<') && (next == QLatin1Char('=') || next == QLatin1Char('>')))
                    || (c == QLatin1Char('>') && next == QLatin1Char('='))) {
                    current += next;
                    ++i;
                }
            }
            finish(int(i));
        } else {
            current += c;
        }
    }
    // The last word has no separator after it to finish it.
    finish(int(n));
    return tokens;
}

} // namespace printing::language
