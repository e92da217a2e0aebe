/*
 * Runs scripts that open, relate, position and walk lists over a small set of customers and
 * invoices, then checks the text they produce, the SQL kept as the list's source, or the error
 * messages. SetUp fills the tables before each test, and most scripts rely on a "Clients" list
 * registered beforehand with tableList. The last test needs no company: it calls the functions
 * that build SQL text directly.
 */
#include "CompanyFixture.h"

#include "platform/dao/Recordset.h"
#include "printing/language/ListQueries.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace languagetest;

namespace {

QString joinedMessages(const Outcome& o)
{
    return o.messages.join(QLatin1Char('|'));
}

class ListsTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        addCustomer(QStringLiteral("C1"), QStringLiteral("Martin"), QStringLiteral("Paris"));
        addCustomer(QStringLiteral("C2"), QStringLiteral("Bernard"), QStringLiteral("Lyon"));
        // This code is what remains of O"N when the text is cut at its quote. A badly quoted query
        // would therefore find this customer and invoice F5 instead of O"N and F4.
        addCustomer(QStringLiteral("O"), QStringLiteral("O"), QStringLiteral("Nantes"));
        addCustomer(QStringLiteral("O\"N"), QStringLiteral("O\"Neil"), QStringLiteral("Nantes"));
        // F1 is dated after F2, so date order differs from both code order and the order of entry.
        invoice(QStringLiteral("F1"), QStringLiteral("C1"), QDate(2031, 5, 2), 100);
        invoice(QStringLiteral("F2"), QStringLiteral("C1"), QDate(2031, 1, 15), 200);
        invoice(QStringLiteral("F3"), QStringLiteral("C2"), QDate(2031, 2, 1), 300);
        invoice(QStringLiteral("F4"), QStringLiteral("O\"N"), QDate(2031, 3, 1), 400);
        invoice(QStringLiteral("F5"), QStringLiteral("O"), QDate(2031, 3, 1), 500);
    }
    void invoice(const QString& code, const QString& customer, QDate date, double amount)
    {
        add(QStringLiteral("Facture"), {{QStringLiteral("Code"), code},
                                        {QStringLiteral("CodeClient"), customer},
                                        {QStringLiteral("DateFac"), date},
                                        {QStringLiteral("Montant"), amount}});
    }
    // The result is null when the name gives no list, or one of another class.
    LanguageList* named(const QString& name) { return dynamic_cast<LanguageList*>(language.list(name)); }
    // Builds a script whose last line is the collected text, so that text becomes the value of the
    // run. A space follows each field, the last one included, which is why the expected strings
    // end in a space.
    QString walk(const QString& list, const QString& field)
    {
        return QStringLiteral("s = \"\"\rPOUR CHAQUE %1\r s = s & %1.%2 & \" \"\rBOUCLER\rs").arg(list, field);
    }
};

TEST_F(ListsTest, TablesOpenOnTheirIndexAndQueriesOnTheirText)
{
    // By town this reads Lyon (C2), Nantes (O, then O"N) and Paris (C1), which is not the order of
    // the codes.
    Outcome o = run(QStringLiteral("Clients = LISTE Client CLASSEE PAR Ville\r") + walk(QStringLiteral("Clients"),
                                                                                          QStringLiteral("Code")));
    ASSERT_TRUE(o.ok) << joinedMessages(o).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("C2 O O\"N C1 "));
    // A list opened by the script is a global: the engine's items read it.
    ASSERT_NE(named(QStringLiteral("Clients")), nullptr);

    // Only F1, at 100, falls under the limit; the amounts 500, 400, 300 and 200 then give F5 to
    // F2.
    o = run(QStringLiteral("Q = LISTE \"SELECT Code FROM Facture WHERE Montant > 150 ORDER BY Montant DESC\"\r")
            + walk(QStringLiteral("Q"), QStringLiteral("Code")));
    ASSERT_TRUE(o.ok) << joinedMessages(o).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("F5 F4 F3 F2 "));

    // A single token is a plain value, not a list.
    o = run(QStringLiteral("x = Client\rx"));
    EXPECT_EQ(o.value.toString(), QStringLiteral("Client"));
}

TEST_F(ListsTest, ARelatedListReadsTheParentsRecordsInTheOrderOfTheFirstMatchingIndex)
{
    tableList(QStringLiteral("Clients"), QStringLiteral("Client"), QStringLiteral("PrimaryKey"));
    // LITPREMIER must come first: the related list takes its condition from the parent's current
    // record, here C1. The order CodeClient, DateFac puts F2 of January before F1 of May.
    const Outcome o = run(QStringLiteral("LITPREMIER Clients\rF = Facture Clients\r")
                          + walk(QStringLiteral("F"), QStringLiteral("Code")));
    ASSERT_TRUE(o.ok) << joinedMessages(o).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("F2 F1 "));
    ASSERT_NE(named(QStringLiteral("F")), nullptr);
    EXPECT_EQ(named(QStringLiteral("F"))->source(),
              QStringLiteral("Select * from Facture where CodeClient = \"C1\" order by CodeClient, DateFac"));
}

TEST_F(ListsTest, AValueHoldingADoubleQuoteReadsItsOwnRows)
{
    tableList(QStringLiteral("Clients"), QStringLiteral("Client"), QStringLiteral("PrimaryKey"));
    // The name reaches the script as a global, so its quote never has to be written inside a
    // script literal.
    language.setGlobal(QStringLiteral("Cherche"), QStringLiteral("O\"Neil"));
    // The quote passes through three lookups: Q is searched by name and stops on O"N, Clients is
    // read with that code, and F is opened on that customer's invoices. One invoice, F4, gives
    // "O"N/1/F4".
    const Outcome o = run(QStringLiteral("Q = LISTE \"SELECT * FROM Client\"\r"
                                         "LIT Q \"Nom\" Cherche\r"
                                         "LIT Clients Q.Code\r"
                                         "F = LISTE Facture Clients\r"
                                         "Q.Code & \"/\" & NOMBRE F & \"/\" & F.Code"));
    ASSERT_TRUE(o.ok) << joinedMessages(o).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("O\"N/1/F4"));
}

TEST_F(ListsTest, ReadsPositionAndAMissLeavesEmptyFields)
{
    tableList(QStringLiteral("Clients"), QStringLiteral("Client"), QStringLiteral("PrimaryKey"));
    struct Case {
        const char* script;
        const char* code;
    };
    // In key order the customers are C1, C2, O and O"N. A key that is not found, "C9", leaves the
    // fields empty, while LITSUPEGAL "C3" goes on to the next key, O. Moving past either end stays
    // on the last or first record. With the town alone the search stops on O, the first customer
    // in Nantes; adding the name as a second pair leads to O"N.
    const Case cases[] = {
        {"LIT Clients \"C2\"", "C2"},
        {"LIT Clients \"C9\"", ""},
        {"LITSUPEGAL Clients \"C3\"", "O"},
        {"LITPREMIER Clients", "C1"},
        {"LITDERNIER Clients", "O\"N"},
        {"LITDERNIER Clients : LITSUIVANT Clients", "O\"N"},
        {"LITPREMIER Clients : LITPRECEDENT Clients", "C1"},
        {"LITPREMIER Clients : LITSUIVANT Clients : LITSUIVANT Clients : LITPRÉCÉDENT Clients", "C2"},
        {"Q = LISTE \"SELECT * FROM Client\" : LIT Q \"Ville\" \"Nantes\" : LIT Clients Q.Code", "O"},
        {"Q = LISTE \"SELECT * FROM Client\" : LIT Q \"Ville\" \"Nantes\" \"Nom\" Cherche : LIT Clients Q.Code",
         "O\"N"},
    };
    language.setGlobal(QStringLiteral("Cherche"), QStringLiteral("O\"Neil"));
    for (const Case& c : cases) {
        // Reading Clients.Code on a line of its own makes the position reached by the case the
        // value of the run.
        const Outcome o = run(QString::fromUtf8(c.script) + QStringLiteral("\rClients.Code"));
        ASSERT_TRUE(o.ok) << c.script << joinedMessages(o).toStdString();
        EXPECT_EQ(o.value.toString(), QString::fromUtf8(c.code)) << c.script;
    }
}

TEST_F(ListsTest, AnalysisLimitsQueriesToTheirFirstRowAndRelatedListsToTheirTable)
{
    tableList(QStringLiteral("Clients"), QStringLiteral("Client"), QStringLiteral("PrimaryKey"));
    language.setAnalysis(true);
    // Three towns exist, so a count of 1 shows that the limit is applied. TOP 1 goes after
    // DISTINCT, as the SQL syntax requires, and the related list loses its condition on the
    // customer and its order.
    const Outcome o = run(QStringLiteral("Q = LISTE \"SELECT DISTINCT Ville FROM Client\"\r"
                                         "F = Facture Clients\r"
                                         "NOMBRE Q"));
    ASSERT_TRUE(o.ok) << joinedMessages(o).toStdString();
    EXPECT_EQ(o.value.toInt(), 1);
    EXPECT_EQ(named(QStringLiteral("Q"))->source(), QStringLiteral("SELECT DISTINCT TOP 1 Ville FROM Client"));
    EXPECT_EQ(named(QStringLiteral("F"))->source(), QStringLiteral("Select TOP 1 * from Facture"));
}

TEST_F(ListsTest, ListErrorsNameTheirTableAndList)
{
    tableList(QStringLiteral("Clients"), QStringLiteral("Client"), QStringLiteral("PrimaryKey"));
    struct Case {
        const char* script;
        const char* text;
    };
    // Each failure must give exactly one message that ends with the faulty line. The first case
    // puts the same table on both sides, the second names a list that was never defined, and the
    // third asks for a current list when there is none.
    const Case cases[] = {
        {"X = Client Clients",
         "Il n'existe pas de liaison entre \"Client\" et la liste \"Clients\"\nProblème ligne :\n  X = Client Clients"},
        {"X = Facture Parents", "Variable \"Parents\" non définie.\nProblème ligne :\n  X = Facture Parents"},
        {"L = LISTE COURANTE", "Il n'existe pas de liste courante.\nProblème ligne :\n  L = LISTE COURANTE"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(QString::fromUtf8(c.script));
        EXPECT_FALSE(o.ok) << c.script;
        EXPECT_EQ(o.messages, QStringList{QString::fromUtf8(c.text)}) << c.script;
    }
}

TEST(ListsQueriesTest, LiteralsAreSafeAndDatesKeepTheirCentury)
{
    // A quote inside a text is doubled, and dates are written month first with four digits for the
    // year: 4 March 2031 becomes 03/04/2031.
    EXPECT_EQ(sqlValue(QStringLiteral("O\"Neil")), QStringLiteral("\"O\"\"Neil\""));
    EXPECT_EQ(sqlValue(QDate(2031, 3, 4)), QStringLiteral("#03/04/2031#"));
    EXPECT_EQ(sqlValue(12), QStringLiteral("12"));
    EXPECT_EQ(sqlValue(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(sqlName(QStringLiteral("Lignes devis")), QStringLiteral("[Lignes devis]"));
    // A single pair stands bare; several are each put in parentheses and joined by AND, after a
    // leading space.
    EXPECT_EQ(criterion({{QStringLiteral("Nom"), QStringLiteral("a\"b")}}), QStringLiteral("Nom = \"a\"\"b\""));
    EXPECT_EQ(criterion({{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}, {QStringLiteral("C"), 3}}),
              QStringLiteral(" (A = 1) AND (B = 2) AND (C = 3)"));
    // The keyword keeps its case, and a query that already has a TOP is left as it is.
    EXPECT_EQ(firstRowOnly(QStringLiteral("select * from T")), QStringLiteral("select TOP 1 * from T"));
    EXPECT_EQ(firstRowOnly(QStringLiteral("SELECT TOP 5 * FROM T")), QStringLiteral("SELECT TOP 5 * FROM T"));
}

} // namespace
