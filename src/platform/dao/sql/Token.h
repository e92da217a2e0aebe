#pragma once

#include <QString>
#include <vector>

namespace dao::sql {

struct Token {
    enum class Kind { Word, Name, String, Number, Date, Symbol, End };
    Kind kind = Kind::End;
    QString text;   // a Name without its brackets, a String without quotes
    qsizetype position = 0;

    bool isWord(const char* upper) const
    {
        return kind == Kind::Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char* s) const { return kind == Kind::Symbol && text == QLatin1String(s); }
    // A bare word or a bracketed name: anything that can name an object.
    bool isName() const { return kind == Kind::Word || kind == Kind::Name; }
};

// Words of the dialect's clauses and operators: a column of such a name is
// written in brackets.
bool isReservedWord(const Token& t);

// Splits an engine SQL text into tokens, the last one of kind End. Quoted
// texts, bracketed names and #date# literals are single tokens kept
// verbatim. Throws the engine's syntax error on an unclosed quote, bracket
// or date, or a character the dialect does not know.
std::vector<Token> tokenize(const QString& text, int errorNumber);

} // namespace dao::sql
