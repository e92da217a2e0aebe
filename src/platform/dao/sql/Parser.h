#pragma once

#include "platform/dao/sql/Expr.h"
#include "platform/dao/sql/Token.h"
#include "platform/dao/sql/Translate.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace dao::sql {

// Reads one text of the engine's dialect and writes its SQLite form.
class Parser {
public:
    // errorNumber: the number raised for a faulty expression (3075 in a
    // query, 3077 in a criteria).
    Parser(const QString& text, int errorNumber);

    Translation statement();
    Expr criteria();

private:
    // Tokens.
    const Token& peek(size_t ahead = 0) const;
    const Token& take();
    bool acceptWord(const char* upper);
    bool acceptSymbol(const char* s);
    void expectWord(const char* upper, int number);
    void expectSymbol(const char* s, int number);
    bool atClauseEnd() const;
    [[noreturn]] void fail(int number) const;
    QString takeName(int number);

    // Expressions, lowest precedence first.
    Expr expression();
    Expr disjunction();
    Expr conjunction();
    Expr negation();
    Expr comparison();
    Expr concatenation();
    Expr additive();
    Expr modulo();
    Expr integerDivision();
    Expr multiplicative();
    Expr signedTerm();
    Expr power();
    Expr primary();
    Expr reference(QString first);
    Expr functionCall(const QString& name);
    Expr inOperand(Expr value, bool negated);
    Expr binary(QString op, Expr left, Expr right) const;

    // Statements.
    void parameterDeclarations();
    QString selectStatement(Translation* top);
    QString selectCore(Translation* top, QString* limit);
    QString selectList();
    QString fromList(bool* hasJoin);
    QString joinedSource(bool* hasJoin);
    QString source(bool* hasJoin, bool leftmost);
    QString optionalAlias();
    QString orderByList();
    QString groupByList();
    QString targetColumn(int number);
    QString insertStatement();
    QString updateStatement();
    QString deleteStatement();
    QString createTable(Translation* t);
    QString dropTable(Translation* t);

    QString condition(const Expr& e) const;
    QString value(const Expr& e) const;

    const QString& text_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int expressionError_;
    bool allowAllColumns_ = false;  // "*" and "t.*" stand only as a whole SELECT item
    QStringList parameters_;
    QList<int> parameterTypes_;
};

} // namespace dao::sql
