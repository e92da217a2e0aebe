#pragma once

#include "printing/language/Keywords.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// A statement cut into tokens, each with its priority (0 for operands).
namespace printing::language {

struct Token {
    QString text;          // as read; a text literal keeps its opening quote
    QVariant value;        // once computed
    bool computed = false;
    int priority = 0;
    int position = 0;      // where the token ends in the statement

    bool isLiteral() const { return !computed && text.startsWith(QLatin1Char('"')); }
    QString keyword() const { return text.toUpper(); }
    static Token result(const QVariant& v);
};

// The words that shape the script (conditions, loops, forms) rather than
// compute: the statement layer takes them as they are read.
bool isStatementWord(const QString& upper);

struct TokenizerState {
    bool conditionMode = false;
    int depth = 0;
};

// Called for each statement word with the tokens read so far; without a
// handler the word is dropped.
using StatementWordHandler = std::function<void(const QString& word, int position, QList<Token>& tokens)>;

QList<Token> tokenize(const QString& statement, const Keywords& keywords, TokenizerState& state,
                      const StatementWordHandler& onWord = {});

} // namespace printing::language
