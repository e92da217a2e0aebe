/*
 * Pins down the exact SQLite text that translate writes for statements in the engine's SQL
 * dialect, and what it reports besides the text. Each pair in the table runs as its own test
 * through translate, and only the sql field is compared there. Two further tests read other fields
 * of the result, such as parameters, action flag and column list, and the text of
 * translateCriteria, which takes a bare condition. The comparison is character for character, so a
 * change of bracketing or quoting in the translator fails here even when SQLite would read both
 * texts alike.
 */
#include "platform/dao/sql/Translate.h"

#include <gtest/gtest.h>

using dao::sql::translate;

namespace {

// One statement in both dialects. Both members are plain UTF-8 literals, so the table itself
// builds no QString; the test converts the input.
struct TranslationCase {
    // Spelling varies on purpose: mixed-case keywords, doubled blanks, a trailing semicolon. Date
    // literals are read month first and become a day count with the time as a fraction: #1/2/01
    // 6:00 PM# is 2 January 2001, day 36893, plus 18/24, giving 36893.75.
    const char* engine;
    // Infix operations are bracketed and names quoted, so the text does not lean on SQLite's
    // precedence or reserved words. Where SQLite would compute something else the form changes: a
    // division casts its left side to REAL because SQLite drops the fraction between two integers,
    // and a selected comparison is negated because SQLite gives 1 where the engine's True is -1.
    // Items that are neither plain columns nor aliased get Expr1000, Expr1001 and so on, counting
    // only themselves: in Count(*), COUNT (*) AS Nombre, Sum(x) the sum is Expr1001.
    const char* sqlite;
};

// Texts where the exact SQLite form matters: names, literals, clause
// rewriting. Results on data are in ResultsTest.cpp.
const TranslationCase kTranslations[] = {
    // Names: brackets, blanks, "°", the "!" separator, a reserved word as column, table.*
    {"SELECT [Client].[Code], Client.Nom FROM [Client]", R"(SELECT "Client"."Code", "Client"."Nom" FROM "Client")"},
    {"SELECT [N° Pièce], [Quantité Stock] FROM [Table X]", R"(SELECT "N° Pièce", "Quantité Stock" FROM "Table X")"},
    {"SELECT [FactureFourLigne]![Qte] FROM FactureFourLigne", R"(SELECT "FactureFourLigne"."Qte" FROM "FactureFourLigne")"},
    {"SELECT EXPORT.Nom,EXPORT.Table,EXPORT.TypeExport FROM EXPORT ORDER BY EXPORT.Nom;",
     R"(SELECT "EXPORT"."Nom", "EXPORT"."Table", "EXPORT"."TypeExport" FROM "EXPORT" ORDER BY "EXPORT"."Nom")"},
    {"Select distinctrow Tiers.* FROM  Tiers  WHERE Code = 'A'", R"(SELECT "Tiers".* FROM "Tiers" WHERE ("Code" = 'A'))"},
    {"SELECT*FROM Client", R"(SELECT * FROM "Client")"},
    // Literals are never rewritten.
    {"SELECT * FROM t WHERE a = 'x  [y]*#?' OR b = \"l'été  *\"",
     R"(SELECT * FROM "t" WHERE (("a" = 'x  [y]*#?') OR ("b" = 'l''été  *')))"},
    {"SELECT * FROM t WHERE a = 'it''s'", R"(SELECT * FROM "t" WHERE ("a" = 'it''s'))"},
    {"SELECT * FROM t WHERE d = #12/31/1999#", R"(SELECT * FROM "t" WHERE ("d" = 36525))"},
    {"SELECT * FROM t WHERE d < #01/02/2001 12:00:00#", R"(SELECT * FROM "t" WHERE ("d" < 36893.5))"},
    {"SELECT * FROM t WHERE d >= #1/2/01 6:00 PM#", R"(SELECT * FROM "t" WHERE ("d" >= 36893.75))"},
    {"SELECT * FROM t WHERE Visu = true AND Mailing=False", R"(SELECT * FROM "t" WHERE (("Visu" = -1) AND ("Mailing" = 0)))"},
    {"SELECT * FROM t WHERE x = 12.5", R"(SELECT * FROM "t" WHERE ("x" = 12.5))"},
    // LIKE: wildcards go to jet_like, a plain text is an equality.
    {"SELECT * FROM t WHERE Code LIKE 'F0001'", R"(SELECT * FROM "t" WHERE ("Code" = 'F0001'))"},
    {"SELECT * FROM t WHERE Type LIKE \"F\"", R"(SELECT * FROM "t" WHERE ("Type" = 'F'))"},
    {"SELECT * FROM t WHERE Nom LIKE 'DUP*'", R"(SELECT * FROM "t" WHERE (jet_like("Nom", 'DUP*')))"},
    {"SELECT * FROM t WHERE Nom NOT LIKE 'D?P#'", R"(SELECT * FROM "t" WHERE (NOT jet_like("Nom", 'D?P#')))"},
    {"SELECT * FROM t WHERE UCase(Nom) LIKE 'x'",
     R"(SELECT * FROM "t" WHERE (jet_ucase("Nom") COLLATE FRNOCASE = 'x'))"},
    // Statements.
    {"DELETE * FROM SysDroits", R"(DELETE FROM "SysDroits")"},
    {"Delete  from DevisLigne where Code ='D1'", R"(DELETE FROM "DevisLigne" WHERE ("Code" = 'D1'))"},
    {"DELETE t.* FROM t WHERE a IS NULL", R"(DELETE FROM "t" WHERE ("a" IS NULL))"},
    {"UPDATE Client SET [Nom] = '' WHERE ISNULL([Nom])", R"(UPDATE "Client" SET "Nom" = '' WHERE ("Nom" IS NULL))"},
    {"UPDATE t SET t.a = a + 1, b = Null", R"(UPDATE "t" SET "a" = ("a" + 1), "b" = NULL)"},
    {"INSERT INTO t (a, [b c]) VALUES (1, 'x')", R"(INSERT INTO "t" ("a", "b c") VALUES (1, 'x'))"},
    {"INSERT INTO t SELECT * FROM u WHERE k IN (1, 2)",
     R"(INSERT INTO "t" SELECT * FROM "u" WHERE ("k" IN (1, 2)))"},
    {"SELECT a, b INTO [New T] FROM u", R"(CREATE TABLE "New T" AS SELECT "a", "b" FROM "u")"},
    {"CREATE TABLE [InfoGeneralCSO] (Code COUNTER)",
     R"(CREATE TABLE "InfoGeneralCSO" ("Code" INTEGER PRIMARY KEY AUTOINCREMENT))"},
    {"CREATE TABLE t (a TEXT(20) NOT NULL, b MEMO, c LONG, d DATETIME, e YESNO, f CURRENCY, g DOUBLE, h SHORT)",
     R"(CREATE TABLE "t" ("a" VARCHAR(20) COLLATE FRNOCASE NOT NULL, "b" LONGTEXT COLLATE FRNOCASE, "c" LONG, )"
     R"("d" DATETIME, "e" BOOLEAN, "f" CURRENCY, "g" DOUBLE, "h" SHORT))"},
    {"DROP TABLE [TMP 1]", R"(DROP TABLE "TMP 1")"},
    {"CREATE VIEW [V] AS SELECT Code, 'C' AS K FROM a UNION ALL SELECT Code, 'F' FROM b",
     R"(CREATE VIEW "V" AS SELECT "Code", 'C' AS "K" FROM "a" UNION ALL SELECT "Code", 'F' AS "Expr1000" FROM "b")"},
    {"SELECT TOP 1 Code FROM Devis ORDER BY Code DESC", R"(SELECT "Code" FROM "Devis" ORDER BY "Code" DESC LIMIT 1)"},
    {"SELECT DISTINCT TOP 5 Etat FROM Devis", R"(SELECT DISTINCT "Etat" FROM "Devis" LIMIT 5)"},
    // Joins: the engine's parentheses around the FROM part.
    {"SELECT * FROM (a INNER JOIN b ON a.k = b.k) LEFT JOIN c ON (b.x = c.x) AND (b.y = c.y)",
     R"(SELECT * FROM "a" INNER JOIN "b" ON ("a"."k" = "b"."k") LEFT JOIN "c" ON (("b"."x" = "c"."x") AND ("b"."y" = "c"."y")))"},
    {"SELECT * FROM a LEFT JOIN (b INNER JOIN c ON b.k = c.k) ON a.k = b.k",
     R"(SELECT * FROM "a" LEFT JOIN ("b" INNER JOIN "c" ON ("b"."k" = "c"."k")) ON ("a"."k" = "b"."k"))"},
    {"SELECT x.Nom FROM Client AS x, Devis d WHERE x.Code = d.CodeClient",
     R"(SELECT "x"."Nom" FROM "Client" AS "x", "Devis" AS "d" WHERE ("x"."Code" = "d"."CodeClient"))"},
    // DISTINCTROW over a join keeps one row per record.
    {"SELECT DISTINCTROW a.* FROM a INNER JOIN b ON a.k = b.k", R"(SELECT DISTINCT "a".* FROM "a" INNER JOIN "b" ON ("a"."k" = "b"."k"))"},
    // PARAMETERS: declared names become numbered placeholders.
    {"PARAMETERS [Date début] DateTime, Voulu Long; SELECT * FROM Devis WHERE Date >= [Date début] AND Etat = voulu",
     R"(SELECT * FROM "Devis" WHERE (("Date" >= ?1) AND ("Etat" = ?2)))"},
    // Operators.
    {"SELECT a & b, a \\ 2, a Mod 3, 2 ^ 3, -2 ^ 2 FROM t",
     R"(SELECT jet_concat("a", "b") AS "Expr1000", jet_intdiv("a", 2) AS "Expr1001", jet_mod("a", 3) AS "Expr1002", )"
     R"(jet_pow(2, 3) AS "Expr1003", (- jet_pow(2, 2)) AS "Expr1004" FROM "t")"},
    {"SELECT a + 1 & b FROM t", R"(SELECT jet_concat(("a" + 1), "b") AS "Expr1000" FROM "t")"},
    {"SELECT a / b AS q FROM t", R"(SELECT (CAST("a" AS REAL) / "b") AS "q" FROM "t")"},
    {"SELECT (a = b) AS eq FROM t WHERE NOT (a BETWEEN 1 AND 2)",
     R"(SELECT (- ("a" = "b")) AS "eq" FROM "t" WHERE (NOT ("a" BETWEEN 1 AND 2)))"},
    {"SELECT IIf(IsNull(a), 'vide', a) AS v FROM t",
     R"(SELECT (CASE WHEN ("a" IS NULL) THEN 'vide' ELSE "a" END) AS "v" FROM "t")"},
    {"SELECT Count(*), COUNT (*) AS Nombre, Sum(x) FROM t GROUP BY Left$(y, 2) HAVING Count(*) > 1",
     R"(SELECT COUNT(*) AS "Expr1000", COUNT(*) AS "Nombre", SUM("x") AS "Expr1001" FROM "t" )"
     R"(GROUP BY jet_left("y", 2) COLLATE FRNOCASE HAVING (COUNT(*) > 1))"},
    {"SELECT * FROM t WHERE k IN (SELECT k FROM u WHERE u.z NOT IN ('a', \"b\"))",
     R"(SELECT * FROM "t" WHERE ("k" IN (SELECT "k" FROM "u" WHERE ("u"."z" NOT IN ('a', 'b')))))"},
    {"SELECT * FROM t WHERE EXISTS (SELECT * FROM u) OR NOT EXISTS (SELECT * FROM v)",
     R"(SELECT * FROM "t" WHERE ((EXISTS (SELECT * FROM "u")) OR (NOT EXISTS (SELECT * FROM "v"))))"},
    {"SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY 1", R"(SELECT "a" FROM "t" UNION ALL SELECT "b" FROM "u" ORDER BY 1)"},
    // A text number in arithmetic is read with the regional decimal comma.
    {"SELECT SUM(TotalDeb / IIF(DossierEuro, 1, '6,55957') ) as TotDeb FROM Devis",
     R"(SELECT SUM((CAST("TotalDeb" AS REAL) / (CASE WHEN "DossierEuro" THEN 1 ELSE 6.5595699999999999 END))) AS "TotDeb" FROM "Devis")"},
    // A SELECT item naming an earlier alias.
    {"SELECT SUM(Qtt) AS SumQtt, SUM(DebourseTot) AS SumTot, SumTot / SumQtt AS AvgDeb FROM p",
     R"(SELECT SUM("Qtt") AS "SumQtt", SUM("DebourseTot") AS "SumTot", (CAST(SUM("DebourseTot") AS REAL) / SUM("Qtt")) AS "AvgDeb" FROM "p")"},
};

// Carries the parameter type and no state of its own: a case is just its table row.
class TranslationSTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationSTest, WritesTheSqliteText)
{
    const TranslationCase& c = GetParam();
    // fromUtf8 matters for names such as [N° Pièce], which a Latin-1 reading would garble. The
    // result is turned into a std::string so that it is compared with the literal by content, not
    // by address. The input is printed on failure because the test name carries only an index.
    EXPECT_EQ(translate(QString::fromUtf8(c.engine)).sql.toStdString(), c.sqlite) << c.engine;
}

// Rows are numbered from 0 in the test names, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Dialect, TranslationSTest, ::testing::ValuesIn(kTranslations));

TEST(TranslationTest, ReportsParametersSelectIntoAndActions)
{
    // The statement uses neither parameter, yet both are reported: the list follows the PARAMETERS
    // clause, not the use in the text. Its order ties a name to its placeholder, the first being
    // ?1 and the second ?2.
    const auto p = translate(QStringLiteral("PARAMETERS [Date début] DateTime, Code Text; SELECT * FROM t"));
    EXPECT_EQ(p.parameters, (QStringList{QStringLiteral("Date début"), QStringLiteral("Code")}));
    // One type number per name, at the same index: 8 goes with DateTime and 10 with Text. The
    // column check below expects the same 10 for TEXT.
    EXPECT_EQ(p.parameterTypes, (QList<int>{8, 10}));
    EXPECT_FALSE(p.isAction);

    // Begins with SELECT but creates a table, so it counts as an action. A caller choosing between
    // reading rows and executing cannot go by the first word.
    const auto into = translate(QStringLiteral("SELECT * INTO Copie FROM t"));
    EXPECT_TRUE(into.isSelectInto);
    EXPECT_TRUE(into.isAction);
    // The bare name, without the quotes it gets in the SQL text.
    EXPECT_EQ(into.intoTable, QStringLiteral("Copie"));

    EXPECT_TRUE(translate(QStringLiteral("DELETE FROM t")).isAction);

    const auto create = translate(QStringLiteral("CREATE TABLE [T] (Code COUNTER, Nom TEXT(30), Note TEXT)"));
    EXPECT_TRUE(create.isSchemaChange);
    EXPECT_EQ(create.schemaTable, QStringLiteral("T"));
    // Fatal on purpose: the lines below index columns 0 to 2 and would read past the end of a
    // shorter list.
    ASSERT_EQ(create.columns.size(), 3u);
    EXPECT_TRUE(create.columns[0].autoIncrement);
    EXPECT_EQ(create.columns[1].type, 10);
    EXPECT_EQ(create.columns[1].size, 30);
    // TEXT written without a length is reported with a size of 255.
    EXPECT_EQ(create.columns[2].size, 255);
}

TEST(TranslationTest, CriteriaAreConditions)
{
    using dao::sql::translateCriteria;
    // The outermost brackets belong to the raw literal; the expected text is ("Code" = 'A*'). With
    // = the star is an ordinary character and stays as it is.
    EXPECT_EQ(translateCriteria(QStringLiteral("Code = 'A*'")).toStdString(), R"(("Code" = 'A*'))");
    // With Like the same star is a wildcard, so the condition goes to jet_like. Actif stands alone
    // as a condition and remains a bare column, with no comparison added.
    EXPECT_EQ(translateCriteria(QStringLiteral("[Nom] Like 'dup*' And Actif")).toStdString(),
              R"(((jet_like("Nom", 'dup*')) AND "Actif"))");
}

} // namespace
