/*
 * Feeds texts the translator must refuse and checks the number and description of the RuntimeError
 * it raises. A table of whole statements drives the parameterized test, while the plain tests
 * cover the wording of a message, bare criteria and texts that are too deep or too long. Nothing
 * is run on a database: the error has to come from the translation itself.
 */
#include "platform/dao/sql/Translate.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

struct ErrorCase {
    const char* engine;
    int number;
};

// A text that cannot be translated raises the engine's number; none of them
// may come out as another statement.
const ErrorCase kErrors[] = {
    {"TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b", 3129},
    {"SELEC * FROM t", 3129},
    {"CREATE VIEW v AS SELECT * INTO w FROM t", 3290},
    {"CREATE VIEW v SELECT * FROM t", 3290},
    {"", 3129},
    {"SELECT * FROM t; DROP TABLE u", 3142},
    {"SELECT * FROM t WHERE a = 1 b", 3142},
    {"SELECT * FROM t WHERE a = 'x", 3075},
    {"SELECT * FROM t WHERE a = = 1", 3075},
    {"SELECT * FROM t WHERE a = 1 @", 3075},
    {"SELECT [a FROM t", 3075},
    {"SELECT * FROM t WHERE d = #13/45/2001#", 3075},
    {"SELECT * FROM t WHERE d = #12/31/1999", 3075},
    {"SELECT Mid(a) FROM t", 3075},
    {"SELECT * FROM t WHERE *", 3075},
    {"SELECT a * FROM t", 3075},
    {"SELECT t.* + 1 FROM t", 3142},
    {"SELECT Foo(a) FROM t", 3085},
    {"SELECT * FROM", 3131},
    {"DELETE FROM", 3131},
    {"SELECT * FROM a INNER JOIN b", 3135},
    {"SELECT * FROM t ORDER", 3138},
    {"SELECT TOP 10 PERCENT * FROM t", 3141},
    {"SELECT a FROM t UNION SELECT TOP 1 b FROM u", 3141},
    {"PARAMETERS x Foo; SELECT * FROM t", 3141},
    {"PARAMETERS x Long SELECT * FROM t", 3141},
    {"UPDATE t INNER JOIN u ON t.k = u.k SET t.a = 1", 3144},
    {"UPDATE t SET a", 3144},
    {"INSERT INTO t VALUES 1", 3134},
    {"CREATE TABLE t (a WRONGTYPE)", 3292},
    {"CREATE TABLE t (a LONG(4))", 3292},
    {"CREATE INDEX i ON t (a)", 3290},
    {"DROP INDEX i ON t", 3295},
};

class ErrorsTest : public ::testing::TestWithParam<ErrorCase> {};

// An exception of another type is not caught here, so the framework reports it as a failure of
// that case.
TEST_P(ErrorsTest, RaiseTheEngineNumber)
{
    const ErrorCase& c = GetParam();
    try {
        const auto t = dao::sql::translate(QString::fromUtf8(c.engine));
        // Reached only when the translation returned; the SQL it gave is printed to show what the
        // bad text was taken for.
        ADD_FAILURE() << c.engine << " gave " << t.sql.toStdString();
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), c.number) << c.engine << ": " << e.description().toStdString();
        EXPECT_FALSE(e.description().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Dialect, ErrorsTest, ::testing::ValuesIn(kErrors));

// The plain tests share the suite's name but take no parameter. This one checks that the message
// quotes the text from the point where parsing stopped, here the second equals sign.
TEST(ErrorsTest, NameTheExpressionAtFault)
{
    try {
        dao::sql::translate(QStringLiteral("SELECT * FROM t WHERE a = = 1"));
        FAIL();
    } catch (const runtime::RuntimeError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("= 1"))) << e.description().toStdString();
    }
}

TEST(ErrorsTest, CriteriaRaise3077)
{
    // An unfinished comparison, a clause after the condition and a whole statement all give the
    // same number, whereas translate picks a number by cause, such as 3075 for an expression.
    for (const char* text : {"Code = ", "Code = 'A' ORDER BY x", "SELECT * FROM t"}) {
        try {
            dao::sql::translateCriteria(QLatin1String(text));
            ADD_FAILURE() << text;
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), 3077) << text;
        }
    }
}

QString repeated(const char* part, int times)
{
    return QString::fromLatin1(part).repeated(times);
}

// Returns 0 when the text translates, so one table can hold both refused and accepted texts. The
// flag selects the entry point: a bare condition or a whole statement.
int translationError(const QString& text, bool criteria)
{
    try {
        if (criteria)
            dao::sql::translateCriteria(text);
        else
            dao::sql::translate(text);
    } catch (const runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// Deep nesting and long operator chains end in the engine's "query too
// complex", never in a stack overflow; texts a little short of the limits
// still translate.
TEST(ErrorsTest, TooComplexTextsRaise3360)
{
    struct Case {
        QString text;
        bool criteria;
        int number;
    };
    const QString select = QStringLiteral("SELECT * FROM t WHERE ");
    // Each way of nesting or chaining has its own row, since a limit on one need not cover
    // another. The last two rows guard the other side: 60 parentheses and 400 OR terms must still
    // give 0, while 2000 and 20000 must give 3360.
    const Case cases[] = {
        {select + repeated("(", 2000) + "a = 1" + repeated(")", 2000), false, 3360},
        {QStringLiteral("a = 0") + repeated(" OR a = 1", 20000), true, 3360},
        {select + QStringLiteral("a") + repeated(" + 1", 20000) + " = 2", false, 3360},
        {select + repeated("NOT ", 5000) + "a = 1", false, 3360},
        {select + repeated("-", 5000) + "a = 1", false, 3360},
        {select + repeated("Abs(", 2000) + "a" + repeated(")", 2000) + " = 1", false, 3360},
        {select + repeated("a IN (SELECT a FROM t WHERE ", 500) + "a = 1" + repeated(")", 500), false, 3360},
        {QStringLiteral("SELECT * FROM ") + repeated("(", 3000) + "t" + repeated(")", 3000), false, 3360},
        {select + repeated("(", 60) + "a = 1" + repeated(")", 60), false, 0},
        {QStringLiteral("a = 0") + repeated(" OR a = 1", 400), true, 0},
    };
    // The message shows only the first 60 characters, as the longest text has 5 + 20000 * 9 =
    // 180005.
    for (const Case& c : cases)
        EXPECT_EQ(translationError(c.text, c.criteria), c.number) << c.text.left(60).toStdString();
}

} // namespace
