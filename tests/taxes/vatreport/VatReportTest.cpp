/*
 * Checks the figures of the VAT report without any window. Each computation test writes documents
 * and movements, computes one side over a period, then reads the detail table, with a row per
 * movement kept, and the summary table, with a row per month. Detail columns are numbered by VAT
 * code while summary columns are numbered by the order in which rates turn up, so the same 20 %
 * may stand in column 2 of one and column 1 of the other. Errors met on the way are collected by a
 * handler that also decides whether to go on. The last tests take the currency factors and the
 * rate columns alone.
 */
#include "VatReportFixture.h"

#include "core/taskfile/TaskContext.h"
#include "taxes/vatreport/CurrencyFactors.h"
#include "taxes/vatreport/RateColumns.h"
#include "taxes/vatreport/VatReport.h"

#include <gtest/gtest.h>

using namespace taxes;

namespace {

class VatReportComputationTest : public VatReportTest {
protected:
    void SetUp() override
    {
        VatReportTest::SetUp();
        tables = VatWorkTables::forWorkstation(QStringLiteral("A"));
    }
    // Runs one side over the period, by default the whole of 2026, which covers the default dates
    // of receipts and payments. The result is false when the computation was stopped, either by
    // the handler or because the work tables could not be prepared.
    bool compute(VatSide side, const QDate& from = QDate(2026, 1, 1), const QDate& to = QDate(2026, 12, 31))
    {
        return computeVatReport(*base, *finance, {side, from, to, QStringLiteral("velmarot")}, tables, settings,
                                [this](const QString& where, const runtime::RuntimeError& e) {
                                    // Keeps the place and the error number with a space between
                                    // them. A place of \" (EC)\" therefore gives a text starting
                                    // with \" (EC) \", which the test of reading errors relies on.
                                    errors << where + QLatin1Char(' ') + QString::number(e.number());
                                    return goOn;
                                });
    }
    QList<QVariantMap> details() { return rows(tables.detail, QStringLiteral("NumLigne")); }
    QList<QVariantMap> months() { return rows(tables.summary, QStringLiteral("DebutMois")); }

    VatWorkTables tables;
    QStringList errors;
    // The handler's answer to every error: true continues with the next movement, false ends the
    // computation.
    bool goOn = true;
};

TEST_F(VatReportComputationTest, OneReceiptPayingAWholeInvoiceGivesItsVatAndTheMonthsColumn)
{
    invoice(QStringLiteral("F0001"));
    receipt(QStringLiteral("F0001"), 1200);
    ASSERT_TRUE(compute(VatSide::Collected));

    EXPECT_EQ(finance->asked, QStringList{QStringLiteral("C 2026-01-01 2026-12-31")});
    // The templates stay empty: this workstation works in its own copies.
    EXPECT_EQ(tables.detail, QStringLiteral("Tmp_EditionTVA01"));
    EXPECT_EQ(tables.summary, QStringLiteral("Tmp_CumulTVA01"));
    EXPECT_TRUE(rows(QStringLiteral("SysEditionTVA"), QStringLiteral("NumLigne")).isEmpty());

    const QList<QVariantMap> d = details();
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d[0]["Code"].toString(), QStringLiteral("F0001"));
    EXPECT_DOUBLE_EQ(d[0]["MontantRgl"].toDouble(), 1200);
    EXPECT_EQ(d[0]["TypeDoc"].toString(), QStringLiteral("F"));
    EXPECT_TRUE(d[0]["CalculEuro"].toBool());
    EXPECT_EQ(d[0]["DateRgl"].toDate(), QDate(2026, 3, 10));
    // The receipt of 1200 covers the whole total of 1200, a share of 1, so the document's amounts
    // arrive unchanged.
    EXPECT_DOUBLE_EQ(d[0]["HT2"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(d[0]["Tva2"].toDouble(), 200);
    EXPECT_DOUBLE_EQ(d[0]["HT1"].toDouble(), 0);

    const QList<QVariantMap> m = months();
    ASSERT_EQ(m.size(), 1);
    // The month is kept as text holding its first day, whatever the day of the receipt: 10 March
    // gives 01/03/2026.
    EXPECT_EQ(m[0]["Mois"].toString(), QStringLiteral("01/03/2026"));
    // Column 1 here is the first rate met, not VAT code 1: the 20 % comes from code 2.
    EXPECT_DOUBLE_EQ(m[0]["Taux1"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(m[0]["Tva1"].toDouble(), 200);
    EXPECT_DOUBLE_EQ(m[0]["BaseTva1"].toDouble(), 1000);
    // Unused columns hold 0, not Null.
    EXPECT_TRUE(!m[0]["Tva2"].isNull() && m[0]["Tva2"].toDouble() == 0);
}

TEST_F(VatReportComputationTest, TwoReceiptsShareTheInvoiceAndAddUpInTheMonth)
{
    invoice(QStringLiteral("F0001"));
    receipt(QStringLiteral("F0001"), 600, QDate(2026, 3, 10));
    receipt(QStringLiteral("F0001"), 600, QDate(2026, 3, 25));
    ASSERT_TRUE(compute(VatSide::Collected));
    const QList<QVariantMap> d = details();
    ASSERT_EQ(d.size(), 2);
    for (const QVariantMap& row : d) {
        // Each receipt pays 600 / 1200 = 0.5 of the invoice, hence 500 of the 1000 and 100 of the
        // 200. The day does not matter to the summary: both fall in March and are added in one
        // row.
        EXPECT_DOUBLE_EQ(row["HT2"].toDouble(), 500);
        EXPECT_DOUBLE_EQ(row["Tva2"].toDouble(), 100);
    }
    const QList<QVariantMap> m = months();
    ASSERT_EQ(m.size(), 1);
    EXPECT_DOUBLE_EQ(m[0]["Tva1"].toDouble(), 200);
    EXPECT_DOUBLE_EQ(m[0]["BaseTva1"].toDouble(), 1000);
}

TEST_F(VatReportComputationTest, WhichReceiptsGiveARowAndWithWhichSign)
{
    // The documents are written once and serve all the cases; only the receipt and the company's
    // setting change from one case to the next.
    Customer credit;
    credit.creditNote = true;
    Customer debits;
    debits.tvaEnc = false;
    invoice(QStringLiteral("AV01"), credit);
    invoice(QStringLiteral("DEB1"), debits);
    customerDocument(QStringLiteral("Devis"), QStringLiteral("D001"));
    // An invoice follows its own TvaEnc flag, so AV01 gives a row even when the company does not
    // declare on receipts. A deposit on an estimate has no such flag and follows the company's
    // setting. For D001 the share is 600 / 1200 = 0.5, so HT2 is 500.
    const struct {
        const char* document;
        const char* origin;
        double amount;
        bool companyOnReceipts;
        int rowsExpected;
        double ht2;
    } cases[] = {
        {"AV01", "F", 1200, false, 1, -1000},   // a credit note: negative shares
        {"DEB1", "F", 1200, true, 0, 0},        // an invoice on debits
        {"D001", "D", 1200, false, 0, 0},       // a deposit while the company declares on debits
        {"D001", "D", 600, true, 1, 500},       // the same when it declares on receipts
        {"NONE", "F", 1200, true, 0, 0},        // a document that does not exist
        {"AV01", "F", 0, true, 0, 0},           // a receipt of 0 is left out, not divided by
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document + std::string(" ") + std::to_string(c.amount));
        finance = std::make_shared<FinanceStandIn>(dir.filePath(QStringLiteral("Cas%1.mdb").arg(++n)));
        settings.declaresOnReceipts = c.companyOnReceipts;
        receipt(QString::fromLatin1(c.document), c.amount, QDate(2026, 3, 10), QString::fromLatin1(c.origin));
        ASSERT_TRUE(compute(VatSide::Collected));
        const QList<QVariantMap> d = details();
        ASSERT_EQ(d.size(), c.rowsExpected);
        if (c.rowsExpected) {
            EXPECT_DOUBLE_EQ(d[0]["HT2"].toDouble(), c.ht2);
        }
        // A movement left out is a normal outcome and must not reach the error handler.
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char(',')).toStdString();
    }
}

// The zero receipt comes first, so the test shows that the loop goes on to the next one after
// skipping it.
TEST_F(VatReportComputationTest, AReceiptOfZeroDoesNotStopTheOthers)
{
    invoice(QStringLiteral("F0001"));
    receipt(QStringLiteral("F0001"), 0);
    receipt(QStringLiteral("F0001"), 1200);
    ASSERT_TRUE(compute(VatSide::Collected));
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_EQ(details().size(), 1);
    EXPECT_DOUBLE_EQ(months()[0]["Tva1"].toDouble(), 200);
}

TEST_F(VatReportComputationTest, TheEleventhRateIsOnlyInTheDetail)
{
    // All eleven invoices use VAT code 2 but each has its own rate, from 1 to 11 %. The detail
    // thus needs only column 2, while the summary needs a new column for each rate. Each receipt
    // equals its invoice's total, so every share is 1 and the VAT is 10 times the rate.
    for (int i = 1; i <= 11; ++i) {
        Customer c;
        c.ttc = 1000 + 10 * i;
        c.byCode = {{2, {1000, 10.0 * i}}};
        c.rates = {{2, double(i)}};
        invoice(QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0')), c);
        receipt(QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0')), c.ttc);
    }
    ASSERT_TRUE(compute(VatSide::Collected));
    const QList<QVariantMap> d = details();
    ASSERT_EQ(d.size(), 11);
    EXPECT_DOUBLE_EQ(d[10]["Tva2"].toDouble(), 110);
    const QList<QVariantMap> m = months();
    ASSERT_EQ(m.size(), 1);
    // The ten columns hold 10 + 20 + ... + 100 = 550. The 110 of the eleventh rate is in none of
    // them, which shows that it is not added to the last column either.
    double summed = 0;
    for (int j = 1; j <= kSummaryColumns; ++j) {
        EXPECT_DOUBLE_EQ(m[0][QStringLiteral("Taux%1").arg(j)].toDouble(), j);
        summed += m[0][QStringLiteral("Tva%1").arg(j)].toDouble();
    }
    EXPECT_DOUBLE_EQ(summed, 10.0 * (1 + 10) * 10 / 2);
}

TEST_F(VatReportComputationTest, AnInvoiceInFrancsPaidInEurosIsSharedInEachCurrency)
{
    Customer c;
    c.euros = false;
    // At 6.55957 francs to the euro this total is 1000 euros, so the 500 euros received pay half
    // of it. The expected amounts are about 836.12 x 0.5 = 418.06 before tax and 163.88 x 0.5 =
    // 81.94 of VAT.
    c.ttc = 6559.57;
    c.byCode = {{2, {5484.59, 1074.98}}};
    c.rates = {{2, 19.6}};
    invoice(QStringLiteral("F0001"), c);
    receipt(QStringLiteral("F0001"), 500);
    settings.companyInEuros = true;
    ASSERT_TRUE(compute(VatSide::Collected));
    const double share = 500 / (6559.57 / 6.55957);
    // The comparison allows 1e-9 because the program may multiply and divide in another order than
    // this expression.
    EXPECT_NEAR(details()[0]["HT2"].toDouble(), 5484.59 / 6.55957 * share, 1e-9);
    EXPECT_NEAR(months()[0]["Tva1"].toDouble(), 1074.98 / 6.55957 * share, 1e-9);
    EXPECT_DOUBLE_EQ(months()[0]["Taux1"].toDouble(), 19.6);
}

TEST_F(VatReportComputationTest, MonthsAcrossAYearComeInCalendarOrder)
{
    invoice(QStringLiteral("F0001"));
    // The later month is entered first, so the order found cannot come from the order of entry.
    // Sorting on the text of Mois would fail too, as 01/01/2025 comes before 01/12/2024; DebutMois
    // carries the calendar order.
    receipt(QStringLiteral("F0001"), 600, QDate(2025, 1, 5));
    receipt(QStringLiteral("F0001"), 600, QDate(2024, 12, 20));
    ASSERT_TRUE(compute(VatSide::Collected, QDate(2024, 12, 1), QDate(2025, 1, 31)));
    const QList<QVariantMap> m = months();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0]["Mois"].toString(), QStringLiteral("01/12/2024"));
    EXPECT_EQ(m[1]["Mois"].toString(), QStringLiteral("01/01/2025"));
}

TEST_F(VatReportComputationTest, PaymentsTakeTheLinesAtTodaysRatesLessTheDiscount)
{
    supplierInvoice(QStringLiteral("A'01"), 1200);
    supplierLine(QStringLiteral("A'01"), 1, 10, 100, 2);
    // The discount is a percentage taken off the lines. At code 2, 4 x 100 + 6 x 100 = 1000
    // becomes 900, with 20 % of it, 180, as VAT. At code 0, 2 x 100 = 200 becomes 180 with no VAT.
    supplierInvoice(QStringLiteral("A02"), 1200, 10);
    supplierLine(QStringLiteral("A02"), 1, 4, 100, 2);
    supplierLine(QStringLiteral("A02"), 2, 6, 100, 2);
    supplierLine(QStringLiteral("A02"), 3, 2, 100, 0);
    // This invoice is not declared on payment, so its payment gives no row and only two are
    // expected below.
    supplierInvoice(QStringLiteral("A03"), 1200, 0, false);
    supplierLine(QStringLiteral("A03"), 1, 10, 100, 2);
    payment(QStringLiteral("A'01"), 1200);
    payment(QStringLiteral("A02"), 1200);
    payment(QStringLiteral("A03"), 1200);
    ASSERT_TRUE(compute(VatSide::Deductible));
    EXPECT_EQ(finance->asked, QStringList{QStringLiteral("F 2026-01-01 2026-12-31")});

    const QList<QVariantMap> d = details();
    ASSERT_EQ(d.size(), 2);
    // A quote in the invoice's code stays inside its literal.
    EXPECT_EQ(d[0]["Code"].toString(), QStringLiteral("A'01"));
    EXPECT_DOUBLE_EQ(d[0]["HT2"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(d[0]["Tva2"].toDouble(), 200);
    EXPECT_DOUBLE_EQ(d[1]["HT2"].toDouble(), 900);
    EXPECT_DOUBLE_EQ(d[1]["Tva2"].toDouble(), 180);
    EXPECT_DOUBLE_EQ(d[1]["HT0"].toDouble(), 180);
    EXPECT_DOUBLE_EQ(d[1]["Tva0"].toDouble(), 0);
    const QList<QVariantMap> m = months();
    ASSERT_EQ(m.size(), 1);
    EXPECT_DOUBLE_EQ(m[0]["Taux1"].toDouble(), 20);
    // The month adds 200 + 180 = 380 of VAT on 1000 + 900 = 1900. The 180 at code 0 has no rate
    // and stays out of every base.
    EXPECT_DOUBLE_EQ(m[0]["Tva1"].toDouble(), 380);
    EXPECT_DOUBLE_EQ(m[0]["BaseTva1"].toDouble(), 1900);
}

TEST_F(VatReportComputationTest, EachComputationStartsFromEmptyTables)
{
    invoice(QStringLiteral("F0001"));
    receipt(QStringLiteral("F0001"), 1200);
    ASSERT_TRUE(compute(VatSide::Collected));
    // Nothing paid to suppliers: the collected rows are gone all the same.
    ASSERT_TRUE(compute(VatSide::Deductible));
    EXPECT_TRUE(details().isEmpty());
    EXPECT_TRUE(months().isEmpty());
}

TEST_F(VatReportComputationTest, AReadingErrorGoesToTheHandlerWhichMayStopTheComputation)
{
    invoice(QStringLiteral("F0001"));
    receipt(QStringLiteral("F0001"), 1200);
    receipt(QStringLiteral("F0001"), 600);
    // Without the table, each of the two receipts fails when its invoice is read. A handler that
    // continues sees both errors and the computation still returns true; one that refuses sees the
    // first only and the result is false.
    base->Execute(QStringLiteral("DROP TABLE Facture"));
    EXPECT_TRUE(compute(VatSide::Collected));
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.value(0).startsWith(QStringLiteral(" (EC) ")));
    errors.clear();
    goOn = false;
    EXPECT_FALSE(compute(VatSide::Collected));
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(VatReportComputationTest, TablesThatCanNeitherBeEmptiedNorMadeStopIt)
{
    // The workstation's tables are made from the templates, so a missing template makes the
    // preparation fail. It comes before the finance request, which is why nothing has been asked.
    base->Execute(QStringLiteral("DROP TABLE SysCumulTVA"));
    EXPECT_FALSE(compute(VatSide::Collected));
    EXPECT_TRUE(finance->asked.isEmpty());
}

TEST_F(VatReportComputationTest, TwoWorkstationsComputeIntoTheirOwnTables)
{
    invoice(QStringLiteral("F0001"));
    Customer other;
    other.ttc = 600;
    other.byCode = {{1, {568.72, 31.28}}};
    other.rates = {{1, 5.5}};
    invoice(QStringLiteral("F0002"), other);
    receipt(QStringLiteral("F0001"), 1200);
    auto auxFinance = std::make_shared<FinanceStandIn>(dir.filePath(QStringLiteral("Autre.mdb")));
    // The second workstation has its own finance link with a single receipt, so a row for F0001 in
    // its table could only come from the other workstation.
    auxFinance->add(QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("F0002"), QDate(2026, 3, 2), 600);

    // A second connection to the same database file, so both computations share the documents and
    // differ only in their work tables.
    auto theirs = OuvreBase({base->Name()});
    TaskFileContext first;
    first.workstationNumber = QStringLiteral("01");
    TaskFileContext second;
    second.workstationNumber = QStringLiteral("02");
    VatWorkTables mine = VatWorkTables::forWorkstation(QStringLiteral("A"));
    VatWorkTables their = VatWorkTables::forWorkstation(QStringLiteral("B"));
    // The work tables are passed by reference, and the calls below set the task context first,
    // because the workstation number in it tells the two runs apart.
    const auto run = [&](dao::Database& db, LienFinancier& link, VatWorkTables& t) {
        return computeVatReport(db, link, {VatSide::Collected, QDate(2026, 1, 1), QDate(2026, 12, 31), {}}, t, settings,
                                [](const QString&, const runtime::RuntimeError&) { return true; });
    };
    // Both empty their tables before either writes, then each writes its own.
    {
        ScopedTaskContext use(first);
        ASSERT_TRUE(prepareWorkTables(*base, mine));
    }
    {
        ScopedTaskContext use(second);
        ASSERT_TRUE(run(*theirs, *auxFinance, their));
    }
    {
        ScopedTaskContext use(first);
        ASSERT_TRUE(run(*base, *finance, mine));
    }
    EXPECT_NE(mine.detail, their.detail);
    const QList<QVariantMap> a = rows(mine.detail, QStringLiteral("NumLigne"));
    const QList<QVariantMap> b = rows(their.detail, QStringLiteral("NumLigne"));
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(a[0]["Code"].toString(), QStringLiteral("F0001"));
    EXPECT_EQ(b[0]["Code"].toString(), QStringLiteral("F0002"));
    EXPECT_DOUBLE_EQ(rows(their.summary, QStringLiteral("Mois"))[0]["Taux1"].toDouble(), 5.5);
    FermeBase(theirs);
}

// The factors convert document to movement, document to company and movement to company. In each
// case the second is the product of the other two: for a euro invoice and a franc receipt in a
// euro company, r x 1 / r = 1.
TEST(VatReportPiecesTest, CurrencyFactorsBetweenFrancsAndEuros)
{
    const double r = 6.55957;
    const struct {
        bool document, movement, company;
        double fdm, fdc, fmc;
    } cases[] = {
        {true, true, true, 1, 1, 1},
        {false, true, true, 1 / r, 1 / r, 1},       // francs invoice, euro receipt, euro company
        {true, false, true, r, 1, 1 / r},           // euro invoice, franc receipt
        {false, false, true, 1, 1 / r, 1 / r},      // neither in the company's currency
        {true, true, false, 1, r, r},
        {false, true, false, 1 / r, 1, r},
    };
    for (const auto& c : cases) {
        const CurrencyFactors f = currencyFactors(c.document, c.movement, c.company, r);
        EXPECT_DOUBLE_EQ(f.fdm, c.fdm);
        EXPECT_DOUBLE_EQ(f.fdc, c.fdc);
        EXPECT_DOUBLE_EQ(f.fmc, c.fmc);
    }
}

TEST(VatReportPiecesTest, RatesAreColumnsComparedAtFourDecimals)
{
    // A rate not met before takes the next column, starting at 1, and a known rate gets its column
    // back. Rate 0 has position 0, meaning no column. At four decimals 19.60001 is 19.6000,
    // already in column 1, while 19.6002 is a new rate. After clear the numbering starts again at
    // 1.
    RateColumns columns;
    EXPECT_EQ(columns.position(0), 0);
    EXPECT_EQ(columns.position(19.6), 1);
    EXPECT_EQ(columns.position(5.5), 2);
    EXPECT_EQ(columns.position(19.60001), 1);
    EXPECT_EQ(columns.position(19.6002), 3);
    columns.clear();
    EXPECT_EQ(columns.position(5.5), 1);
}

} // namespace
