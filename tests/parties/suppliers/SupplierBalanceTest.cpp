/*
 * Checks the two halves of what a company owes a supplier: the sum of its invoices, read from the
 * database, and the sum of payments, read through the replaceable payments reader. Both are asked
 * for with the same context of supplier, currency, rate and decimals.
 */
#include "parties/suppliers/EncoursFournisseur.h"

#include "support/FakePayments.h"
#include "support/SchemaCompany.h"

namespace {

constexpr double kRate = 6.55957;

class SupplierBalanceTest : public SchemaCompanyTest {
protected:
    SupplierBalanceTest() : SchemaCompanyTest({"Fournisseur", "FactureFour"}) {}
    void TearDown() override
    {
        // The reader maker is global, so it is taken away here; otherwise a later test would not
        // start without a link.
        setPaymentsReaderMaker({});
        SchemaCompanyTest::TearDown();
    }
    void invoice(const char* code, const char* supplier, double net, bool euro, bool credit = false)
    {
        // The gross total is twice the net, so summing the wrong column cannot pass unnoticed.
        add("FactureFour", {{"Code", code}, {"CodeFou", supplier}, {"TotalNet", net}, {"TotalTTC", net * 2},
                            {"CalculEuro", euro}, {"Avoir", credit}});
    }
    static ContexteEncours supplier(bool euro) { return {QStringLiteral("BETON"), euro, kRate, 2}; }
};

TEST_F(SupplierBalanceTest, InvoicesCountTheirNetTotalCreditNotesNegativelyInTheCompanyCurrency)
{
    // The odd 0.004 shows that a total is rounded before it is converted: 1200.00 x 6.55957 gives
    // 7871.48, while 1200.004 would give 7871.51.
    invoice("A1", "BETON", 1200.004, true);
    invoice("A2", "BETON", 200, true, true);
    invoice("A3", "BETON", 655.96, false);
    invoice("A4", "BOIS", 5000, true);
    EXPECT_DOUBLE_EQ(FacturesFournisseur(*base, supplier(true)), 1200 - 200 + 100);
    // A company still in francs converts the euro invoices, each rounded.
    EXPECT_DOUBLE_EQ(FacturesFournisseur(*base, supplier(false)), 7871.48 - 1311.91 + 655.96);
    EXPECT_DOUBLE_EQ(FacturesFournisseur(*base, {QStringLiteral("NOBODY"), true, kRate, 2}), 0);
}

TEST_F(SupplierBalanceTest, PaymentsSkipFictitiousOnesSubtractCreditNotesAndConvert)
{
    EXPECT_DOUBLE_EQ(ReglementsFournisseur(supplier(true), QStringLiteral("velmarot")), 0) << "no link";
    QStringList calls;
    installSamplePayments(&calls);
    // The 999.00 of origin "F" is skipped, the 50.00 credit note is taken off, and 655.96 F counts
    // as 100.00 EUR.
    EXPECT_DOUBLE_EQ(ReglementsFournisseur(supplier(true), QStringLiteral("velmarot")), 300 - 50 + 100);
    EXPECT_EQ(calls, (QStringList{"velmarot|F|BETON", "velmarot|F|BETON|1", "velmarot|F|BETON|2",
                                  "velmarot|F|BETON|3", "velmarot|F|BETON|4"}));
}

} // namespace
