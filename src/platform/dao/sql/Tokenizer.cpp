/*
 * Cuts an SQL text into tokens in one pass from left to right. run() skips blanks and asks next()
 * for a token at a time, and next() picks a reader from the first character. The readers share the
 * cursor i_ and leave it just past what they took, which is what moves the loop forward. Text that
 * fits no reader, or is left unclosed, goes to throwSyntaxError with the caller's error number and
 * the whole text.
 */
#include "platform/dao/sql/SyntaxError.h"
#include "platform/dao/sql/Token.h"

namespace dao::sql {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

class Scanner {
public:
    Scanner(const QString& text, int errorNumber) : s_(text), error_(errorNumber) {}

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        while (true) {
            while (i_ < s_.size() && s_[i_].isSpace())
                ++i_;
            if (i_ >= s_.size())
                break;
            tokens.push_back(next());
        }
        // Even an empty text yields this one token, placed at the text's length.
        tokens.push_back(Token{Token::Kind::End, QString(), s_.size()});
        return tokens;
    }

private:
    Token next()
    {
        // Kept before a reader moves the cursor, so the position is that of the opening quote or
        // bracket, not of the content.
        const qsizetype start = i_;
        const QChar c = s_[i_];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return {Token::Kind::String, quoted(c), start};
        if (c == QLatin1Char('['))
            return {Token::Kind::Name, delimited(QLatin1Char(']')), start};
        if (c == QLatin1Char('#'))
            return {Token::Kind::Date, delimited(QLatin1Char('#')).trimmed(), start};
        // A leading point starts a number only before a digit: .5 is a number, while the point of
        // a.b goes to symbol().
        if (c.isDigit() || (c == QLatin1Char('.') && i_ + 1 < s_.size() && s_[i_ + 1].isDigit()))
            return {Token::Kind::Number, number(), start};
        if (isWordStart(c)) {
            while (i_ < s_.size() && isWordPart(s_[i_]))
                ++i_;
            if (i_ < s_.size() && s_[i_] == QLatin1Char('$'))  // Left$, Mid$...
                ++i_;
            return {Token::Kind::Word, s_.mid(start, i_ - start), start};
        }
        return {Token::Kind::Symbol, symbol(), start};
    }

    // Quotes inside are doubled, as in 'l''été'.
    QString quoted(QChar quote)
    {
        QString out;
        ++i_;
        while (true) {
            if (i_ >= s_.size())
                throwSyntaxError(error_, s_);
            if (s_[i_] == quote) {
                // A doubled quote must be looked for before the closing one, or 'l''été' would end
                // after the l.
                if (i_ + 1 < s_.size() && s_[i_ + 1] == quote) {
                    out += quote;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return out;
            }
            out += s_[i_++];
        }
    }

    QString delimited(QChar close)
    {
        const qsizetype from = ++i_;
        while (i_ < s_.size() && s_[i_] != close)
            ++i_;
        if (i_ >= s_.size())
            throwSyntaxError(error_, s_);
        // The length uses the cursor on the closing mark, then the cursor steps past it: for [ab],
        // from is 1, the cursor goes from 3 to 4 and the text is ab.
        return s_.mid(from, i_++ - from);
    }

    QString number()
    {
        const qsizetype from = i_;
        while (i_ < s_.size() && s_[i_].isDigit())
            ++i_;
        if (i_ < s_.size() && s_[i_] == QLatin1Char('.')) {
            ++i_;
            while (i_ < s_.size() && s_[i_].isDigit())
                ++i_;
        }
        if (i_ < s_.size() && (s_[i_] == QLatin1Char('E') || s_[i_] == QLatin1Char('e'))) {
            // Looks ahead with j and moves the cursor only once a digit is found. In 12E+ the
            // cursor stays on the E, and the check below refuses the text.
            qsizetype j = i_ + 1;
            if (j < s_.size() && (s_[j] == QLatin1Char('+') || s_[j] == QLatin1Char('-')))
                ++j;
            if (j < s_.size() && s_[j].isDigit()) {
                i_ = j;
                while (i_ < s_.size() && s_[i_].isDigit())
                    ++i_;
            }
        }
        if (i_ < s_.size() && isWordStart(s_[i_]))  // 12abc
            throwSyntaxError(error_, s_);
        return s_.mid(from, i_ - from);
    }

    QString symbol()
    {
        // Tried before the single characters, or <= would come out as < and =.
        static const char* const twoChars[] = {"<=", ">=", "<>"};
        for (const char* two : twoChars) {
            if (s_.mid(i_, 2) == QLatin1String(two)) {
                i_ += 2;
                return QLatin1String(two);
            }
        }
        const QChar c = s_[i_];
        if (QStringLiteral("=<>(),;.!*/\\+-&^").contains(c)) {
            ++i_;
            return QString(c);
        }
        throwSyntaxError(error_, s_);
    }

    // Held by reference: the text must outlive the scanner, which tokenize() ensures by using it
    // within one expression.
    const QString& s_;
    int error_;
    qsizetype i_ = 0;
};

} // namespace

std::vector<Token> tokenize(const QString& text, int errorNumber)
{
    return Scanner(text, errorNumber).run();
}

} // namespace dao::sql
