/*
 * Checks the dashboard totals for March 2026 on estimates and invoices inserted straight into
 * their tables. Helpers fill in plausible amounts, run() asks for the figures in euros or francs,
 * and the tests compare sums by estimate state, then invoices apart from credit notes.
 */
#include "jobs/analyses/Dashboard.h"

#include "support/SchemaCompany.h"

#include <QDateTime>

namespace {

using analyses::DashboardCurrency;
using analyses::DashboardFigures;

// Estimates and invoices of March 2026 in a company keeping euros.
class DashboardTest : public SchemaCompanyTest {
protected:
    DashboardTest() : SchemaCompanyTest({"Devis", "Facture"}) {}

    // All amounts derive from ht: 100 gives a deb of 50, a pr of 60 and a TTC of 120. The euro
    // flag sets both currency columns together.
    void estimate(const char* code, const QDate& date, const char* etat, double ht, bool euro = true)
    {
        add("Devis", {{"Code", code}, {"Date", QDateTime(date, QTime())}, {"Etat", etat}, {"DossierEuro", euro},
                      {"CalculEuro", euro}, {"TotalDeb", ht / 2}, {"TotalPR", ht * 0.6}, {"TotalPv", ht},
                      {"TotalHT", ht}, {"TotalHTNet", ht}, {"TotalTVA", ht / 5}, {"TotalTTC", ht * 1.2}});
    }
    void invoice(const QVariantMap& values)
    {
        QVariantMap row{{"Date", QDateTime(QDate(2026, 3, 10), QTime())}, {"DossierEuro", true}, {"CalculEuro", true},
                        {"Avoir", false}};
        // Values passed in replace the defaults of the same name, so a test can move the date or
        // make a credit note.
        row.insert(values);
        add("Facture", row);
    }
    DashboardFigures run(bool euro = true)
    {
        DashboardCurrency c;
        c.euro = euro;
        // The later date is passed first.
        return analyses::dashboardFigures(*base, QDate(2026, 3, 31), QDate(2026, 3, 1), c);
    }
};

TEST_F(DashboardTest, EstimatesGroupByStateWithBothBoundsAndConvertedCurrency)
{
    estimate("D1", QDate(2026, 3, 1), "0", 100);
    estimate("D2", QDate(2026, 3, 31), "0", 300);          // the end date counts
    estimate("D3", QDate(2026, 3, 15), "2", 655.957, false); // francs: 100.00 euros
    estimate("D4", QDate(2026, 4, 1), "0", 1000);          // after the period
    const DashboardFigures f = run();
    // Stops the test here if a group is missing, since the lines below index both.
    ASSERT_EQ(f.devis.size(), 2);
    EXPECT_EQ(f.devis[0].state, QStringLiteral("0"));
    EXPECT_EQ(f.devis[0].sums.count, 2);
    EXPECT_DOUBLE_EQ(f.devis[0].sums.ht, 400);
    EXPECT_DOUBLE_EQ(f.devis[0].sums.deb, 200);
    EXPECT_EQ(f.devis[1].state, QStringLiteral("2"));
    // 655.957 francs / 6.55957 = 100 euros, and the pr follows at 60.
    EXPECT_NEAR(f.devis[1].sums.ht, 100, 1e-9);
    EXPECT_NEAR(f.devis[1].sums.pr, 60, 1e-9);
    // A company in francs multiplies the euro estimates.
    EXPECT_NEAR(run(false).devis[0].sums.ht, 400 * 6.55957, 1e-6);
}

TEST_F(DashboardTest, ProgressInvoiceCountsItsIncreaseAndCreditNotesTheirOwnLine)
{
    // Dated in February, so F1 is not counted itself, but its amounts are what F2 is compared
    // with.
    invoice({{"Code", "F1"}, {"Date", QDateTime(QDate(2026, 2, 10), QTime())}, {"TotalHT", 1000},
             {"TotalDeb", 600}, {"facsuiv", "F2"}});
    invoice({{"Code", "F2"}, {"FacPrec", "F1"}, {"TotalHT", 1500}, {"TotalDeb", 900}, {"TotalPR", 1200},
             {"TotalPv", 1500}, {"TotalHTNet", 1400}, {"TotalTVA", 280}, {"TotalTTC", 1680}});
    DashboardFigures f = run();
    // Refers into f, so it is read only before f is replaced by the second run.
    const analyses::DashboardSums& i = f.factures[0];
    EXPECT_EQ(i.count, 1);
    EXPECT_DOUBLE_EQ(i.deb, 300);
    // F1 has no TotalPR, yet 1200 is not counted whole: the increase of 500 is a third of 1500,
    // and a third of 1200 is 400. The net, VAT and TTC amounts below are kept whole.
    EXPECT_DOUBLE_EQ(i.pr, 400);
    EXPECT_DOUBLE_EQ(i.ht, 500);
    EXPECT_DOUBLE_EQ(i.htNet, 1400);
    EXPECT_DOUBLE_EQ(i.tva, 280);
    EXPECT_DOUBLE_EQ(i.ttc, 1680);
    EXPECT_EQ(f.factures[1].count, 0);
    // (500 - 300) / 500 = 40 %.
    EXPECT_DOUBLE_EQ(i.margins()[0], 40);

    // A franc invoice in a euro company is divided by the rate.
    invoice({{"Code", "F3"}, {"TotalHT", 655.957}, {"TotalHTNet", 655.957}, {"DossierEuro", false},
             {"CalculEuro", false}});
    invoice({{"Code", "A1"}, {"Avoir", true}, {"TotalHT", 50}, {"TotalHTNet", 50}});
    f = run();
    EXPECT_EQ(f.factures[0].count, 2);
    // The increase of 500 plus 655.957 francs, or 100 euros; the credit note does not reduce it.
    EXPECT_DOUBLE_EQ(f.factures[0].ht, 600);
    EXPECT_EQ(f.factures[1].count, 1);
    EXPECT_DOUBLE_EQ(f.factures[1].ht, 50);
    analyses::DashboardSums net = f.factures[0];
    // The sign applies to the amounts but not to the count: 2 + 1 = 3 documents, and 1400 + 100 -
    // 50 = 1450 net.
    net.add(f.factures[1], -1);
    EXPECT_EQ(net.count, 3);
    EXPECT_DOUBLE_EQ(net.htNet, 1450);
    EXPECT_DOUBLE_EQ(analyses::DashboardSums().margins()[2], 0) << "a zero base gives 0";
}

} // namespace
