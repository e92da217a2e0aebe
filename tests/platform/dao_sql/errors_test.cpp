/*
 * Checks that texts the translator cannot handle end in a RuntimeError with the expected number,
 * and not in some SQL. The table drives translate, one test per row; two more tests look at the
 * description and at translateCriteria, which reports its failures under a number of its own.
 * Since failure is an exception, a call that returns normally has to be marked as a failure
 * explicitly.
 */
#include "platform/dao/sql/Translate.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

struct ErrorCase {
    const char* engine;
    // Tells which part failed: for instance 3075 for a broken expression, 3131 for a missing table
    // name, 3142 for text left over after a complete statement.
    int number;
};

// A text that cannot be translated raises the engine's number; none of them
// may come out as another statement.
const ErrorCase kErrors[] = {
    {"TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b", 3129},
    {"SELEC * FROM t", 3129},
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

class Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, RaiseTheEngineNumber)
{
    const ErrorCase& c = GetParam();
    try {
        const auto t = dao::sql::translate(QString::fromUtf8(c.engine));
        // Reached only when nothing was thrown; without it such a row would pass with no check
        // run.
        ADD_FAILURE() << c.engine << " gave " << t.sql.toStdString();
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), c.number) << c.engine << ": " << e.description().toStdString();
        EXPECT_FALSE(e.description().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Dialect, Errors, ::testing::ValuesIn(kErrors));

TEST(Errors, NameTheExpressionAtFault)
{
    try {
        dao::sql::translate(QStringLiteral("SELECT * FROM t WHERE a = = 1"));
        FAIL();
    } catch (const runtime::RuntimeError& e) {
        // The description must quote the part at fault, here the second = and what follows it.
        EXPECT_TRUE(e.description().contains(QStringLiteral("= 1"))) << e.description().toStdString();
    }
}

TEST(Errors, CriteriaRaise3077)
{
    // A missing operand, a clause after a complete condition, and a whole statement that translate
    // itself would accept: all three give the one number.
    for (const char* text : {"Code = ", "Code = 'A' ORDER BY x", "SELECT * FROM t"}) {
        try {
            dao::sql::translateCriteria(QLatin1String(text));
            ADD_FAILURE() << text;
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), 3077) << text;
        }
    }
}

} // namespace
