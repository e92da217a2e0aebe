/*
 * Checks the customer amounts worked out from the invoices and payments, and the writing of a
 * customer's record to the Client table. Invoices are put straight into the tables of a test
 * company, then the calculation runs for a euro or a franc customer. Payments come through a
 * reader maker that is set for the whole program, so it is reset after each test.
 */
#include "parties/customers/FicheClient.h"
#include "parties/customers/MontantsClient.h"

#include "support/FakePayments.h"
#include "support/SchemaCompany.h"

namespace {

// Francs for one euro.
constexpr double kRate = 6.55957;

class CustomerAmountsTest : public SchemaCompanyTest {
protected:
    CustomerAmountsTest() : SchemaCompanyTest({"Client", "Facture"}) {}
    void TearDown() override
    {
        // Without this, the sample payments would still be there for a later test that expects no
        // payment link.
        setPaymentsReaderMaker({});
        SchemaCompanyTest::TearDown();
    }
    // A credit note is stored with a positive total and the Avoir flag; the subtraction is up to
    // the calculation.
    void invoice(const char* code, const char* customer, double ttc, bool euro, bool credit = false)
    {
        add("Facture", {{"Code", code}, {"CodeClient", customer}, {"TotalTTC", ttc}, {"CalculEuro", euro},
                        {"Avoir", credit}});
    }
    // DUPONT: 1200.004 € invoiced, a 200 € credit note, a 655.96 F invoice.
    void fixture()
    {
        invoice("F001", "DUPONT", 1200.004, true);
        invoice("F002", "DUPONT", 200, true, true);
        invoice("F003", "DUPONT", 655.96, false);
        invoice("F004", "MARTIN", 5000, true);
    }
    // Context for DUPONT in the wanted currency, with the conversion rate and amounts rounded to 2
    // decimals.
    ContexteMontants customer(bool euro) const { return {QStringLiteral("DUPONT"), euro, kRate, 2}; }
};

TEST_F(CustomerAmountsTest, TurnoverCountsCreditNotesNegativelyAndConvertsOtherCurrencies)
{
    fixture();
    // 1200.004 rounds to 1200, the credit note takes off 200, and 655.96 F / 6.55957 rounds to
    // 100. MARTIN's invoice stays out.
    EXPECT_DOUBLE_EQ(ChiffreAffairesClient(*base, customer(true)), 1200 - 200 + 100);
    // For a franc customer the euro invoices are converted, each rounded.
    EXPECT_DOUBLE_EQ(ChiffreAffairesClient(*base, customer(false)), 7871.48 - 1311.91 + 655.96);
    EXPECT_DOUBLE_EQ(ChiffreAffairesClient(*base, {QStringLiteral("NOBODY"), true, kRate, 2}), 0);
}

TEST_F(CustomerAmountsTest, PaymentsSkipFictitiousOnesCountCreditsAsZeroAndConvert)
{
    // Has to come before the sample payments are installed, as it checks the case with no link.
    EXPECT_DOUBLE_EQ(ReglementsClient(customer(true), QStringLiteral("velmarot")), 0) << "no link, no payments";
    QStringList calls;
    installSamplePayments(&calls);
    EXPECT_DOUBLE_EQ(ReglementsClient(customer(true), QStringLiteral("velmarot")), 400);
    // One call for the customer's list of payments, then one for each of the four found.
    EXPECT_EQ(calls, (QStringList{"velmarot|C|DUPONT", "velmarot|C|DUPONT|1", "velmarot|C|DUPONT|2",
                                  "velmarot|C|DUPONT|3", "velmarot|C|DUPONT|4"}));
}

TEST_F(CustomerAmountsTest, TheRowIsWrittenWholeButTheAmountsOnlyWhenAsked)
{
    add("Client", {{"Code", "DUPONT"}, {"CA", 10.0}, {"Solde", 20.0}});
    auto rs = table(QStringLiteral("Client"));
    ASSERT_TRUE(ChercheCle(rs.get(), QStringLiteral("="), {QStringLiteral("DUPONT")}));
    FicheClient f = LitFicheClient(rs.get());
    f.textes[2] = QStringLiteral("Dupont SA");
    f.textes[11] = QStringLiteral("411DUPONT");
    f.banque[4] = QStringLiteral("25");
    f.calculEuro = false;
    f.plafond = 1500;
    f.ca = 99;
    f.solde = 77;
    f.note = QStringLiteral("Paie à 30 jours");
    rs->Edit();
    // The two flags govern CA and Solde in that order: the turnover stays at 10 although f.ca is
    // 99, while the balance becomes 77.
    EcritFicheClient(rs.get(), f, false, true);
    rs->Update();
    // A second recordset reads the row back, so the values checked are those stored in the table.
    auto row = base->OpenRecordset(QStringLiteral("SELECT * FROM Client"), dao::dbOpenSnapshot);
    EXPECT_EQ(row->Fields("Nom").Value().toString(), "Dupont SA");
    EXPECT_EQ(row->Fields("Compte").Value().toString(), "411DUPONT");
    EXPECT_EQ(row->Fields("CleRib").Value().toString(), "25");
    EXPECT_FALSE(row->Fields("CalculEuro").Value().toBool());
    EXPECT_EQ(row->Fields("PlafondEnCours").Value().toDouble(), 1500);
    EXPECT_EQ(row->Fields("CA").Value().toDouble(), 10) << "kept";
    EXPECT_EQ(row->Fields("Solde").Value().toDouble(), 77);
    EXPECT_EQ(row->Fields("note").Value().toString(), "Paie à 30 jours");
}

} // namespace
