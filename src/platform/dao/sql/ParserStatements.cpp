/*
 * Reads the tokens of one SQL statement and writes it again as text for SQLite. statement() takes
 * an optional PARAMETERS list, chooses a routine by the opening word, then accepts nothing more
 * than a closing semicolon. The clause routines move one shared cursor forward and return text, so
 * they have to run in the order of the clauses. Expressions arrive as Expr trees, which can still
 * be altered before condition() or value() writes them. Facts beside the text, such as a created
 * table's columns or the place of a WHERE condition, go into the Translation. Unexpected tokens
 * end the work through fail(), which throws.
 */
#include "platform/dao/sql/ExprWriter.h"
#include "platform/dao/sql/Parser.h"
#include "platform/dao/sql/SyntaxError.h"
#include "platform/dao/storage/Types.h"
#include "platform/dao/sql/Dialect.h"

namespace dao::sql {

namespace {

struct TypeWord {
    const char* word;
    int type;
};

// PARAMETERS and CREATE TABLE type words, as the engine reads them.
constexpr TypeWord kTypeWords[] = {
    {"TEXT", dbText}, {"CHAR", dbText}, {"VARCHAR", dbText}, {"STRING", dbText}, {"ALPHANUMERIC", dbText},
    {"MEMO", dbMemo}, {"LONGTEXT", dbMemo}, {"NOTE", dbMemo}, {"LONGCHAR", dbMemo},
    {"LONG", dbLong}, {"INTEGER4", dbLong}, {"INT", dbLong}, {"COUNTER", dbLong}, {"AUTOINCREMENT", dbLong},
    {"INTEGER", dbInteger}, {"SHORT", dbInteger}, {"SMALLINT", dbInteger}, {"INTEGER2", dbInteger},
    {"BYTE", dbByte}, {"INTEGER1", dbByte}, {"TINYINT", dbByte},
    {"DOUBLE", dbDouble}, {"FLOAT", dbDouble}, {"FLOAT8", dbDouble}, {"NUMBER", dbDouble}, {"NUMERIC", dbDouble},
    {"SINGLE", dbSingle}, {"REAL", dbSingle}, {"FLOAT4", dbSingle},
    {"CURRENCY", dbCurrency}, {"MONEY", dbCurrency},
    {"DATETIME", dbDate}, {"DATE", dbDate}, {"TIME", dbDate}, {"TIMESTAMP", dbDate},
    {"YESNO", dbBoolean}, {"BIT", dbBoolean}, {"LOGICAL", dbBoolean}, {"BOOLEAN", dbBoolean},
    {"LONGBINARY", dbLongBinary}, {"BINARY", dbLongBinary}, {"OLEOBJECT", dbLongBinary},
    {"IMAGE", dbLongBinary}, {"GENERAL", dbLongBinary},
};

// Looks at the token without taking it, so createTable() can still test the same word for COUNTER
// afterwards. The result -1 means that the token is no word or no known type; callers test for a
// value below zero.
int typeOfWord(const Token& t)
{
    if (t.kind != Token::Kind::Word)
        return -1;
    for (const TypeWord& w : kTypeWords) {
        if (t.isWord(w.word))
            return w.type;
    }
    return -1;
}

// Declared types keep SQLite's affinity right (text stays text, numbers
// numeric) and the engine's type readable.
QString columnDeclaration(const ColumnDefinition& c)
{
    QString decl;
    // SQLite accepts AUTOINCREMENT only after exactly INTEGER PRIMARY KEY, so a counter leaves
    // before the switch and gets neither the LONG type nor a NOT NULL.
    if (c.autoIncrement)
        return quoteName(c.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    // The collation belongs to the column, so comparisons and sorts on it follow that collation
    // without naming it again.
    const QString collate = QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
    // SQLite derives the affinity from parts of the type word: CHAR and TEXT give text, DOUB gives
    // real, while SHORT, LONG and DATETIME match none of its patterns and become numeric.
    switch (c.type) {
    case dbText: decl = QStringLiteral("VARCHAR(%1)").arg(c.size) + collate; break;
    case dbMemo: decl = QStringLiteral("LONGTEXT") + collate; break;
    case dbBoolean: decl = QStringLiteral("BOOLEAN"); break;
    case dbByte: decl = QStringLiteral("BYTE"); break;
    case dbInteger: decl = QStringLiteral("SHORT"); break;
    case dbLong: decl = QStringLiteral("LONG"); break;
    case dbCurrency: decl = QStringLiteral("CURRENCY"); break;
    case dbSingle: decl = QStringLiteral("SINGLE"); break;
    case dbDouble: decl = QStringLiteral("DOUBLE"); break;
    case dbDate: decl = QStringLiteral("DATETIME"); break;
    default: decl = QStringLiteral("LONGBINARY"); break;
    }
    return quoteName(c.name) + QLatin1Char(' ') + decl + (c.required ? QStringLiteral(" NOT NULL") : QString());
}

// A later item of a SELECT list may name an earlier item's alias
// ("SUM(Qtt) AS SumQtt, ... SumTot / SumQtt"): SQLite does not resolve
// those, so the aliased expression is put in its place.
void substituteAliases(Expr& e, const std::vector<std::pair<QString, const Expr*>>& aliases)
{
    // A bare name can mean an alias; "T.Qtt" names a column of a table and is left as it is.
    if (e.kind == Expr::Kind::Column && e.qualifier.isEmpty()) {
        for (const auto& [alias, aliased] : aliases) {
            if (alias.compare(e.text, Qt::CaseInsensitive) != 0)
                continue;
            if (aliased->kind == Expr::Kind::Column && aliased->text.compare(e.text, Qt::CaseInsensitive) == 0)
                return;  // "Code AS Code": the column itself
            // The copy is not searched again. Its own aliases were replaced before it was stored,
            // and a second pass over "Qtt + 1 AS Qtt" would put Qtt + 1 into itself without end.
            e = *aliased;
            return;
        }
        return;
    }
    for (Expr& a : e.args)
        substituteAliases(a, aliases);
}

} // namespace

QString Parser::condition(const Expr& e) const { return writeCondition(e); }
QString Parser::value(const Expr& e) const { return writeValue(e); }

Translation Parser::statement()
{
    Translation t;
    if (acceptWord("PARAMETERS"))
        parameterDeclarations();
    // This refers to the token, not to the cursor, so the test after the branches still sees the
    // opening word.
    const Token& first = peek();
    if (first.isWord("SELECT")) {
        t.sql = selectStatement(&t);
        // selectCore() leaves INTO out of the text it returns and records the table, so "SELECT a
        // INTO t FROM s" becomes CREATE TABLE t AS SELECT a FROM s.
        if (t.isSelectInto)
            t.sql = QStringLiteral("CREATE TABLE %1 AS %2").arg(quoteName(t.intoTable), t.sql);
        t.isAction = t.isSelectInto;
    } else if (first.isWord("INSERT")) {
        t.sql = insertStatement();
    } else if (first.isWord("UPDATE")) {
        t.sql = updateStatement();
    } else if (first.isWord("DELETE")) {
        t.sql = deleteStatement();
    } else if (first.isWord("CREATE") && peek(1).isWord("VIEW")) {
        t.sql = createView();
    } else if (first.isWord("CREATE")) {
        t.sql = createTable(&t);
    } else if (first.isWord("DROP")) {
        t.sql = dropTable(&t);
    } else {
        fail(kInvalidStatement);  // TRANSFORM among them: no query of the program uses it
    }
    // Schema statements count as actions too; a SELECT does so only through the INTO case above.
    t.isAction = t.isAction || !first.isWord("SELECT");
    // One semicolon may close the text. A second statement after it raises kTrailingCharacters.
    acceptSymbol(";");
    if (peek().kind != Token::Kind::End)
        fail(kTrailingCharacters);
    t.parameters = parameters_;
    t.parameterTypes = parameterTypes_;
    return t;
}

Expr Parser::criteria()
{
    // A criteria is a bare expression: even a closing semicolon left after it is an error,
    // reported under the number given to the constructor.
    Expr e = expression();
    if (peek().kind != Token::Kind::End)
        fail(expressionError_);
    return e;
}

// PARAMETERS [name] Type, name Type;
void Parser::parameterDeclarations()
{
    // PARAMETERS itself is already taken. The semicolon after the list is required, since it
    // separates the declarations from the statement.
    do {
        const QString name = takeName(kSelectSyntax);
        const int type = typeOfWord(peek());
        if (type < 0)
            fail(kSelectSyntax);
        take();
        // The size is checked for its form and then dropped; the type alone is kept.
        if (acceptSymbol("(")) {  // Text(50)
            if (peek().kind != Token::Kind::Number)
                fail(kSelectSyntax);
            take();
            expectSymbol(")", kSelectSyntax);
        }
        // Both lists grow together, so a name and its type share the same index.
        parameters_ << name;
        parameterTypes_ << type;
    } while (acceptSymbol(","));
    expectSymbol(";", kSelectSyntax);
}

QString Parser::selectStatement(Translation* top)
{
    // This object lives until the method returns, so a nested SELECT is read while the outer one's
    // level is still held.
    const Nesting level(*this);
    QString limit;
    QString sql = selectCore(top, &limit);
    // The shape describes rows of a single table, which a UNION no longer gives. Later branches
    // get a null top, so they cannot fill it again.
    if (top && peek().isWord("UNION"))
        top->shape = {};
    while (acceptWord("UNION")) {
        // SQLite takes LIMIT only at the end of a whole compound SELECT, so a TOP in a later
        // branch is refused.
        QString unionLimit;
        sql += acceptWord("ALL") ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ");
        sql += selectCore(nullptr, &unionLimit);
        if (!unionLimit.isEmpty())
            fail(kSelectSyntax);
    }
    if (acceptWord("ORDER")) {
        expectWord("BY", kOrderByClause);
        // Taken before the clause is appended, so the offset points at the space in front of ORDER
        // BY. It is stored only when orderByList() accepted every term.
        const qsizetype orderByAt = sql.size();
        const bool single = top && top->shape.isSingleTable();
        sql += QStringLiteral(" ORDER BY ") + orderByList(single ? &top->shape : nullptr);
        if (single && !top->shape.orderTerms.isEmpty())
            top->shape.orderByAt = orderByAt;
    }
    if (acceptWord("WITH")) {  // WITH OWNERACCESS OPTION: permissions only
        expectWord("OWNERACCESS", kSelectSyntax);
        expectWord("OPTION", kSelectSyntax);
    }
    // TOP stands at the front of the source text, but LIMIT must come after ORDER BY; that is why
    // selectCore() hands the count back instead of writing it.
    if (!limit.isEmpty()) {
        sql += QStringLiteral(" LIMIT ") + limit;
        // Going on after a row would count TOP from there.
        if (top) {
            top->shape.orderTerms.clear();
            top->shape.orderFields.clear();
        }
    }
    return sql;
}

QString Parser::selectCore(Translation* top, QString* limit)
{
    // Reads one SELECT up to its HAVING clause. UNION, ORDER BY and LIMIT belong to
    // selectStatement(), because they apply to the combined result.
    expectWord("SELECT", kSelectSyntax);
    bool distinct = false;
    bool distinctRow = false;
    if (acceptWord("DISTINCT"))
        distinct = true;
    else if (acceptWord("DISTINCTROW"))
        distinctRow = true;
    else
        acceptWord("ALL");
    if (acceptWord("TOP")) {
        // LIMIT counts rows, so "TOP 2.5" and "TOP 10 PERCENT" are both refused.
        if (peek().kind != Token::Kind::Number || peek().text.contains(QLatin1Char('.')))
            fail(kSelectSyntax);
        *limit = take().text;
        if (peek().isWord("PERCENT"))
            fail(kSelectSyntax);
    }
    // The counter runs on across the statement, so its rise during the list is what matters: 2
    // before and 3 after means that this list holds an aggregate.
    const int aggregatesBefore = aggregateCalls_;
    // The outermost list leaves its aliases in topAliases_, which orderByList() reads later to
    // tell an alias from a column.
    const QString list = selectList(top ? &topAliases_ : nullptr);
    const bool aggregated = aggregateCalls_ > aggregatesBefore;
    if (acceptWord("INTO")) {
        // A null top means a sub-select, a later UNION branch or the source of an INSERT, and none
        // of these can create a table.
        if (!top)
            fail(kSelectSyntax);
        top->isSelectInto = true;
        top->intoTable = takeName(kSelectSyntax);
    }
    bool hasJoin = false;
    std::vector<Source> sources;
    QString sql;
    if (acceptWord("FROM"))
        sql += QStringLiteral(" FROM ") + fromList(&hasJoin, &sources);
    qsizetype conditionAt = -1;
    if (acceptWord("WHERE")) {
        sql += QStringLiteral(" WHERE ");
        // This offset counts from the start of the FROM part, since the text in front of it is
        // joined on at the end.
        conditionAt = sql.size();
        sql += condition(expression());
    }
    bool grouped = false;
    if (acceptWord("GROUP")) {
        expectWord("BY", kSelectSyntax);
        sql += QStringLiteral(" GROUP BY ") + groupByList();
        grouped = true;
    }
    // HAVING without GROUP BY still folds the rows into a group, so it sets the same flag.
    if (acceptWord("HAVING")) {
        sql += QStringLiteral(" HAVING ") + condition(expression());
        grouped = true;
    }
    // DISTINCTROW drops rows that repeat a whole record: with one table every
    // record is already distinct; over a join, DISTINCT does it.
    const bool writeDistinct = distinct || (distinctRow && hasJoin);
    const QString head = QStringLiteral("SELECT");
    const QString distinctWord = writeDistinct ? QStringLiteral("DISTINCT ") : QString();
    // The shape is filled only when each result row stands for one record of one named table. The
    // count of sources rules out comma lists, which leave hasJoin false, and an empty table name
    // marks a sub-select.
    if (top && !writeDistinct && !aggregated && !grouped && !hasJoin && sources.size() == 1
        && !sources.front().table.isEmpty()) {
        const Source& from = sources.front();
        top->shape.table = from.table;
        // Once a table has an alias, SQLite no longer knows it by its own name in that SELECT, so
        // the alias comes first.
        top->shape.qualifier = quoteName(from.alias.value_or(from.table));
        // Offset 6, the space just after SELECT.
        top->shape.selectListAt = head.size();
        // Makes the offset count from the start of the full text. Leaving name quotes aside,
        // "SELECT Code FROM T WHERE " has 6 + 1 + 0 + 4 + 14 = 25 characters, and the condition
        // starts at 25.
        if (conditionAt >= 0)
            top->shape.conditionAt = head.size() + 1 + distinctWord.size() + list.size() + conditionAt;
    }
    return head + QLatin1Char(' ') + distinctWord + list + sql;
}

QString Parser::selectList(QStringList* aliasesOut)
{
    std::vector<std::pair<QString, Expr>> items;
    QStringList written;
    // Only items that need a made-up name use up a number: "a, b + 1, c * 2" gives Expr1000 to the
    // second item and Expr1001 to the third.
    int unnamed = 1000;
    do {
        Expr e;
        // Looks up to two tokens ahead to tell "*", "T.*" and "T!*" from an expression. The flag
        // is up for this one call of primary() alone.
        if (peek().isSymbol("*") || ((peek(1).isSymbol(".") || peek(1).isSymbol("!")) && peek(2).isSymbol("*"))) {
            allowAllColumns_ = true;
            e = primary();
            allowAllColumns_ = false;
        } else {
            e = expression();
        }
        // Built anew for each item, because emplace_back() below may move the stored expressions
        // and leave older pointers dangling.
        std::vector<std::pair<QString, const Expr*>> aliases;
        for (const auto& item : items) {
            if (!item.first.isEmpty())
                aliases.emplace_back(item.first, &item.second);
        }
        // Done before the item's own alias is read, so in "Qtt + 1 AS Qtt" the inner Qtt is still
        // the column. Working on the tree keeps "a + b AS s" a single operand in "s * 2".
        substituteAliases(e, aliases);
        QString alias;
        if (acceptWord("AS"))
            alias = takeName(kSelectSyntax);
        QString text = value(e);
        // Aliases written in the statement are reported; the generated Expr names are not.
        if (!alias.isEmpty() && aliasesOut)
            aliasesOut->append(alias);
        if (!alias.isEmpty())
            text += QStringLiteral(" AS ") + quoteName(alias);
        else if (e.kind != Expr::Kind::Column && e.kind != Expr::Kind::AllColumns)
            text += QStringLiteral(" AS ") + quoteName(QStringLiteral("Expr%1").arg(unnamed++));  // the engine's names
        written << text;
        items.emplace_back(alias, std::move(e));
    } while (acceptSymbol(","));
    return written.join(QLatin1String(", "));
}

QString Parser::orderByList(QueryShape* shape)
{
    QStringList terms;
    // Columns of the table, sorted up: a row's place in the order is told
    // by their values. A name that is also an alias of the select list
    // sorts on that alias, which need not be the column.
    bool byColumns = shape != nullptr;
    QStringList fields;
    QStringList columnTerms;
    do {
        const Expr e = expression();
        QString term = withTextCollation(e, value(e));
        // Kept without DESC, because the shape holds the bare sort expressions.
        const QString column = term;
        bool up = true;
        if (acceptWord("DESC")) {
            term += QStringLiteral(" DESC");
            up = false;
        } else {
            acceptWord("ASC");
        }
        terms << term;
        // After the first term that does not qualify, the rest are still written but no longer
        // examined.
        if (!byColumns)
            continue;
        // A qualified name must match the alias or table in the shape, in quoted form; a bare name
        // must not be an alias of the list.
        const bool ownColumn = e.kind == Expr::Kind::Column
            && (e.qualifier.isEmpty() ? !topAliases_.contains(e.text, Qt::CaseInsensitive)
                                      : quoteName(e.qualifier).compare(shape->qualifier, Qt::CaseInsensitive) == 0);
        byColumns = up && ownColumn;
        fields << e.text;
        columnTerms << column;
    } while (acceptSymbol(","));
    // All or nothing: "Code, Nom DESC" leaves the shape's lists untouched, although both terms are
    // in the returned text.
    if (byColumns) {
        shape->orderTerms = columnTerms;
        shape->orderFields = fields;
    }
    return terms.join(QLatin1String(", "));
}

QString Parser::groupByList()
{
    QStringList terms;
    do {
        const Expr e = expression();
        // Terms get the same collation treatment as in ORDER BY, so grouping and sorting treat
        // text alike.
        terms << withTextCollation(e, value(e));
    } while (acceptSymbol(","));
    return terms.join(QLatin1String(", "));
}

QString Parser::fromList(bool* hasJoin, std::vector<Source>* sources)
{
    QStringList written;
    do
        written << joinedSource(hasJoin, sources);
    while (acceptSymbol(","));
    return written.join(QLatin1String(", "));
}

QString Parser::joinedSource(bool* hasJoin, std::vector<Source>* sources)
{
    // Joins are read from left to right in a loop, each adding its right side and condition to the
    // text so far. Only the first source may lose its parentheses.
    QString sql = source(hasJoin, true, sources);
    while (true) {
        QString kind;
        if (acceptWord("INNER"))
            kind = QStringLiteral("INNER JOIN");
        else if (acceptWord("LEFT"))
            kind = QStringLiteral("LEFT JOIN");
        else if (acceptWord("RIGHT"))
            kind = QStringLiteral("RIGHT JOIN");
        else
            return sql;
        // OUTER adds no meaning after LEFT or RIGHT and is dropped; after INNER it stays unread
        // and fails as a missing JOIN.
        if (!kind.startsWith(QLatin1String("INNER")))
            acceptWord("OUTER");
        expectWord("JOIN", kJoinSyntax);
        *hasJoin = true;
        const QString right = source(hasJoin, false, sources);
        expectWord("ON", kJoinSyntax);
        // arg() with several texts fills the places in one pass, so a "%1" inside a name or a text
        // literal stays as it is.
        sql += QStringLiteral(" %1 %2 ON %3").arg(kind, right, condition(expression()));
    }
}

// The engine puts each join of a chain in parentheses; a leading group
// reads the same without them, a group on the right keeps them.
QString Parser::source(bool* hasJoin, bool leftmost, std::vector<Source>* sources)
{
    if (acceptSymbol("(")) {
        if (peek().isWord("SELECT")) {
            const QString sub = selectStatement(nullptr);
            expectSymbol(")", kFromClause);
            const std::optional<QString> alias = optionalAlias();
            // The empty table name tells selectCore() that this source is not a table.
            sources->push_back({QString(), alias});
            return QLatin1Char('(') + sub + QLatin1Char(')') + aliasClause(alias);
        }
        const Nesting level(*this);
        const QString inner = joinedSource(hasJoin, sources);
        expectSymbol(")", kFromClause);
        // "(A INNER JOIN B ON x) INNER JOIN C ON y" already groups to the left without
        // parentheses. On the right side they decide which tables are joined first.
        return leftmost ? inner : QLatin1Char('(') + inner + QLatin1Char(')');
    }
    const QString table = takeName(kFromClause);
    const std::optional<QString> alias = optionalAlias();
    sources->push_back({table, alias});
    return quoteName(table) + aliasClause(alias);
}

std::optional<QString> Parser::optionalAlias()
{
    // After AS a name is required. Without it, a reserved word is left unread, so the WHERE in
    // "FROM T WHERE" does not become an alias.
    if (acceptWord("AS"))
        return takeName(kFromClause);
    if (peek().isName() && !isReservedWord(peek()))
        return take().text;
    return std::nullopt;
}

QString Parser::aliasClause(const std::optional<QString>& alias)
{
    return alias ? QStringLiteral(" AS ") + quoteName(*alias) : QString();
}

// A column of INSERT or UPDATE: SQLite takes no table prefix there.
QString Parser::targetColumn(int number)
{
    // The first name is taken for the column until a following "." or "!" shows that it was the
    // table: "Clients.Code" gives Code.
    QString name = takeName(number);
    if (acceptSymbol(".") || acceptSymbol("!"))
        name = takeName(number);
    return quoteName(name);
}

QString Parser::insertStatement()
{
    expectWord("INSERT", kInsertInto);
    expectWord("INTO", kInsertInto);
    QString sql = QStringLiteral("INSERT INTO ") + quoteName(takeName(kInsertInto));
    if (acceptSymbol("(")) {
        QStringList columns;
        do {
            columns << targetColumn(kInsertInto);
        } while (acceptSymbol(","));
        expectSymbol(")", kInsertInto);
        sql += QStringLiteral(" (") + columns.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    // One row of values is read here. Whether their number fits the columns is left for SQLite to
    // check.
    if (acceptWord("VALUES")) {
        expectSymbol("(", kInsertInto);
        QStringList values;
        do
            values << value(expression());
        while (acceptSymbol(","));
        expectSymbol(")", kInsertInto);
        return sql + QStringLiteral(" VALUES (") + values.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    if (!peek().isWord("SELECT"))
        fail(kInsertInto);
    // The null top keeps INTO out of this SELECT and records no shape for it.
    return sql + QLatin1Char(' ') + selectStatement(nullptr);
}

QString Parser::updateStatement()
{
    expectWord("UPDATE", kUpdateStatement);
    QString sql = QStringLiteral("UPDATE ") + quoteName(takeName(kUpdateStatement));
    expectWord("SET", kUpdateStatement);  // an UPDATE over a join stops here
    QStringList sets;
    do {
        const QString column = targetColumn(kUpdateStatement);
        // The first "=" is the assignment and is taken here; what follows is left to expression().
        expectSymbol("=", kUpdateStatement);
        sets << column + QStringLiteral(" = ") + value(expression());
    } while (acceptSymbol(","));
    sql += QStringLiteral(" SET ") + sets.join(QLatin1String(", "));
    if (acceptWord("WHERE"))
        sql += QStringLiteral(" WHERE ") + condition(expression());
    return sql;
}

// DELETE [*|table.*] FROM table [WHERE ...]
QString Parser::deleteStatement()
{
    expectWord("DELETE", kInvalidStatement);
    // Accepts "DELETE FROM T", "DELETE * FROM T" and "DELETE T.* FROM T". The name before the star
    // is read and dropped; the table after FROM is the one written.
    if (!acceptSymbol("*") && !peek().isWord("FROM")) {
        takeName(kFromClause);
        if (!acceptSymbol(".") && !acceptSymbol("!"))
            fail(kFromClause);
        expectSymbol("*", kFromClause);
    }
    expectWord("FROM", kFromClause);
    QString sql = QStringLiteral("DELETE FROM ") + quoteName(takeName(kFromClause));
    if (acceptWord("WHERE"))
        sql += QStringLiteral(" WHERE ") + condition(expression());
    return sql;
}

QString Parser::createTable(Translation* t)
{
    expectWord("CREATE", kCreateTable);
    expectWord("TABLE", kCreateTable);
    t->isSchemaChange = true;
    t->schemaTable = takeName(kCreateTable);
    expectSymbol("(", kCreateTable);
    QStringList declarations;
    do {
        ColumnDefinition c;
        c.name = takeName(kFieldDefinition);
        c.type = typeOfWord(peek());
        if (c.type < 0)
            fail(kFieldDefinition);
        // Must come before take(): COUNTER and LONG both map to dbLong, so afterwards the word can
        // no longer be told from the type.
        c.autoIncrement = peek().isWord("COUNTER") || peek().isWord("AUTOINCREMENT");
        take();
        // A text column without a size gets the largest one allowed.
        if (c.type == dbText)
            c.size = 255;
        if (acceptSymbol("(")) {
            if (peek().kind != Token::Kind::Number || c.type != dbText)
                fail(kFieldDefinition);
            // toInt() gives 0 for a number it cannot hold or that is not whole, so "2.5" fails the
            // range test below as well.
            c.size = take().text.toInt();
            if (c.size < 1 || c.size > 255)
                fail(kFieldDefinition);
            expectSymbol(")", kFieldDefinition);
        }
        if (acceptWord("NOT")) {
            expectWord("NULL", kFieldDefinition);
            c.required = true;
        }
        // The definition goes both into the text and to the caller, in the same order.
        declarations << columnDeclaration(c);
        t->columns.push_back(c);
    } while (acceptSymbol(","));
    expectSymbol(")", kCreateTable);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(t->schemaTable), declarations.join(QLatin1String(", ")));
}

// CREATE VIEW name AS SELECT ...: a saved query read like a table.
QString Parser::createView()
{
    expectWord("CREATE", kCreateTable);
    expectWord("VIEW", kCreateTable);
    const QString name = takeName(kCreateTable);
    expectWord("AS", kCreateTable);
    // A local Translation lets selectCore() read an INTO, which is then refused here with the
    // number for CREATE; its other contents are discarded.
    Translation select;
    const QString sql = selectStatement(&select);
    if (select.isSelectInto)
        fail(kCreateTable);
    return QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteName(name), sql);
}

QString Parser::dropTable(Translation* t)
{
    expectWord("DROP", kDropStatement);
    // DROP INDEX stops here with the number for DROP.
    expectWord("TABLE", kDropStatement);
    t->isSchemaChange = true;
    t->schemaTable = takeName(kDropStatement);
    return QStringLiteral("DROP TABLE ") + quoteName(t->schemaTable);
}

} // namespace dao::sql
