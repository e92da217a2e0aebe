/*
 * Checks how a sales invoice held in memory becomes a balanced accounting piece, without any
 * database. CalculeVentesFacture turns the lines into revenue per account; ecrituresFacture adds
 * the customer, VAT and retention entries and returns the revenue history beside the piece. The
 * helpers build lines, VAT rates and a sample invoice, and expectPiece compares the result entry
 * by entry. Invoice totals are filled in by hand, because the entries have to agree with those
 * totals and not just with the lines.
 */
#include "links/transfer/SalesEntries.h"
#include "links/transfer/TransferAccounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace accountingtransfer;

namespace {

// One entry the piece must contain. A credit is written as a negative amount, so a sale shows a
// positive customer entry and negative revenue and VAT.
struct Expected {
    const char* account;
    double amount; // debit positive
};

// The order of the entries counts as well as their content: customer first, then revenue, then
// VAT.
void expectPiece(const Piece& piece, std::initializer_list<Expected> expected)
{
    // The size is asserted before the loop so that piece[i] stays within range. A failed ASSERT
    // leaves this helper only; the calling test goes on.
    ASSERT_EQ(piece.size(), expected.size());
    size_t i = 0;
    for (const Expected& e : expected) {
        EXPECT_EQ(piece[i].account, QString::fromLatin1(e.account)) << i;
        EXPECT_NEAR(piece[i].amount, e.amount, 1e-9) << i << " " << e.account;
        ++i;
    }
    // Debits and credits must cancel out to less than half a cent, which leaves room for floating
    // point noise but not for a missing cent.
    EXPECT_LT(std::fabs(pieceBalance(piece)), 0.005);
}

// The table is keyed by VAT code. Code 1 has a second account, 445711000, used when the invoice's
// VAT is due on receipt; code 2 leaves it empty, so the credit note test can see the default
// account take over.
VatTable rates()
{
    VatTable vat;
    vat[1] = {20, "445710000", "", "445711000", ""};
    vat[2] = {10, "445720000", "", "", ""};
    return vat;
}

// The defaults describe a plain counted line in a first-level section, without an account of its
// own, so its account has to be found from its VAT code or its type.
SalesLine line(char type, double qty, double price, int vat, const char* account = "", int level = 1,
               bool excluded = false)
{
    SalesLine l;
    l.type = QLatin1Char(type);
    l.quantity = qty;
    l.amount = price;
    l.vatCode = vat;
    l.account = QString::fromLatin1(account);
    l.sectionLevel = level;
    l.excluded = excluded;
    return l;
}

// 2 × 100 of supplies at 20 %, and a section of quantity 3 holding 10 ×
// 10 of labour at 10 %; a variant line that counts for nothing.
SalesInvoice twoRates()
{
    SalesInvoice inv;
    inv.code = "FA000001";
    inv.customerName = "Bénard";
    // The 'M' line sits one level below the 'T' section, whose quantity multiplies it: 10 × 10 × 3
    // = 300. The excluded line would add 999 to 707000000 if it were counted.
    inv.lines = {line('F', 2, 100, 1), line('F', 1, 999, 1, "", 1, true), line('T', 3, 0, 0, "", 1),
                 line('M', 10, 10, 2, "", 2)};
    // These arrays are indexed by VAT code, as the rate table is. The totals follow: 200 at 20 %
    // gives 40, 300 at 10 % gives 30, and 500 + 70 = 570.
    inv.ht[1] = inv.htNet[1] = 200;
    inv.ht[2] = inv.htNet[2] = 300;
    inv.tva[1] = 40;
    inv.tva[2] = 30;
    inv.totalHTNet = 500;
    inv.totalTVA = 70;
    inv.totalTTC = 570;
    return inv;
}

TEST(SalesEntriesTest, AnInvoiceWithTwoVatCodes)
{
    const SalesPieceResult r = ecrituresFacture(twoRates(), SalesAccounts(), rates(), 2);
    expectPiece(r.piece, {{"411000000", 570},
                          {"707000000", -200},
                          {"706000000", -300},
                          {"445710000", -40},
                          {"445720000", -30}});
    EXPECT_EQ(r.piece[0].shortLabel, "Bénard");
    EXPECT_TRUE(r.piece[0].thirdParty);
    EXPECT_EQ(r.piece[1].shortLabel, "Vente");
    EXPECT_EQ(r.piece[3].shortLabel, "Tva Collectée 20,00 %");
    // The history holds revenue as a positive figure, the opposite sign of the credit in the
    // piece.
    EXPECT_EQ(r.history.at("707000000"), 200);
    EXPECT_EQ(r.history.at("706000000"), 300);
}

TEST(SalesEntriesTest, ACreditNoteTakesTheOtherSides)
{
    SalesInvoice inv = twoRates();
    // The amounts of the invoice stay positive; the flag alone reverses the entries. With VAT on
    // receipt, code 1 goes to 445711000 and code 2, which has no such account, to the default
    // 445700000.
    inv.creditNote = true;
    inv.vatOnReceipt = true;
    const SalesPieceResult r = ecrituresFacture(inv, SalesAccounts(), rates(), 2);
    expectPiece(r.piece, {{"411000000", -570},
                          {"707000000", 200},
                          {"706000000", 300},
                          {"445711000", 40},
                          {"445700000", 30}});
}

TEST(SalesEntriesTest, AccountsFallBackByElementTypeThenToTheDefaults)
{
    SalesAccounts a;
    a.labour = "706100000";
    // Answers for one pair only, code 1 with type 'F'. An empty string means that the VAT code has
    // no account for that type, and the search goes on.
    a.accountOfVat = [](int code, QChar type) {
        return code == 1 && type == QLatin1Char('F') ? QStringLiteral("707100000") : QString();
    };
    SalesInvoice inv;
    inv.lines = {line('F', 1, 10, 1), line(' ', 1, 20, 2), line('M', 1, 30, 1), line('A', 1, 40, 1),
                 line('F', 1, 50, 1, "704000000")};
    const std::vector<RevenueEntry> e = CalculeVentesFacture(inv, a, 2);
    ASSERT_EQ(e.size(), 5u);
    // In line order: the VAT code's account wins over the default; a blank type is treated as a
    // supply; 'M' has no VAT account and takes a.labour; 'A' falls to the default 706000000; and
    // an account on the line itself wins over the VAT code's.
    const char* accounts[] = {"707100000", "707000000", "706100000", "706000000", "704000000"};
    for (size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ(e[i].account, accounts[i]) << i;
}

// A line of a work (1) or of a sub-work (2), as the body stores it.
SalesLine inWork(int workLevel, char type, double qty, double price, int vat = 1, bool excluded = false)
{
    SalesLine l = line(type, qty, price, vat, "", 1, excluded);
    l.workLevel = workLevel;
    return l;
}

// Adds up the matching entries, so the answer does not depend on whether an account was grouped
// into one entry. An account that is absent gives 0.
double revenueOf(const std::vector<RevenueEntry>& entries, const char* account)
{
    double sum = 0;
    for (const RevenueEntry& e : entries)
        if (e.account == QLatin1String(account))
            sum += e.amount;
    return sum;
}

// 18,50 m² of a partition whose m² takes 2,1 boards at 6,40, 2,4 m of rail
// at 3,10 and 0,75 h of labour at 39,99: each account gets its components
// for the 18,50 m², not for one.
TEST(SalesEntriesTest, AWorksComponentsArePostedForTheWorksQuantity)
{
    SalesInvoice inv;
    inv.code = "FA000001";
    // The 'O' line carries the work's quantity and unit price: 13,44 + 7,44 + 29,99 = 50,87. Its
    // components follow with quantities for one unit. Posting the 'O' line as well would count the
    // work twice.
    inv.lines = {inWork(1, 'O', 18.5, 50.87), inWork(1, 'E', 0, 0), inWork(1, 'F', 2.1, 6.40),
                 inWork(1, 'F', 2.4, 3.10), inWork(1, 'M', 0.75, 39.99)};
    inv.lines[1].type = QChar(0xD6); // the work's text
    const std::vector<RevenueEntry> e = CalculeVentesFacture(inv, SalesAccounts(), 2);
    // 2,1 × 6,40 × 18,5 = 248,64 and 2,4 × 3,10 × 18,5 = 137,64; 0,75 ×
    // 39,99 × 18,5 = 554,86125.
    EXPECT_NEAR(revenueOf(e, "707000000"), 386.28, 1e-9);
    EXPECT_NEAR(revenueOf(e, "706000000"), 554.86, 1e-9);
    // Two entries in total: the 'O' line has produced none of its own, and both supplies share
    // one.
    ASSERT_EQ(e.size(), 2u);

    // The invoice's 18,5 × 50,87 = 941,10 (the work's price is its
    // components' rounded amounts): the 4 cents are taken off one each.
    inv.ht[1] = inv.htNet[1] = inv.totalHTNet = 941.10;
    inv.tva[1] = inv.totalTVA = 188.22;
    inv.totalTTC = 1129.32;
    // The components come to 386,28 + 554,86 = 941,14 against a total of 941,10. Each account
    // gives up 2 cents, which leaves 386,26 and 554,84, and the piece balances with the customer's
    // 1129,32.
    const SalesPieceResult r = ecrituresFacture(inv, SalesAccounts(), rates(), 2);
    expectPiece(r.piece, {{"411000000", 1129.32}, {"707000000", -386.26}, {"706000000", -554.84}, {"445710000", -188.22}});
}

// A section of quantity 2 holding a work of quantity 3 (a supply, a
// sub-work of quantity 2 with its labour, then equipment back at the work's
// level, and a sub-work left out), and a free line; then a second section.
TEST(SalesEntriesTest, EachLineIsWorthTheQuantitiesOfTheWorksAndSectionsHoldingIt)
{
    SalesInvoice inv;
    // Order gives the nesting, since a line belongs to the last work or section opened above it.
    // The 'A' line at work level 1 closes the sub-work, so the factor 2 no longer applies to it.
    // The excluded 'o' takes its 'M' line out with it. The second 'T' ends the first section, so
    // the last line counts 7 and not 14.
    inv.lines = {line('T', 2, 0, 0, "", 1),
                 inWork(1, 'O', 3, 60),
                 inWork(1, 'F', 1.5, 10),
                 inWork(2, 'o', 2, 20),
                 inWork(2, 'M', 0.5, 40),
                 inWork(1, 'A', 1, 5),
                 inWork(2, 'o', 1, 100, 1, true),
                 inWork(2, 'M', 1, 100),
                 line(' ', 4, 2.5, 1),
                 line('S', 0, 0, 0),
                 line('T', 1, 0, 0, "", 1),
                 line('F', 1, 7, 1)};
    SalesAccounts a;
    a.labour = "706100000";
    a.equipment = "706200000";
    a.works = "704500000";
    struct Case {
        bool whole;
        std::map<QString, double> expected;
    };
    const Case cases[] = {
        // Supplies 1,5 × 10 × 3 × 2 = 90, the free line 4 × 2,5 × 2 = 20 and
        // 7; labour 0,5 × 40 × 2 × 3 × 2 = 240; equipment 5 × 3 × 2 = 30.
        {false, {{"707000000", 117}, {"706100000", 240}, {"706200000", 30}}},
        // The work 60 × 3 × 2 = 360; its contents are in its price.
        {true, {{"704500000", 360}, {"707000000", 27}}},
    };
    for (const Case& c : cases) {
        // The same lines are computed both ways. As a whole, the work goes to a.works and its
        // contents disappear from the other accounts; only the free line (20) and the last supply
        // (7) remain on 707000000.
        a.worksAsAWhole = c.whole;
        const std::vector<RevenueEntry> e = CalculeVentesFacture(inv, a, 2);
        std::map<QString, double> got;
        for (const RevenueEntry& r : e)
            got[r.account] += r.amount;
        // The maps are compared exactly and in full: an account that should not be there fails the
        // test just as a wrong amount does.
        EXPECT_EQ(got, c.expected) << (c.whole ? "whole" : "by components");
    }
}

TEST(SalesEntriesTest, AProgressInvoiceSendsOnlyTheIncreasePerAccount)
{
    SalesInvoice second;
    second.code = "FA000002";
    // Lines and ht hold cumulative figures, 1600 + 400 = 2000, while htNet, VAT and totals hold
    // this invoice's share alone: 2000 - 1500 = 500, with 100 of VAT.
    second.lines = {line('F', 1, 1600, 1, "704000000"), line('M', 1, 400, 1, "706000000")};
    second.ht[1] = 2000;
    second.htNet[1] = 500;
    second.tva[1] = 100;
    second.totalHTNet = 500;
    second.totalTVA = 100;
    second.totalTTC = 600;
    second.progress = true;
    second.previousHT[1] = 1500;
    // The revenue already sent per account is what gets subtracted: 1600 - 1000 = 600 is credited,
    // and 400 - 500 = -100 becomes a debit of 100.
    second.previousRevenue = {{"704000000", 1000}, {"706000000", 500}};
    const SalesPieceResult r = ecrituresFacture(second, SalesAccounts(), rates(), 2);
    // 704 rises by 600, 706 falls by 100.
    expectPiece(r.piece, {{"411000000", 600}, {"704000000", -600}, {"706000000", 100}, {"445710000", -100}});
    // The cumulative figure has to be kept because the next invoice of the series subtracts it in
    // turn; keeping the increase of 600 would make that one send too much.
    EXPECT_EQ(r.history.at("704000000"), 1600) << "the cumulative revenue is kept";
    EXPECT_EQ(r.history.at("706000000"), 400);
}

// Previous invoice: 1000 at 20 % and 500 at 10 %; this one: 1200 and 450.
// One account for both rates gets one change (+150), never a debit; one
// account per rate gets its own: +200 credited, -50 debited.
TEST(SalesEntriesTest, AProgressInvoiceGivesEachAccountItsOwnChange)
{
    struct Case {
        const char* name;
        const char* account1;
        const char* account2;
        std::map<QString, double> previous;
        std::initializer_list<Expected> piece;
    } cases[] = {
        {"one account for both rates", "706000000", "706000000", {{"706000000", 1500}},
         {{"411000000", 185}, {"706000000", -150}, {"445710000", -40}, {"445720000", 5}}},
        {"one account per rate", "706100000", "706200000", {{"706100000", 1000}, {"706200000", 500}},
         {{"411000000", 185}, {"706100000", -200}, {"706200000", 50}, {"445710000", -40}, {"445720000", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SalesInvoice inv;
        // The case chooses the accounts while the amounts stay the same. On one account, 1200 +
        // 450 - 1500 = 150. On two, 1200 - 1000 = 200 and 450 - 500 = -50.
        inv.lines = {line('M', 1, 1200, 1, c.account1), line('M', 1, 450, 2, c.account2)};
        inv.ht[1] = 1200;
        inv.ht[2] = 450;
        inv.htNet[1] = 200;
        inv.htNet[2] = -50;
        inv.tva[1] = 40;
        // The base at 10 % falls by 50, so its VAT is negative and ends up as a debit of 5
        // whichever way the revenue is split. The customer owes 150 + 35 = 185.
        inv.tva[2] = -5;
        inv.totalHTNet = 150;
        inv.totalTVA = 35;
        inv.totalTTC = 185;
        inv.progress = true;
        inv.previousHT[1] = 1000;
        inv.previousHT[2] = 500;
        inv.previousRevenue = c.previous;
        const SalesPieceResult r = ecrituresFacture(inv, SalesAccounts(), rates(), 2);
        expectPiece(r.piece, c.piece);
    }
}

// Both at 20 %: 706 had 100,00 and 707 200,00. 706 falls by 20,00 (or to
// nothing, its lines gone) while 707 rises: each account's own change, the
// fall debited, the customer the net increase and its VAT.
TEST(SalesEntriesTest, AnAccountWhoseRevenueFallsIsDebitedByItsFall)
{
    struct Case {
        const char* name;
        std::vector<SalesLine> lines;
        double ht;
        std::initializer_list<Expected> piece;
    } cases[] = {
        {"706 falls by 20,00, 707 rises by 50,00",
         {line('M', 1, 80, 1, "706000000"), line('F', 1, 250, 1, "707000000")},
         330,
         {{"411000000", 36}, {"706000000", 20}, {"707000000", -50}, {"445710000", -6}}},
        {"706 falls to nothing, 707 rises by 130,00",
         {line('F', 1, 330, 1, "707000000")},
         330,
         {{"411000000", 36}, {"707000000", -130}, {"706000000", 100}, {"445710000", -6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SalesInvoice inv;
        inv.lines = c.lines;
        inv.ht[1] = c.ht;
        inv.htNet[1] = 30;
        inv.tva[1] = 6;
        inv.totalHTNet = 30;
        inv.totalTVA = 6;
        inv.totalTTC = 36;
        inv.progress = true;
        inv.previousHT[1] = 300;
        inv.previousRevenue = {{"706000000", 100}, {"707000000", 200}};
        const SalesPieceResult r = ecrituresFacture(inv, SalesAccounts(), rates(), 2);
        expectPiece(r.piece, c.piece);
    }
}

TEST(SalesEntriesTest, FooterDiscountsScaleTheRevenueAndRoundingIsSpread)
{
    SalesInvoice inv;
    // Three equal lines on three accounts, two of them under code 1, so that the extra cent of
    // that code has to be placed on one of the two.
    inv.lines = {line('F', 1, 100, 1, "704000000"), line('F', 1, 100, 1, "704100000"), line('F', 1, 100, 2, "704200000")};
    inv.ht[1] = 200;
    inv.ht[2] = 100;
    // 10 % off every code, and the totals a cent away from the lines.
    inv.footer = {{-10, -30, true}};
    inv.htNet[1] = 180.01;
    inv.htNet[2] = 90;
    inv.tva[1] = 36;
    inv.tva[2] = 9;
    inv.totalHTNet = 270.01;
    inv.totalTVA = 45;
    inv.totalTTC = 315.01;
    const SalesPieceResult r = ecrituresFacture(inv, SalesAccounts(), rates(), 2);
    // The discount brings each account to 90. Code 1 totals 180,01, one cent more than 2 × 90, and
    // the first of its accounts takes it; code 2 agrees already and stays at 90.
    expectPiece(r.piece, {{"411000000", 315.01},
                          {"704000000", -90.01},
                          {"704100000", -90},
                          {"704200000", -90},
                          {"445710000", -36},
                          {"445720000", -9}});
}

TEST(SalesEntriesTest, AFivePercentRetentionWithItsVat)
{
    SalesInvoice inv;
    inv.lines = {line('F', 1, 1000, 1, "704000000")};
    inv.ht[1] = inv.htNet[1] = 1000;
    inv.tva[1] = 200;
    inv.totalHTNet = 1000;
    inv.totalTVA = 200;
    inv.totalTTC = 1200;
    inv.retentionRate = 5;
    inv.customerAccount = "411000123";
    SalesAccounts a;
    a.retention = "4117";
    a.retentionVatRoot = "4457";
    const SalesPieceResult r = ecrituresFacture(inv, a, rates(), 2);
    // Five percent of 1200 moves 60 from the customer to the retention account, and five percent
    // of the VAT moves 10 out of the 200. The retention account keeps the customer's ending, 123;
    // the VAT one is the root filled with zeros up to the VAT code, 1.
    expectPiece(r.piece, {{"411000123", 1140},
                          {"411700123", 60},
                          {"704000000", -1000},
                          {"445710000", -190},
                          {"445700001", -10}});
    EXPECT_EQ(r.piece[1].shortLabel, "Retenue de Garantie");
    EXPECT_EQ(r.piece[4].shortLabel, "Tva Collectée R.G. 20,00 %");

    // With the suffix option the ending comes from the collected VAT account instead: 445710000
    // without 4457 leaves 10000, giving 445810000. A root that already has nine characters is used
    // unchanged.
    a.retentionVatSuffix = true;
    a.retentionVatRoot = "4458";
    EXPECT_EQ(ecrituresFacture(inv, a, rates(), 2).piece[4].account, "445810000");
    a.retentionVatRoot = "445799999";
    EXPECT_EQ(ecrituresFacture(inv, a, rates(), 2).piece[4].account, "445799999");
}

// The prefix is taken off the account and the rest is put behind the root, within nine characters.
// When that is one too long, 000123 loses a leading zero, giving 411700123, while DUPONT loses its
// last letter. An empty account or prefix gives an empty result.
TEST(SalesEntriesTest, CompteSuffixeBuildsAnAccountOnARoot)
{
    const struct {
        const char* root;
        const char* account;
        const char* prefix;
        const char* result;
    } cases[] = {{"4117", "411000123", "411", "411700123"},
                 {"4117", "411DUPONT", "411", "4117DUPON"},
                 {"4117", "", "411", ""},
                 {"4117", "411000123", "", ""},
                 {"4458", "445710000", "4457", "445810000"}};
    for (const auto& c : cases)
        EXPECT_EQ(CompteSuffixe(c.root, c.account, c.prefix), c.result) << c.account;
}

} // namespace
