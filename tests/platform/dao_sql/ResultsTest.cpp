/*
 * Runs engine statements end to end, from translation to the rows SQLite returns, on the fixture
 * of MemoryDatabase. Queries are compared directly with their expected rows; actions are run first
 * and then judged by a second query that reads the changed table. Every test builds its own
 * database, so a deletion or update in one case cannot affect another. Two last tests cover bound
 * parameters and the numbering of a counter column.
 */
#include "MemoryDatabase.h"

#include <gtest/gtest.h>

namespace {

struct ResultCase {
    const char* engine;
    // Columns are separated by a bar and rows by a semicolon, so the order of rows counts: a query
    // giving several rows needs an ORDER BY, or a grouping whose order is known. A Null prints as
    // NULL, an empty text as nothing.
    const char* rows;  // "a|b;c|d"
};

// Statements the program writes, most of them word for word, run on the
// fixture of MemoryDatabase.
const ResultCase kQueries[] = {
    // List queries: text sorts ignore case, accents only break ties.
    {"SELECT Client.Code, Client.Nom, Client.CP, Client.Ville FROM Client ORDER BY Client.Nom",
     "C001|Dupont|69001|Lyon;C002|dupré|69002|Lyon;C004|Élise|NULL|Évian;C003|Martin|75010|Paris"},
    {"SELECT ElementArt.Code, ElementArt.Libelle, ElementStock.QttAppro, ElementStock.QttConso,"
     " (ElementStock.QttAppro-ElementStock.QttConso) as [Quantité Stock]"
     " FROM ElementArt LEFT JOIN ElementStock ON ElementArt.Code = ElementStock.Code ORDER BY ElementArt.Code",
     "ART1|Ciment|10|4|6;ART2|Sable|5|5|0;ART3|Pose|NULL|NULL|NULL"},
    {"SELECT ElementMvtStock.NumLig, ElementMvtStock.TypeMvt, ElementArt.Libelle, ElementMvtStock.Quantite"
     " FROM ElementMvtStock LEFT JOIN ElementArt ON ElementArt.Code=ElementMvtStock.CodeElem"
     " ORDER BY ElementMvtStock.Date, ElementMvtStock.NumLig",
     "1|E|Ciment|10;2|S|Ciment|4;3|E|Sable|5"},
    {"SELECT EXPORT.Nom,EXPORT.Table,EXPORT.TypeExport FROM EXPORT ORDER BY EXPORT.Nom;",
     "Articles|ElementArt|2;Clients|Client|1"},
    {"SELECT CodeFam, NomFam, Remise FROM ImportCleFamille Where Visu = true Order By CodeFam", "F2|Plomberie|10"},
    {"SELECT CodeFam, NomFam FROM ImportCleFamille Where Visu = False Order By CodeFam", "F1|Chauffage"},
    {"SELECT COUNT (*) AS Nombre FROM ElementArt", "3"},
    {"SELECT NumLig FROM ElementMvtStock WHERE instr(\"E\",TypeMvt) ORDER BY NumLig", "1;3"},
    {"SELECT Code FROM Client ORDER BY Left(Nom, 4) DESC", "C003;C004;C002;C001"},
    // Filters built from criteria rows: a period, a list, a pattern, joins added for them.
    {"SELECT Devis.Code FROM Devis WHERE ([Devis].[Date] BETWEEN #01/01/2001# AND #03/31/2001#)"
     " AND [Devis].[Etat] IN (1, 3) ORDER BY Devis.Code",
     "D001;D003"},
    {"SELECT Code FROM Client WHERE Client.Nom LIKE \"DUP*\" ORDER BY Code", "C001;C002"},
    {"SELECT Code FROM Client WHERE CP LIKE '6900#' ORDER BY Code", "C001;C002"},
    {"SELECT Code FROM Client WHERE Ville LIKE '[!L]*' ORDER BY Code", "C003;C004"},
    {"SELECT Code FROM Client WHERE Nom LIKE 'dupont'", "C001"},
    {"SELECT Devis.Code FROM ( Devis LEFT JOIN [CLIENT] ON (Devis.CodeClient=CLIENT.Code) )"
     " LEFT JOIN [FACTURE] ON (Devis.Code=FACTURE.DevOrig) WHERE CLIENT.Ville = 'lyon' AND FACTURE.Code IS NULL"
     " ORDER BY Devis.Code",
     "D003;D004"},
    // Text comparisons ignore case wherever they are made.
    {"SELECT Code FROM Client WHERE Nom = 'DUPONT'", "C001"},
    {"SELECT Code FROM Client WHERE UCase(Nom) = 'dupont'", "C001"},
    {"SELECT Code FROM Client WHERE 'abc' = 'ABC' AND Code = 'c001'", "C001"},
    {"SELECT Code FROM Client WHERE Nom BETWEEN 'd' AND 'E' ORDER BY Code", "C001;C002"},
    {"SELECT Code FROM Client WHERE Left(Ville, 1) IN ('l', 'p') ORDER BY Code", "C001;C002;C003"},
    // Printed journals (the selection text after the layout's query).
    {"SELECT Code FROM Facture WHERE (Date BETWEEN #01/01/1980# AND #12/31/1999#) AND (Avoir = -1) ORDER BY Date",
     "F0004"},
    {"SELECT Code FROM Facture WHERE Code LIKE 'F0001' AND (Date BETWEEN #01/01/2001# AND #12/31/2001#)", "F0001"},
    {"SELECT Code FROM Facture WHERE (Code IN ('F0001', 'F0002')) AND (Date BETWEEN #01/01/1980# AND #12/31/2001#)"
     " AND (CodeClient IN ('C001', 'C003')) ORDER BY Code",
     "F0001;F0002"},
    // Customer mailing: documents of a customer by state, period and amount.
    {"SELECT Code FROM Devis WHERE CodeClient = 'C001' AND (Etat = 1) AND (Date BETWEEN #01/01/2001# AND #12/31/2001#)"
     " AND (TotalHTNet BETWEEN 500 AND 2000)",
     "D001"},
    {"SELECT Code FROM Devis WHERE CodeClient = 'C001' AND (Date >= #02/01/2001#) AND (TotalHTNet <= 300)", "D003"},
    {"SELECT Code FROM Facture WHERE CodeClient = 'C001' AND (Date <= #12/31/1999#)", "F0003"},
    // VAT on payments: supplier invoice lines per VAT code.
    {"SELECT FactureFour.Code, FactureFourLigne.CodeTva, Sum([FactureFourLigne]![Qte]*[FactureFourLigne]![PA]) AS MontantHT"
     " FROM FactureFour INNER JOIN FactureFourLigne ON FactureFour.Code = FactureFourLigne.Code"
     " GROUP BY FactureFour.Code, FactureFourLigne.CodeTva"
     " HAVING FactureFour.Code = 'A1' and FactureFourLigne.CodeTva = 1",
     "A1|1|33"},
    // Estimate statistics: a rate written with the regional decimal comma.
    {"SELECT COUNT (*) as Nombre, Etat, SUM(TotalDeb / IIF(DossierEuro, 1, '6,55957') ) as TotDeb FROM Devis"
     " WHERE Date >= #01/01/2001# AND Date <= #12/31/2001# GROUP BY Etat ORDER BY Etat",
     "2|1|800;1|2|228.673525856"},
    // Supply forecast of one estimate.
    {"SELECT Code, Libelle, Unite, SsTrait, SUM(Qtt) AS SumQtt, SUM(DebourseTot) AS SumTot, SumTot / SumQtt AS AvgDeb"
     " FROM TempPrev01 WHERE Type IN (\"F\", \" \") AND FlagSsTrait = 0 GROUP BY Code, Libelle, Unite, SsTrait"
     " ORDER BY Code",
     "|Divers|u||1|5|5;ART1|Ciment|kg||5|56|11.2"},
    {"SELECT Code, SUM(Qtt) AS SumQtt FROM TempPrev01 WHERE Type LIKE \"M\" GROUP BY Code ORDER BY SsTrait, Code",
     "ART3|4"},
    // Purges: estimates dated before the limit that were invoiced.
    {"SELECT Code FROM Devis WHERE Date <= #12/31/2001# AND EXISTS (SELECT * FROM Facture WHERE Facture.DevOrig = Devis.Code)",
     "D001"},
    {"SELECT Code FROM Client WHERE Code IN (SELECT CodeClient FROM Facture) ORDER BY Code", "C001;C003"},
    {"Select distinctrow Client.* FROM  (Client INNER JOIN Devis ON Client.Code = Devis.CodeClient) WHERE Devis.Etat = 1",
     "C001|Dupont|69001|Lyon"},
    {"SELECT TOP 2 Code FROM Devis ORDER BY TotalHTNet DESC", "D002;D001"},
    {"SELECT Nom & ' (' & CP & ')' AS Libellé FROM Client WHERE Code = 'C004'", "Élise ()"},
};

class ResultsQueriesTest : public ::testing::TestWithParam<ResultCase> {};

// The figures follow from the fixture. For the rates, state 1 in 2001 has D001 and D003, both with
// DossierEuro set: 600 / 1 + 200 / 1 = 800. State 2 has D002 alone: 1500 / 6.55957 =
// 228.673525856, the divisor being a text with a comma. D004 is left out by its 1999 date.
TEST_P(ResultsQueriesTest, GiveTheEngineRows)
{
    // Built before the statement is read, so each case starts from the full set of rows.
    MemoryDatabase db;
    const ResultCase& c = GetParam();
    // Here a lost collation or a badly translated join shows as wrong rows, even when the SQL is
    // valid. Estimates of Lyon customers without an invoice, for example, are D001, D003 and D004
    // less D001, which F0001 names. A failure in SQLite gives the text <error> as well as its own
    // message.
    EXPECT_EQ(db.run(QString::fromUtf8(c.engine)).toStdString(), c.rows) << c.engine;
}

INSTANTIATE_TEST_SUITE_P(Fixture, ResultsQueriesTest, ::testing::ValuesIn(kQueries));

// An action returns no rows to compare, so each case pairs it with a query that shows its effect.
struct ActionCase {
    const char* action;
    // Also written in the engine's dialect and translated like the action, so names created by the
    // action, such as Copie, must be found again by the translated query.
    const char* check;  // a SELECT read after the action
    const char* rows;
};

// The checks count or list what is left, so an action that touches too many rows fails as surely
// as one that touches none. Adding 1 to the state of names like dup* changes D001, D003 and D004
// but not Martin's D002: 1, 2, 1, 3 becomes 2, 2, 2, 4. Deleting journal rows before 1 February
// 2001 removes two of three.
const ActionCase kActions[] = {
    {"DELETE * FROM SysDroits", "SELECT Count(*) FROM SysDroits", "0"},
    {"Delete from Journal where Resultat='Emission annulée'", "SELECT Resultat FROM Journal ORDER BY DateHeureEnv",
     "Emission réussie;Emission réussie"},
    {"Delete from Journal where DateHeureEnv < #02/01/2001#", "SELECT Count(*) FROM Journal", "1"},
    {"DELETE * From SuiviConso WHERE (SuiviConso.Quantite = 0 )", "SELECT CodeSuivi, Quantite FROM SuiviConso", "S1|2"},
    {"Delete  from Facture where Code ='F0001';", "SELECT Count(*) FROM Facture", "3"},
    // Reorganisation: Null values of a field replaced by its default.
    {"UPDATE Client SET [CP] = '' WHERE ISNULL([CP])", "SELECT Code FROM Client WHERE CP = ''", "C004"},
    {"UPDATE Devis SET Devis.Etat = Etat + 1 WHERE Nom LIKE 'dup*'", "SELECT Etat FROM Devis ORDER BY Code", "2;2;2;4"},
    {"INSERT INTO SysDroits (Code, Nom) SELECT 3, Nom FROM Client WHERE Code = 'C003'",
     "SELECT Code, Nom FROM SysDroits ORDER BY Code", "1|Devis;2|Factures;3|Martin"},
    {"INSERT INTO SysDroits VALUES (4, \"Achats\")", "SELECT Nom FROM SysDroits WHERE Code = 4", "Achats"},
    {"SELECT Code, Nom INTO Copie FROM Client WHERE Ville = 'LYON'", "SELECT Code FROM Copie ORDER BY Code", "C001;C002"},
    {"CREATE TABLE [InfoGeneralCSO] (Code COUNTER, Info TEXT(50))", "SELECT Count(*) FROM InfoGeneralCSO", "0"},
};

class ResultsActionsTest : public ::testing::TestWithParam<ActionCase> {};

// The same database object serves both steps, since the changes live in memory and vanish with it.
TEST_P(ResultsActionsTest, ChangeTheFixture)
{
    MemoryDatabase db;
    const ActionCase& c = GetParam();
    // An empty text means that SQLite ran the action. The check goes on after a failure here, so
    // the report shows both the error and the state of the table.
    EXPECT_EQ(db.errorOf(QString::fromUtf8(c.action)).toStdString(), "") << c.action;
    EXPECT_EQ(db.run(QString::fromUtf8(c.check)).toStdString(), c.rows) << c.action;
}

// The prefix is the same as for the queries, but the suite names differ, so the test names stay
// distinct.
INSTANTIATE_TEST_SUITE_P(Fixture, ResultsActionsTest, ::testing::ValuesIn(kActions));

// Values are given as a list without names; the first goes to [Nom client] and the second to
// [Début], in the order of the PARAMETERS clause.
TEST(ResultsParametersTest, AreBoundByPosition)
{
    MemoryDatabase db;
    const QString sql = QStringLiteral(
        "PARAMETERS [Nom client] Text, [Début] DateTime; SELECT Code FROM Devis"
        " WHERE Nom = [Nom client] AND Date >= [Début] ORDER BY Code");
    // The date is passed as a day number, the form in which the fixture stores it. DUPONT matches
    // Dupont through the column's collation, giving D001 and D003, and the limit of 1 February
    // then drops D001, dated 15 January.
    EXPECT_EQ(db.run(sql, {QStringLiteral("DUPONT"), serial(2001, 2, 1)}), QStringLiteral("D003"));
}

// The inserts name only Info, so the value of Code has to come from the counter.
TEST(ResultsCreateTableTest, CounterNumbersTheRows)
{
    MemoryDatabase db;
    // The results of these three calls are not looked at: if one of them fails in SQLite, the
    // final query cannot give 2.
    db.errorOf(QStringLiteral("CREATE TABLE [InfoGeneralCSO] (Code COUNTER, Info TEXT(50))"));
    db.errorOf(QStringLiteral("INSERT INTO InfoGeneralCSO (Info) VALUES ('a')"));
    db.errorOf(QStringLiteral("INSERT INTO InfoGeneralCSO (Info) VALUES ('B')"));
    // The second row gets number 2. Searching for 'b' when 'B' was stored also shows that a text
    // column created by a translated statement ignores case, as the fixture's columns do.
    EXPECT_EQ(db.run(QStringLiteral("SELECT Code FROM InfoGeneralCSO WHERE Info = 'b'")), QStringLiteral("2"));
}

} // namespace
