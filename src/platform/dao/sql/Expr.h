#pragma once

#include <QString>
#include <vector>

namespace dao::sql {

// One node of a parsed expression of the engine's dialect.
struct Expr {
    enum class Kind {
        Column,      // qualifier.name or name
        AllColumns,  // * or qualifier.*
        Number,
        String,
        Date,        // text: the stored form
        Null,
        Boolean,     // text: "1" true, "0" false
        Parameter,   // text: the 1-based position among PARAMETERS
        Unary,       // text: "-", "+", "NOT"
        Binary,      // text: the operator, upper case ("MOD", "AND", "&", "=", ...)
        Like,        // args: value, pattern
        Between,     // args: value, low, high
        InList,      // args: value, items...
        InSelect,    // args: value; sql: the subquery
        IsNull,      // args: value
        Function,    // text: lower-case name without "$"; args
        CountAll,    // Count(*)
        Subquery,    // sql
        Exists,      // sql
    };

    Kind kind = Kind::Null;
    QString text;
    QString qualifier;
    QString sql;
    bool negated = false;  // NOT LIKE, NOT BETWEEN, NOT IN, IS NOT NULL, NOT EXISTS
    std::vector<Expr> args;
    // Levels of the tree from this node down; every walk of it recurses
    // that deep, so the parser refuses a tree past a fixed depth.
    int depth = 1;

    bool isColumn() const { return kind == Kind::Column; }
    // A test whose SQLite result is 1/0 where the engine gives -1/0.
    bool isCondition() const;
};

} // namespace dao::sql
