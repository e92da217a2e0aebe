/*
 * Asks CalculeDocument for numbered fields of stored documents and compares the answers with
 * figures worked out from the rows. The field helper passes newly opened tables at each call, so
 * whatever is remembered from one call to the next is held behind CalculeDocument. A call with
 * null tables starts a new edition and drops what was remembered; SetUp makes one, and tests that
 * change rows or count computations make another. Expected values are mostly held in small case
 * tables, with an empty QVariant standing for "no value".
 */
#include "documents/printvalues/CacheEdition.h"
#include "documents/printvalues/CalculeDocument.h"

#include "company/settings/Monnaie.h"
#include "core/settings/DocumentSettings.h"
#include "support/SchemaCompany.h"

#include <QDate>

using namespace printvalues;

namespace {

class PrintValuesTest : public SchemaCompanyTest {
protected:
    PrintValuesTest()
        : SchemaCompanyTest({QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("Facture"),
                             QStringLiteral("FactureLigne")})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        saved = documentSettings();
        documentSettings() = DocumentSettings();
        company::resetCurrency();
        // Starts from an empty edition. Without it, a document code reused by several tests, such
        // as D1, could be answered with lines read earlier.
        CalculeDocument(nullptr, nullptr, false, QVariant(), QString());
    }
    void TearDown() override
    {
        // A test may have installed a lambda that captures its own local variables; it must not be
        // called after that test has ended.
        setDocumentTotaller(nullptr);
        documentSettings() = saved;
        company::resetCurrency();
        SchemaCompanyTest::TearDown();
    }
    // Code and line number override whatever the values contain, so a row belongs to the document
    // and place named in the call.
    void line(const QString& table, const QString& code, int number, QVariantMap values)
    {
        values[QStringLiteral("Code")] = code;
        values[QStringLiteral("NumLig")] = number;
        add(table, values);
    }
    QVariant field(const QString& kind, const QString& code, const QVariant& champ, std::optional<int> number = {},
                   bool euro = false)
    {
        auto header = table(kind);
        auto lines = table(kind + QStringLiteral("Ligne"));
        // Only raw pointers are passed. The tables belong to this function and close when it
        // returns, so nothing may keep those pointers for a later call.
        return CalculeDocument(header.get(), lines.get(), euro, champ, code, number);
    }

    DocumentSettings saved;
};

} // namespace

TEST_F(PrintValuesTest, LineFields)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"Taux1", 5.5}, {"Taux2", 19.6}});
    line("DevisLigne", "D1", 1, {{"Type", "F"}, {"Qte", 2}, {"Tva", 2}, {"Deb", 30}, {"Pr", 40}, {"PvNet", 100},
                                 {"PvNetEuro", 15.24}, {"Pv", 110}, {"PvEuro", 16.77}});
    line("DevisLigne", "D1", 2, {{"Type", "F"}, {"Qte", 3}, {"Tva", 0}, {"PvNet", 10}, {"PvNetEuro", 1.52}});
    // The stored quantity is 0 but the subtotal still counts once: 200 net, and 200 x 1.055 = 211
    // with VAT at the first rate.
    line("DevisLigne", "D1", 3, {{"Type", "S"}, {"Qte", 0}, {"Tva", 1}, {"PvNet", 200}});
    line("DevisLigne", "D1", 4, {{"Type", "F"}, {"Qte", 1}, {"PvNet", 0}, {"Pr", 5}});
    // The last two cases ask for a field number with no value and for a line D1 does not have.
    // Both give an empty value and no error.
    const struct {
        int line;
        int field;
        bool euro;
        QVariant value;
    } cases[] = {
        {1, 1, false, 19.6},
        {1, 3, false, 119.6},
        {1, 2, false, 19.6},
        {1, 61, false, 18.23},          // 15.24 * 1.196 to unit-price decimals
        {1, 218, true, 18.23},
        {1, 4, false, 60.0},
        {1, 5, false, 80.0},
        {1, 6, false, 200.0},
        {1, 62, false, 30.48},
        {1, 219, true, 30.48},
        {1, 7, false, 39.2},
        {1, 8, false, 239.2},
        {1, 215, false, 110.0},
        {1, 215, true, 16.77},
        {1, 216, true, 15.24},
        {1, 9, false, 60.0},
        // No VAT: rate 0, the price including VAT is the net price.
        {2, 1, false, 0.0},
        {2, 3, false, 10.0},
        {2, 8, false, 30.0},
        {2, 7, false, 0.0},
        // A subtotal counts with quantity 1.
        {3, 6, false, 200.0},
        {3, 8, false, 211.0},
        // No price: no margin.
        {4, 9, false, QVariant()},
        {1, 999, false, QVariant()},
        {9, 1, false, QVariant()},
    };
    // An empty QVariant converts to 0.0, so absence is tested with isNull. Comparing numbers alone
    // could not tell "no margin" from a margin of zero.
    for (const auto& c : cases) {
        const QVariant v = field(QStringLiteral("Devis"), QStringLiteral("D1"), c.field, c.line, c.euro);
        if (c.value.isNull())
            EXPECT_TRUE(v.isNull()) << c.line << "/" << c.field;
        else
            EXPECT_NEAR(v.toDouble(), c.value.toDouble(), 1e-9) << c.line << "/" << c.field;
    }
}

// An edition keeps the lines it read: two documents asked in turns each
// give their own lines, and the next edition reads what was saved since.
TEST_F(PrintValuesTest, EachDocumentGivesItsOwnLinesAndTheNextEditionTheirChanges)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}});
    add(QStringLiteral("Devis"), {{"Code", "D2"}});
    line("DevisLigne", "D1", 0, {{"Type", "F"}, {"Qte", 1}, {"PvNet", 3}});
    line("DevisLigne", "D1", 1, {{"Type", "F"}, {"Qte", 2}, {"PvNet", 10}});
    line("DevisLigne", "D1", 2, {{"Type", "F"}, {"Qte", 1}, {"PvNet", 7}});
    line("DevisLigne", "D2", 1, {{"Type", "F"}, {"Qte", 3}, {"PvNet", 5}});
    const struct {
        const char* code;
        int line;
        QVariant amount; // quantity times net price
    } cases[] = {
        {"D1", 1, 20.0}, {"D2", 1, 15.0}, {"D1", 2, 7.0}, {"D2", 2, QVariant()},
        {"D1", 0, 3.0},  {"D3", 1, QVariant()}, {"D1", 1, 20.0},
    };
    for (const auto& c : cases) {
        const QVariant v = field(QStringLiteral("Devis"), QString::fromLatin1(c.code), 6, c.line);
        if (c.amount.isNull())
            EXPECT_TRUE(v.isNull()) << c.code << "/" << c.line << " " << v.toDouble();
        else
            EXPECT_DOUBLE_EQ(v.toDouble(), c.amount.toDouble()) << c.code << "/" << c.line;
    }
    // Changes the row directly in the table, which the running edition does not notice. Only the
    // reset on the next statement makes the new quantity count: 4 x 10 = 40.
    base->Execute(QStringLiteral("UPDATE DevisLigne SET Qte = 4 WHERE Code = 'D1' AND NumLig = 1"));
    CalculeDocument(nullptr, nullptr, false, QVariant(), QString());
    EXPECT_DOUBLE_EQ(field(QStringLiteral("Devis"), QStringLiteral("D1"), 6, 1).toDouble(), 40.0);
}

TEST_F(PrintValuesTest, TheMarginOfAEuroDocumentIsTakenOnItsEuroPrice)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"CalculEuro", true}});
    // The margin is (100 - 80) / 100 = 20 %. Taken on the franc price it would be (655.96 - 80) /
    // 655.96, about 87.8 %.
    line("DevisLigne", "D1", 1, {{"Type", "F"}, {"Qte", 1}, {"Pr", 80}, {"PvNet", 655.96}, {"PvNetEuro", 100}});
    EXPECT_DOUBLE_EQ(field(QStringLiteral("Devis"), QStringLiteral("D1"), 9, 1, true).toDouble(), 20.0);
}

TEST_F(PrintValuesTest, RatesWithoutBaseAreZeroAndTotalsAreComputedOnce)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"TotalHTNet", 0.0}});
    for (int i = 1; i <= 50; ++i)
        line("DevisLigne", "D1", i, {{"Type", " "}, {"Libelle", QStringLiteral("Texte %1").arg(i)}});
    int calls = 0;
    int lines = 0;
    // The replacement counts its calls and leaves the totals as it received them, so the rates
    // below are asked for with nothing to divide by.
    setDocumentTotaller([&](std::span<const LigneDocument> l, const CalculationContext&, TotauxDocument&) {
        ++calls;
        lines = int(l.size());
    });
    // Eleven different fields are requested, followed by fifty requests for field 12, yet a single
    // computation has to serve them all.
    for (int f : {21, 27, 28, 29, 31, 41, 42, 43, 45, 50, 51})
        EXPECT_EQ(field(QStringLiteral("Devis"), QStringLiteral("D1"), f).toDouble(), 0.0) << f;
    for (int i = 1; i <= 50; ++i)
        field(QStringLiteral("Devis"), QStringLiteral("D1"), 12);
    EXPECT_EQ(calls, 1);
    // The totaller receives all the document's lines in one go, text lines included.
    EXPECT_EQ(lines, 50);
    // A new edition computes them again.
    CalculeDocument(nullptr, nullptr, false, QVariant(), QString());
    // The reset dropped the totals along with the lines, so this one request brings the count from
    // 1 to 2.
    field(QStringLiteral("Devis"), QStringLiteral("D1"), 12);
    EXPECT_EQ(calls, 2);
}

TEST_F(PrintValuesTest, TotalsByTypeAndTheirRates)
{
    // The stored net of 500 differs from the 350 the lines add up to. Field 51 is thus seen to use
    // the stored one: (500 - 270) / 500 = 46 %.
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"TotalHTNet", 500.0}});
    line("DevisLigne", "D1", 1, {{"Type", "F"}, {"Qte", 1}, {"Deb", 100}, {"Pr", 120}, {"Pv", 150}, {"PvNet", 150}});
    line("DevisLigne", "D1", 2, {{"Type", "M"}, {"Qte", 2}, {"Deb", 50}, {"Pr", 75}, {"Pv", 100}, {"PvNet", 100}});
    // Per type, cost is 100 for F and 2 x 50 = 100 for M; cost price is 120 and 150; selling price
    // 150 and 200. Overheads are therefore 20 and 50, or 20 % and 50 %, and 70 on 200 is 35 %
    // overall. Profits are 30 and 50. Types without lines give 0, amount and rate alike.
    const struct {
        int field;
        double value;
    } cases[] = {
        {12, 100}, {13, 100}, {14, 0}, {22, 20}, {23, 50}, {26, 70}, {27, 20}, {28, 50}, {29, 0}, {31, 35},
        {32, 120}, {33, 150}, {36, 30}, {37, 50}, {40, 80}, {46, 150}, {47, 200}, {51, 46},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(field(QStringLiteral("Devis"), QStringLiteral("D1"), c.field).toDouble(), c.value, 1e-9)
            << c.field;
}

TEST_F(PrintValuesTest, StoredTotalsInBothCurrenciesAndTheRetention)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}, {"TotalHTNet", 1000.0}, {"TotalTVA", 196.0}, {"TotalTTC", 1196.0},
                                    {"Acompte", 196.0}, {"TotalHT", 1000.0}, {"RG", 5.0}, {"Temps", 24.0}});
    // The other currency is reached with 6.55957 francs to the euro: 1000 francs are 152.45 euros,
    // and 1000 euros are 6559.57 francs. The 5 % retention is 50 before VAT and 59.80 with it,
    // which leaves 950, 186.20 of VAT and 1136.20. Less the deposit of 196, 940.20 remains.
    const struct {
        int field;
        bool euro;
        double value;
    } cases[] = {
        {222, false, 1000},   {55, false, 152.45},  {54, false, 1000},     {236, true, 1000},  {237, true, 6559.57},
        {240, false, 182.33}, {241, false, 1196},   {103, false, 50},      {104, false, 59.8}, {105, false, 950},
        {106, false, 186.2},  {107, false, 1136.2}, {108, false, 940.2},   {246, false, 24},   {247, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(field(QStringLiteral("Facture"), QStringLiteral("F1"), c.field, {}, c.euro).toDouble(), c.value,
                    1e-9)
            << c.field;
}

// The footer keeps no retention on an invoice whose total is negative: the
// printed one neither, nor does it change what is left to pay.
TEST_F(PrintValuesTest, ANegativeInvoiceKeepsNoRetention)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}, {"TotalHTNet", -100.0}, {"TotalTVA", -20.0}, {"TotalTTC", -120.0},
                                    {"TotalHT", -100.0}, {"RG", 5.0}});
    // A retention of 5 % applied blindly would be -5 and -6, giving -95 and -114 for fields 105
    // and 107. The totals come through unchanged instead, and with no deposit the amount left to
    // pay is the full -120.
    const struct {
        int field;
        double value;
    } cases[] = {{103, 0}, {104, 0}, {115, 0}, {105, -100}, {106, -20}, {107, -120}, {108, -120}, {222, -120}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(field(QStringLiteral("Facture"), QStringLiteral("F1"), c.field).toDouble(), c.value) << c.field;
}

TEST_F(PrintValuesTest, ProgressInvoiceHistory)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}, {"Date", QDate(2026, 1, 31)}, {"facsuiv", "F2"},
                                    {"TotalHTNet", 100.0}, {"TotalTTC", 119.6}, {"TotalHT", 100.0}});
    add(QStringLiteral("Facture"), {{"Code", "F2"}, {"Date", QDate(2026, 2, 28)}, {"FacPrec", "F1"},
                                    {"facsuiv", "F3"}, {"TotalHTNet", 250.0}, {"TotalTTC", 299.0}, {"TotalHT", 250.0}});
    // F3 is the invoice printed and has one after it, F4, so the chain can be followed in both
    // directions from the middle.
    add(QStringLiteral("Facture"), {{"Code", "F3"}, {"FacPrec", "F2"}, {"facsuiv", "F4"}, {"TotalHT", 400.0}});
    add(QStringLiteral("Facture"), {{"Code", "F4"}, {"FacPrec", "F3"}});
    const auto f3 = [this](int f) { return field(QStringLiteral("Facture"), QStringLiteral("F3"), f); };
    // The rank is found by going back through FacPrec: F3, F2, F1 make three.
    EXPECT_EQ(f3(109).toInt(), 3);
    // Each earlier invoice takes ten field numbers: 120 onwards for the first, 130 onwards for the
    // second. Within a block come the code, the date, the net, the total with VAT and the net in
    // the other currency, here 100 / 6.55957 = 15.24.
    EXPECT_EQ(f3(120).toString(), QStringLiteral("F1"));
    EXPECT_EQ(f3(121).toDate(), QDate(2026, 1, 31));
    EXPECT_DOUBLE_EQ(f3(122).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(f3(123).toDouble(), 119.6);
    EXPECT_DOUBLE_EQ(f3(124).toDouble(), 15.24);
    EXPECT_EQ(f3(130).toString(), QStringLiteral("F2"));
    EXPECT_DOUBLE_EQ(f3(132).toDouble(), 250.0);
    EXPECT_DOUBLE_EQ(f3(133).toDouble(), 299.0);
    // The history stops at the document printed.
    EXPECT_TRUE(f3(140).isNull());
    EXPECT_TRUE(f3(200).isNull());
    // 250 is the total reached with F2, and 204 is what F3 adds to it: 400 - 250 = 150.
    EXPECT_DOUBLE_EQ(f3(110).toDouble(), 250.0);
    EXPECT_DOUBLE_EQ(f3(204).toDouble(), 150.0);
}

// Twelve invoices of 100.00 before VAT, 110.00 in all: the twelfth is the
// twelfth, and what came before it is eleven of them, though the history
// headings name only the first nine.
TEST_F(PrintValuesTest, AChainLongerThanTheHistoryCountsEveryInvoiceBeforeTheOnePrinted)
{
    // Pads the number to two digits, so the codes run from F01 to F12.
    const auto code = [](int n) { return QStringLiteral("F%1").arg(n, 2, 10, QLatin1Char('0')); };
    // TotalHT grows with the rank (100 x n), as a job to date does, while TotalHTNet and TotalTTC
    // are those of the one invoice. Empty links mark both ends of the chain.
    for (int n = 1; n <= 12; ++n)
        add(QStringLiteral("Facture"), {{"Code", code(n)}, {"FacPrec", n > 1 ? code(n - 1) : QString()},
                                        {"facsuiv", n < 12 ? code(n + 1) : QString()}, {"TotalHTNet", 100.0},
                                        {"TotalTTC", 110.0}, {"TotalHT", 100.0 * n}});
    const auto f12 = [&](int f) { return field(QStringLiteral("Facture"), code(12), f); };
    EXPECT_EQ(f12(109).toInt(), 12);
    // Eleven invoices precede the twelfth: 11 x 100 before VAT, 11 x 10 of VAT and 11 x 110
    // including it. Stopping at the ninth would give 900, 90 and 990.
    EXPECT_DOUBLE_EQ(f12(248).toDouble(), 1100.0);
    EXPECT_DOUBLE_EQ(f12(249).toDouble(), 110.0);
    EXPECT_DOUBLE_EQ(f12(250).toDouble(), 1210.0);
    EXPECT_EQ(f12(120).toString(), code(1));
    // Blocks of ten starting at 120 put the ninth invoice at 200, the last one with a heading.
    EXPECT_EQ(f12(200).toString(), code(9));
    EXPECT_DOUBLE_EQ(f12(110).toDouble(), 1100.0);
}

// The lines of a progress invoice hold the job to date: 800.00 of cost on
// a 990.00 net billed in two (297.00 then 693.00), a margin of 190 / 990.
TEST_F(PrintValuesTest, TheNetMarginOfAProgressInvoiceIsTheJobsToDate)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}, {"facsuiv", "F2"}, {"TotalHTNet", 297.0}, {"TotalTTC", 326.7}});
    add(QStringLiteral("Facture"), {{"Code", "F2"}, {"FacPrec", "F1"}, {"TotalHTNet", 693.0}, {"TotalTTC", 762.3}});
    line("FactureLigne", "F2", 1, {{"Type", "F"}, {"Qte", 1}, {"Deb", 800}, {"Pr", 800}, {"Pv", 1100}, {"PvNet", 1100}});
    // 297 + 693 = 990, and (990 - 800) / 990 = 19.19 %. F2's own net of 693 would give a loss, and
    // the line's 1100 would give 27.27 %.
    EXPECT_DOUBLE_EQ(field(QStringLiteral("Facture"), QStringLiteral("F2"), 51).toDouble(), 19.19);
}

// A line added at the top of the second invoice moves every line below it:
// a line's previous figures are those of the same line (its id), not of
// whatever stood at its place.
TEST_F(PrintValuesTest, APreviousInvoiceLineIsTheSameLineWhereverItStands)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}, {"facsuiv", "F2"}});
    add(QStringLiteral("Facture"), {{"Code", "F2"}, {"FacPrec", "F1"}});
    line("FactureLigne", "F1", 1, {{"NumBuf", 1}, {"Type", "F"}, {"Qte", 3}, {"PvNet", 10}, {"Avt", 30}});
    line("FactureLigne", "F1", 2, {{"NumBuf", 2}, {"Type", "F"}, {"Qte", 5}, {"PvNet", 20}, {"Avt", 50}});
    // NumBuf is the line's identity and the number passed to the helper its place. This new line
    // takes place 1, so the lines with identities 1 and 2 move to places 2 and 3.
    line("FactureLigne", "F2", 1, {{"NumBuf", 3}, {"Type", "F"}, {"Qte", 1}, {"PvNet", 40}});
    line("FactureLigne", "F2", 2, {{"NumBuf", 1}, {"Type", "F"}, {"Qte", 6}, {"PvNet", 10}, {"Avt", 60}});
    line("FactureLigne", "F2", 3, {{"NumBuf", 2}, {"Type", "F"}, {"Qte", 10}, {"PvNet", 20}, {"Avt", 100}});
    const struct {
        int line;
        int field;
        QVariant value;
    } cases[] = {
        {1, 210, QVariant()}, {1, 212, QVariant()},  // new in this invoice: nothing billed before
        {2, 210, 3.0}, {2, 211, 10.0}, {2, 213, 30.0}, {2, 212, 30.0},
        {3, 210, 5.0}, {3, 213, 50.0}, {3, 212, 100.0},
    };
    for (const auto& c : cases) {
        const QVariant v = field(QStringLiteral("Facture"), QStringLiteral("F2"), c.field, c.line);
        if (c.value.isNull())
            EXPECT_TRUE(v.isNull()) << c.line << "/" << c.field << " " << v.toDouble();
        else
            EXPECT_DOUBLE_EQ(v.toDouble(), c.value.toDouble()) << c.line << "/" << c.field;
    }
    // The line's own figures are still its own once the previous one was read.
    EXPECT_DOUBLE_EQ(field(QStringLiteral("Facture"), QStringLiteral("F2"), 6, 3).toDouble(), 200.0);
}

// An invoice an older version stored under its code and a trailing blank is
// still the one before: its lines give what was billed before, and the
// invoice whose code merely starts alike gives nothing.
TEST_F(PrintValuesTest, APreviousInvoiceStoredWithATrailingBlankGivesItsLines)
{
    add(QStringLiteral("Facture"), {{"Code", "F1 "}, {"facsuiv", "F2"}});
    // The link repeats the code with its blank, exactly as the earlier invoice is stored. Dropping
    // the blank on one side only would separate the invoice from its lines.
    add(QStringLiteral("Facture"), {{"Code", "F2"}, {"FacPrec", "F1 "}});
    add(QStringLiteral("Facture"), {{"Code", "F10"}});
    line("FactureLigne", "F1 ", 1, {{"NumBuf", 1}, {"Type", "F"}, {"Qte", 4}, {"PvNet", 12.5}, {"Avt", 40}});
    line("FactureLigne", "F1 ", 2, {{"NumBuf", 2}, {"Type", "F"}, {"Qte", 2}, {"PvNet", 30}, {"Avt", 100}});
    line("FactureLigne", "F10", 3, {{"NumBuf", 3}, {"Type", "F"}, {"Qte", 9}, {"PvNet", 99}});
    line("FactureLigne", "F2", 1, {{"NumBuf", 1}, {"Type", "F"}, {"Qte", 10}, {"PvNet", 12.5}, {"Avt", 100}});
    line("FactureLigne", "F2", 2, {{"NumBuf", 2}, {"Type", "F"}, {"Qte", 2}, {"PvNet", 30}, {"Avt", 100}});
    line("FactureLigne", "F2", 3, {{"NumBuf", 3}, {"Type", "F"}, {"Qte", 1}, {"PvNet", 8}});
    const struct {
        int line;
        int field;
        QVariant value;
    } cases[] = {
        {1, 210, 4.0}, {1, 213, 40.0}, {1, 212, 50.0},   // 4 x 12.50 billed before
        {2, 210, 2.0}, {2, 212, 60.0},                   // 2 x 30.00
        {3, 212, QVariant()},                            // line 3 of F10 is no line of F1
    };
    for (const auto& c : cases) {
        const QVariant v = field(QStringLiteral("Facture"), QStringLiteral("F2"), c.field, c.line);
        if (c.value.isNull())
            EXPECT_TRUE(v.isNull()) << c.line << "/" << c.field << " " << v.toDouble();
        else
            EXPECT_DOUBLE_EQ(v.toDouble(), c.value.toDouble()) << c.line << "/" << c.field;
    }
}

TEST_F(PrintValuesTest, AChainThatLoopsStops)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}, {"FacPrec", "F2"}, {"facsuiv", "F2"}});
    add(QStringLiteral("Facture"), {{"Code", "F2"}, {"FacPrec", "F1"}, {"facsuiv", "F1"}});
    // Going back from F2 leads to F1 and then to F2 again. Each invoice counts once, so the rank
    // is 2 and the walk ends.
    EXPECT_EQ(field(QStringLiteral("Facture"), QStringLiteral("F2"), 109).toInt(), 2);
}

TEST_F(PrintValuesTest, MeasuredRows)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}});
    // Rows of the result are separated by line breaks and values within a row by tabs; the decimal
    // sign is a comma. The formula ends at the first blank, so "autre" is not part of it.
    line("DevisLigne", "D1", 1, {{"Type", "F"}, {"FormuleMetre", "L*l autre"},
                                 {"ResultatMetre", "1,5\t2\t3\r\n4\t5\t6\r\n7\t8\t9"}});
    EXPECT_EQ(field(QStringLiteral("Devis"), QStringLiteral("D1"), 10, 1).toString(), QStringLiteral("L*l"));
    // Field 67 gives one column for all rows together: the second value of each, on lines of their
    // own.
    EXPECT_EQ(field(QStringLiteral("Devis"), QStringLiteral("D1"), 67, 1).toString(), QStringLiteral("2\r\n5\r\n8"));
    QList<bool> answers;
    QList<double> firsts;
    for (int i = 0; i < 4; ++i) {
        // Asking for this name moves on to the next measured row and tells whether there was one.
        // The position is kept between calls, so it has to be asked before the fields that read
        // the current row.
        answers << field(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("LIGNEMÉTRÉ"), 1).toBool();
        // Fields 70, 71 and 72 are the first, second and third values of the current row, so this
        // collects the middle column.
        firsts << field(QStringLiteral("Devis"), QStringLiteral("D1"), 71, 1).toDouble();
        if (i == 0) {
            EXPECT_DOUBLE_EQ(field(QStringLiteral("Devis"), QStringLiteral("D1"), 70, 1).toDouble(), 1.5);
            EXPECT_DOUBLE_EQ(field(QStringLiteral("Devis"), QStringLiteral("D1"), 72, 1).toDouble(), 3.0);
            EXPECT_EQ(field(QStringLiteral("Devis"), QStringLiteral("D1"), 69, 1).toString(), QStringLiteral("L*l"));
        }
    }
    // Three rows give three times true. The fourth request finds none, and the middle value then
    // reads as 0 instead of repeating the 8 of the last row.
    EXPECT_EQ(answers, (QList<bool>{true, true, true, false}));
    EXPECT_EQ(firsts, (QList<double>{2, 5, 8, 0}));
}

