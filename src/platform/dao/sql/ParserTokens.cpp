#include "platform/dao/sql/Parser.h"
#include "platform/dao/sql/SyntaxError.h"

namespace dao::sql {

Parser::Parser(const QString& text, int errorNumber)
    : text_(text), tokens_(tokenize(text, errorNumber)), expressionError_(errorNumber)
{
}

const Token& Parser::peek(size_t ahead) const
{
    const size_t i = pos_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

const Token& Parser::take()
{
    const Token& t = peek();
    if (pos_ + 1 < tokens_.size())
        ++pos_;
    return t;
}

bool Parser::acceptWord(const char* upper)
{
    if (!peek().isWord(upper))
        return false;
    take();
    return true;
}

bool Parser::acceptSymbol(const char* s)
{
    if (!peek().isSymbol(s))
        return false;
    take();
    return true;
}

void Parser::expectWord(const char* upper, int number)
{
    if (!acceptWord(upper))
        fail(number);
}

void Parser::expectSymbol(const char* s, int number)
{
    if (!acceptSymbol(s))
        fail(number);
}

// Clause keywords after which no alias or further item can follow.
bool Parser::atClauseEnd() const
{
    const Token& t = peek();
    return t.kind == Token::Kind::End || t.isSymbol(";") || t.isSymbol(")") || isReservedWord(t);
}

// The detail names the text from the token at fault on, as the engine
// quotes the expression it could not read.
void Parser::fail(int number) const
{
    const QString rest = text_.mid(peek().position).trimmed();
    throwSyntaxError(number, rest.isEmpty() ? text_.trimmed() : rest.left(80));
}

QString Parser::takeName(int number)
{
    if (!peek().isName() || isReservedWord(peek()))
        fail(number);
    return take().text;
}

} // namespace dao::sql
