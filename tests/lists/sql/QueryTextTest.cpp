/*
 * Checks the text functions that cut up, rebuild and extend SQL queries without running them. Word
 * search comes first, since its positions must skip literals and sub-queries for a query to be
 * split into the right parts. The later tests cover edits made to those parts: extra conditions,
 * sorts, totals and the quick search condition. The functions work on plain strings, so no
 * database is opened; the two parameterised suites hold their cases as UTF-8 text and convert them
 * on use.
 */
#include "QtPrinters.h"
#include "lists/sql/QueryClauses.h"
#include "lists/sql/QueryText.h"
#include "lists/sql/QuickSearch.h"
#include "platform/dao/Types.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Positions count from 1 and 0 means not found: in "SELECT a FROM b" the F is the tenth character.
// A letter or underscore next to the match rules it out, which is why FROMAGE and FROM_x are
// passed over.
TEST(QueryTextDecoupeMotTest, FindsWholeWordsOutsideLiteralsAndParentheses)
{
    EXPECT_EQ(DecoupeMot(QStringLiteral("SELECT a FROM b"), QStringLiteral("from")), 10);
    EXPECT_EQ(DecoupeMot(QStringLiteral("SELECT FROMAGE FROM b"), QStringLiteral("FROM")), 16);
    EXPECT_EQ(DecoupeMot(QStringLiteral("SELECT a.FROM_x FROM b"), QStringLiteral("FROM")), 17);
    // The last argument says whether parentheses are skipped: true gives the outer FROM at 21,
    // false the one inside the sub-query at 13.
    EXPECT_EQ(DecoupeMot(QStringLiteral("x (SELECT b FROM c) FROM e"), QStringLiteral("FROM"), 0, true), 21);
    EXPECT_EQ(DecoupeMot(QStringLiteral("x (SELECT b FROM c) FROM e"), QStringLiteral("FROM"), 0, false), 13);
    EXPECT_EQ(DecoupeMot(QStringLiteral("WHERE Nom = \"A FROM B\" FROM"), QStringLiteral("FROM")), 24);
    EXPECT_EQ(DecoupeMot(QStringLiteral("a b"), QStringLiteral("WHERE")), 0);
    // A search can start further on: from 3 the comma at 2 is left behind and the one at 4 is
    // found.
    EXPECT_EQ(DecoupeMot(QStringLiteral("a,b,c"), QStringLiteral(","), 3), 4);
}

// The upper case of "ß" is two letters: positions must stay those of the
// text typed, and the literal that follows must stay a literal.
TEST(QueryTextDecoupeMotTest, PositionsAfterAnEszettAreThoseOfTheText)
{
    // Five "ß" would become ten letters in an upper-cased copy, so a position taken from that copy
    // would be 33 instead of 28.
    EXPECT_EQ(DecoupeMot(QStringLiteral("x = 'ßßßßß' AND y = 'FROM' FROM t"), QStringLiteral("FROM")), 28);
    QueryParts p = DecoupeRequete(QStringLiteral("SELECT Nom FROM Clients WHERE Ville = 'Gießen' ORDER BY Nom"));
    EXPECT_EQ(p.from, QStringLiteral("Clients"));
    EXPECT_EQ(p.where, QStringLiteral("Ville = 'Gießen'"));
    EXPECT_EQ(p.orderBy, QStringLiteral("Nom"));
}

TEST(QueryTextDecoupeRequeteTest, SplitsQueryWithSubSelect)
{
    // This overload also trims the caller's string: the leading blanks, the final semicolon and
    // the line end are gone from q afterwards. The FROM inside the parentheses stays in the select
    // part.
    QString q = QStringLiteral("  SELECT a, (SELECT b FROM c) AS d FROM e WHERE f ORDER BY g;\r\n");
    QueryParts p;
    DecoupeRequete(q, p);
    EXPECT_EQ(q, QStringLiteral("SELECT a, (SELECT b FROM c) AS d FROM e WHERE f ORDER BY g"));
    EXPECT_EQ(p.select, QStringLiteral("a, (SELECT b FROM c) AS d"));
    EXPECT_EQ(p.from, QStringLiteral("e"));
    EXPECT_EQ(p.where, QStringLiteral("f"));
    EXPECT_EQ(p.orderBy, QStringLiteral("g"));
}

TEST(QueryTextDecoupeRequeteTest, ParametersClausesAndMissingParts)
{
    QueryParts p = DecoupeRequete(QStringLiteral("PARAMETERS [Date début] DateTime, X Long; SELECT * FROM Devis WHERE Devis.Date >= [Date début]"));
    EXPECT_EQ(p.parametersClause, QStringLiteral("[Date début] DateTime, X Long"));
    EXPECT_EQ(p.select, QStringLiteral("*"));
    EXPECT_EQ(p.from, QStringLiteral("Devis"));
    EXPECT_EQ(p.where, QStringLiteral("Devis.Date >= [Date début]"));
    EXPECT_TRUE(p.orderBy.isEmpty());

    p = DecoupeRequete(QStringLiteral("SELECT a FROM t ORDER BY a DESC"));
    EXPECT_EQ(p.from, QStringLiteral("t"));
    EXPECT_EQ(p.orderBy, QStringLiteral("a DESC"));

    // Without a FROM nothing is split off: even the select part stays empty, so callers can't take
    // it for a list of columns.
    p = DecoupeRequete(QStringLiteral("SELECT a, b"));
    EXPECT_TRUE(p.select.isEmpty());
    EXPECT_TRUE(p.from.isEmpty());

    // The WHERE and ORDER BY of the sub-query belong to the outer condition; the outer sort is the
    // one after the closing parenthesis.
    p = DecoupeRequete(QStringLiteral("SELECT a FROM t WHERE x IN (SELECT y FROM u WHERE z = 1 ORDER BY y) ORDER BY a"));
    EXPECT_EQ(p.where, QStringLiteral("x IN (SELECT y FROM u WHERE z = 1 ORDER BY y)"));
    EXPECT_EQ(p.orderBy, QStringLiteral("a"));
}

// Columns count from 0 and the result is true for an expression, false for a plain field. The
// commas inside IIf don't separate columns, so Client.Nom is column 3. The text comes back in
// upper case with its alias, the output pointer may be left out, and a column past the end (4)
// gives false.
TEST(QueryTextLitColonneCalculeeTest, TellsExpressionsFromFields)
{
    const QString q = QStringLiteral("SELECT ElementArt.Code, (ElementStock.QttAppro-ElementStock.QttConso) as [Quantité Stock], "
                                     "IIf(a, 1, 2) AS x, Client.Nom FROM ElementArt");
    QString col;
    EXPECT_FALSE(LitColonneCalculee(q, 0, &col));
    EXPECT_EQ(col, QStringLiteral("ELEMENTART.CODE"));
    EXPECT_TRUE(LitColonneCalculee(q, 1, &col));
    EXPECT_TRUE(LitColonneCalculee(q, 2, &col));
    EXPECT_EQ(col, QStringLiteral("IIF(A, 1, 2) AS X"));
    EXPECT_FALSE(LitColonneCalculee(q, 3));
    EXPECT_FALSE(LitColonneCalculee(q, 4));
}

// A name with a blank or a degree sign needs brackets in SQL. Outer blanks are trimmed first, and
// a name already in brackets doesn't get a second pair.
TEST(QueryTextEncadreNomChampTest, BracketsNamesWithBlankOrDegree)
{
    EXPECT_EQ(EncadreNomChamp(QStringLiteral("Client"), QStringLiteral("Nom")), QStringLiteral("Client.Nom"));
    EXPECT_EQ(EncadreNomChamp(QStringLiteral(" Ma table "), QStringLiteral("N° pièce")), QStringLiteral("[Ma table].[N° pièce]"));
    EXPECT_EQ(EncadreNomChamp(QStringLiteral("[Ma table]"), QStringLiteral("N°")), QStringLiteral("[Ma table].[N°]"));
}

TEST(QueryTextRemplaceTexteTest, IgnoresCaseAndResumesAfterTheReplacement)
{
    QString t = QStringLiteral("a  b  c");
    RemplaceTexte(t, QStringLiteral("  "), QStringLiteral(" "));
    EXPECT_EQ(t, QStringLiteral("a b c"));
    QString u = QStringLiteral("Select x from T");
    // The replacement contains the text sought: a search starting again at the same place would
    // find "x" without end.
    RemplaceTexte(u, QStringLiteral("x"), QStringLiteral("xx"));
    EXPECT_EQ(u, QStringLiteral("Select xx from T"));
}

// Runs of blanks and line ends shrink to one space, except inside quotes of either kind and inside
// brackets, where they are part of a value or a name.
TEST(QueryTextNormaliseQueryTest, LeavesQuotedLiteralsAsTyped)
{
    EXPECT_EQ(normaliseQuery(QStringLiteral("SELECT  a,\r\nb FROM [T]  WHERE Nom = \"A  B\" AND x = 'c  d'")),
              QStringLiteral("SELECT a, b FROM [T] WHERE Nom = \"A  B\" AND x = 'c  d'"));
    // A space is put between a bracket and what touches it, as in "[x]FROM", but not around the
    // dot that joins a table to its field.
    EXPECT_EQ(normaliseQuery(QStringLiteral("SELECT [Ma table].[Mon  champ],[x]FROM t")),
              QStringLiteral("SELECT [Ma table].[Mon  champ] , [x] FROM t"));
}

// One case for insertClause: the query, the condition to add and the whole text expected back.
struct ClauseCase {
    const char* query;
    const char* clause;
    const char* expected;
};

class QueryTextInsertionTableTest : public ::testing::TestWithParam<ClauseCase> {};

// The existing condition is put in parentheses before the AND. Without them "x = 1 OR y = 2 AND z
// = 3" would let through rows where x is 1 whatever z is, since AND binds tighter than OR.
TEST_P(QueryTextInsertionTableTest, KeepsTheQuerysOwnCondition)
{
    const ClauseCase c = GetParam();
    EXPECT_EQ(insertClause(QString::fromUtf8(c.query), QString::fromUtf8(c.clause)), QString::fromUtf8(c.expected));
}

// The cases place the clause before GROUP BY or ORDER BY, and after the whole outer condition when
// that holds a sub-query. An "ORDER BY" quoted in the added clause is not taken for a sort. With
// nothing after it the new WHERE ends in a space, and an empty clause leaves the query as it was.
INSTANTIATE_TEST_SUITE_P(
    Queries, QueryTextInsertionTableTest,
    ::testing::Values(
        ClauseCase{"SELECT a FROM t WHERE x = 1 OR y = 2 ORDER BY a", "z = 3",
                   "SELECT a FROM t WHERE (x = 1 OR y = 2) AND (z = 3) ORDER BY a"},
        ClauseCase{"SELECT a FROM t ORDER BY a", "z = 3", "SELECT a FROM t WHERE (z = 3) ORDER BY a"},
        ClauseCase{"SELECT a, Count(*) FROM t GROUP BY a ORDER BY a", "z = 3",
                   "SELECT a, Count(*) FROM t WHERE (z = 3) GROUP BY a ORDER BY a"},
        ClauseCase{"SELECT a FROM t", "z = \"ORDER BY\"", "SELECT a FROM t WHERE (z = \"ORDER BY\") "},
        ClauseCase{"SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d = 1) ORDER BY a", "z = 3",
                   "SELECT a FROM t WHERE (b IN (SELECT c FROM u WHERE d = 1)) AND (z = 3) ORDER BY a"},
        ClauseCase{"SELECT a FROM t", "", "SELECT a FROM t"}));

// Parentheses are added when both sides hold something; a lone clause comes back as it is and two
// empty ones give an empty text.
TEST(QueryTextCombineClausesTest, OwnerRestrictionSurvivesAnOrFilter)
{
    EXPECT_EQ(CombineClauses(QString(), QString()), QString());
    EXPECT_EQ(CombineClauses(QStringLiteral("Type = 'F'"), QString()), QStringLiteral("Type = 'F'"));
    EXPECT_EQ(CombineClauses(QString(), QStringLiteral("a OR b")), QStringLiteral("a OR b"));
    EXPECT_EQ(CombineClauses(QStringLiteral("Type = 'F' OR Type = 'A'"), QStringLiteral("a OR b")),
              QStringLiteral("(Type = 'F' OR Type = 'A') AND (a OR b)"));
}

TEST(QueryTextClausesTest, DistinctRowMemoSortAndFirstSortItem)
{
    EXPECT_EQ(insertDistinctRow(QStringLiteral("SELECT a FROM t")), QStringLiteral("SELECT DISTINCTROW a FROM t"));
    // The memo names are given in upper case and match t.Note all the same. The sort then uses the
    // first 50 characters, and the DESC stays outside the Left$ call.
    EXPECT_EQ(sortOnMemos(QStringLiteral("SELECT a FROM t ORDER BY t.Note DESC, t.Code"), {QStringLiteral("T.NOTE")}),
              QStringLiteral("SELECT a FROM t ORDER BY Left$(t.Note, 50) DESC, t.Code"));
    // The reverse of the step above: the Left$ wrapper is taken off to get back the field name.
    // Without DESC the sort is ascending.
    SortItem s = firstSortItem(QStringLiteral("Left$(LettreType.Libelle, 50)"));
    EXPECT_EQ(s.item, QStringLiteral("LettreType.Libelle"));
    EXPECT_TRUE(s.ascending);
    s = firstSortItem(QStringLiteral("Devis.Code DESC"));
    EXPECT_EQ(s.item, QStringLiteral("Devis.Code"));
    EXPECT_FALSE(s.ascending);
    // A bare field is wrapped in SUM, one already summed is kept, and the GROUP BY is cut from the
    // table part so that the query gives a single row of totals.
    EXPECT_EQ(totalsQuery({QStringLiteral("t.PA"), QStringLiteral("Sum(t.PV)")}, QStringLiteral("t GROUP BY t.a"), QStringLiteral("x = 1")),
              QStringLiteral("SELECT SUM(t.PA),Sum(t.PV) FROM t WHERE x = 1"));
}

// One column, the text typed for it and the condition expected. The type is a DAO type code and
// the size is the field's length, 0 for a memo.
struct SearchCase {
    const char* table;
    const char* field;
    int type;
    int size;
    const char* text;
    const char* condition;
};

class QueryTextQuickSearchTableTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(QueryTextQuickSearchTableTest, BuildsTheCondition)
{
    const SearchCase c = GetParam();
    SearchColumn col{QString::fromUtf8(c.table), QString::fromUtf8(c.field), QString::fromUtf8(c.field), c.type, c.size};
    EXPECT_EQ(quickSearchCondition(col, QString::fromUtf8(c.text)), QString::fromUtf8(c.condition));
}

// A text search gets a final star unless the text has a wildcard of its own (D?P) or fills the
// field: DUPONT in a field of 3 is cut to DUP with no star. Memos of size 0 are not cut. Dates
// typed day first are written month first, a quote is doubled, and text that isn't a number is
// quoted even for a numeric column. With no table the field stands alone.
INSTANTIATE_TEST_SUITE_P(
    Columns, QueryTextQuickSearchTableTest,
    ::testing::Values(SearchCase{"Client", "Nom", dao::dbText, 35, "DUP", "Client.Nom LIKE \"DUP*\""},
                      SearchCase{"Client", "Nom", dao::dbText, 35, "D?P", "Client.Nom LIKE \"D?P\""},
                      SearchCase{"Client", "Code", dao::dbText, 3, "DUPONT", "Client.Code LIKE \"DUP\""},
                      SearchCase{"Client", "Note", dao::dbMemo, 0, "abc", "Client.Note LIKE \"abc*\""},
                      SearchCase{"ElementArt", "PV", dao::dbDouble, 8, "12", "ElementArt.PV = 12"},
                      SearchCase{"Devis", "Date", dao::dbDate, 8, "31/12/1999", "Devis.Date = #12/31/1999#"},
                      SearchCase{"Client", "Nom", dao::dbText, 35, "O\"N", "Client.Nom LIKE \"O\"\"N*\""},
                      SearchCase{"", "Quantité Stock", dao::dbDouble, 8, "Abc", "[Quantité Stock] = \"Abc\""}));

TEST(QueryTextQuickSearchTest, NotFoundMessageAndStarQueries)
{
    EXPECT_EQ(notFoundMessage(QStringLiteral("DUP")), QStringLiteral("i#\"DUP\" non trouvé."));
    EXPECT_TRUE(RechercheEtoile(QStringLiteral("SELECT * FROM Client")));
    EXPECT_TRUE(RechercheEtoile(QStringLiteral("SELECT Client.* FROM Client")));
    EXPECT_TRUE(RechercheEtoile(QStringLiteral("SELECT a, * FROM Client")));
    // A star counts when it stands for columns, alone or after a table name; a product or a
    // wildcard in a literal doesn't.
    EXPECT_FALSE(RechercheEtoile(QStringLiteral("SELECT a*b FROM t WHERE Nom LIKE \"DUP*\"")));
}

} // namespace
