/*
 * Checks how a typed value becomes SQL text for a given field type, and how a literal is read
 * back. FormateValeurSql writes a literal when the value suits the type, brackets a parameter name
 * and records it in the ParameterTable, and quotes what is neither. The table is shared by
 * successive calls, so names gather there until parametersText lists them.
 */
#include "QtPrinters.h"
#include "lists/sql/SqlLiterals.h"
#include "platform/dao/Types.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

struct LiteralCase {
    const char* value;
    int type;
    const char* literal;
};

class LiteralsTableTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(LiteralsTableTest, WritesTheEngineLiteral)
{
    const LiteralCase c = GetParam();
    int type = c.type;
    ParameterTable params;
    EXPECT_EQ(FormateValeurSql(QString::fromUtf8(c.value), type, params), QString::fromUtf8(c.literal)) << c.value;
    // None of the values below may be taken for a parameter name, not even the ones that fail as
    // numbers.
    EXPECT_TRUE(params.isEmpty());
}

// An empty value depends on the type: NULL for a date, 0 for a Double, an empty literal for a
// text. Comma and point both mark decimals and a blank groups digits, so "1 234,5" gives 1234.5.
// Text already written as a literal is not quoted twice. 99999 is beyond a 16-bit Integer and 300
// beyond a Byte, so they are quoted, not wrapped round.
INSTANTIATE_TEST_SUITE_P(
    Values, LiteralsTableTest,
    ::testing::Values(LiteralCase{"31/12/1999", dao::dbDate, "#12/31/1999#"},
                      LiteralCase{"", dao::dbDate, "NULL"},
                      LiteralCase{"null", dao::dbDate, "NULL"},
                      LiteralCase{"#12/31/1999#", dao::dbDate, "#12/31/1999#"},
                      LiteralCase{"", dao::dbDouble, "0"},
                      LiteralCase{"", dao::dbText, "\"\""},
                      LiteralCase{"12,5", dao::dbDouble, "12.5"},
                      LiteralCase{"12.5", dao::dbDouble, "12.5"},
                      LiteralCase{"1 234,5", dao::dbCurrency, "1234.5"},
                      LiteralCase{"12,5", dao::dbInteger, "12"},
                      LiteralCase{"200", dao::dbByte, "200"},
                      LiteralCase{"Vrai", dao::dbBoolean, "-1"},
                      LiteralCase{"0", dao::dbBoolean, "0"},
                      LiteralCase{"DUP", dao::dbText, "\"DUP\""},
                      LiteralCase{"\"DUP\"", dao::dbText, "\"DUP\""},
                      LiteralCase{"O\"Neil", dao::dbText, "\"O\"\"Neil\""},
                      LiteralCase{"a\" OR \"1\"=\"1", dao::dbMemo, "\"a\"\" OR \"\"1\"\"=\"\"1\""},
                      // No number and no parameter name: quoted, never pasted.
                      LiteralCase{"1 OR 1=1", dao::dbLong, "\"1 OR 1=1\""},
                      LiteralCase{"99999", dao::dbInteger, "\"99999\""},
                      LiteralCase{"300", dao::dbByte, "\"300\""}));

TEST(LiteralsParametersTest, BracketedNameIsRegisteredWithTheFieldType)
{
    ParameterTable params;
    int type = dao::dbText;
    EXPECT_EQ(FormateValeurSql(QStringLiteral("[Nom client]"), type, params), QStringLiteral("[Nom client]"));
    type = dao::dbDouble;
    EXPECT_EQ(FormateValeurSql(QStringLiteral("Prix"), type, params), QStringLiteral("[Prix]"));
    type = dao::dbDate;
    EXPECT_EQ(FormateValeurSql(QStringLiteral("[DateDeb]"), type, params), QStringLiteral("[DateDeb]"));
    // The type is dbDate by now, yet Prix stays a Double in the list: the first registration
    // decides.
    FormateValeurSql(QStringLiteral("[Prix]"), type, params);   // already there: kept once
    EXPECT_EQ(parametersText(params), QStringLiteral("[Nom client] Text, Prix Double, DateDeb DateTime"));
}

// The text opens with [ and closes with ], so a test of its two ends alone would accept it as one
// name and let the OR into the query.
TEST(LiteralsParametersTest, ANameThatWouldLeaveItsBracketsIsQuotedInstead)
{
    ParameterTable params;
    int type = dao::dbLong;
    EXPECT_EQ(FormateValeurSql(QStringLiteral("[a] OR [b]"), type, params), QStringLiteral("\"[a] OR [b]\""));
    EXPECT_TRUE(params.isEmpty());
}

// Sixty different names are offered; the count stops at 51 and the extra calls raise nothing.
TEST(LiteralsParametersTest, TableKeepsAtMost51Names)
{
    ParameterTable params;
    for (int i = 0; i < 60; ++i)
        params.add(QStringLiteral("P%1").arg(i), dao::dbLong);
    EXPECT_EQ(params.count(), 51);
}

// The argument is rewritten as well as returned, as the date shows, which is why each literal sits
// in a variable. Dates go back to day first and doubled quotes to single ones.
TEST(LiteralsExtraitValeurSqlTest, ReadsLiteralsBack)
{
    QString date = QStringLiteral("#12/31/1999#");
    EXPECT_EQ(ExtraitValeurSql(date), QStringLiteral("31/12/1999"));
    EXPECT_EQ(date, QStringLiteral("31/12/1999"));
    QString text = QStringLiteral("\"O\"\"Neil\"");
    EXPECT_EQ(ExtraitValeurSql(text), QStringLiteral("O\"Neil"));
    QString plain = QStringLiteral("12.5");
    EXPECT_EQ(ExtraitValeurSql(plain), QStringLiteral("12.5"));
}

} // namespace
