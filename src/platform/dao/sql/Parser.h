#pragma once

#include "platform/dao/sql/Expr.h"
#include "platform/dao/sql/Token.h"
#include "platform/dao/sql/Translate.h"

#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace dao::sql {

// Reads one text of the engine's dialect and writes its SQLite form.
class Parser {
public:
    // Past these the engine's "query too complex" is raised, well before the
    // recursion of the parser or of a walk of the tree can exhaust the stack.
    static constexpr int kMaxNesting = 100;  // parentheses, signs, NOT, subqueries
    static constexpr int kMaxDepth = 500;    // levels of one expression tree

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
    // Sets the node's depth from its arguments; raises past kMaxDepth.
    static Expr& measured(Expr& e);

    // Counts one level of recursion of the parser for its lifetime.
    class Nesting {
    public:
        explicit Nesting(Parser& p);
        ~Nesting() { --parser_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // Statements.
    // A source of FROM: a table, or a subquery (no table).
    struct Source {
        QString table;
        std::optional<QString> alias;
    };
    void parameterDeclarations();
    QString selectStatement(Translation* top);
    QString selectCore(Translation* top, QString* limit);
    // The aliases of the items go into `aliases` when given.
    QString selectList(QStringList* aliases = nullptr);
    QString fromList(bool* hasJoin, std::vector<Source>* sources);
    QString joinedSource(bool* hasJoin, std::vector<Source>* sources);
    QString source(bool* hasJoin, bool leftmost, std::vector<Source>* sources);
    std::optional<QString> optionalAlias();
    static QString aliasClause(const std::optional<QString>& alias);
    // `shape`: told the order's columns when the terms are all columns of its table, sorted up.
    QString orderByList(QueryShape* shape = nullptr);
    QString groupByList();
    QString targetColumn(int number);
    QString insertStatement();
    QString updateStatement();
    QString deleteStatement();
    QString createTable(Translation* t);
    QString createView();
    QString dropTable(Translation* t);

    QString condition(const Expr& e) const;
    QString value(const Expr& e) const;

    const QString& text_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int expressionError_;
    bool allowAllColumns_ = false;  // "*" and "t.*" stand only as a whole SELECT item
    int aggregateCalls_ = 0;        // Count, Sum, ... read so far
    int nesting_ = 0;
    QStringList topAliases_;        // of the outermost select list
    QStringList parameters_;
    QList<int> parameterTypes_;
};

} // namespace dao::sql
