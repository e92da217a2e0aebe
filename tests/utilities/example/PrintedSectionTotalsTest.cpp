#include "ExampleFixture.h"

#include "documents/printvalues/DocumentPrintAnswers.h"
#include "support/DeliveredLayoutsPdf.h"
#include "support/PrintedBody.h"
#include "utilities/example/ExampleDocument.h"
#include "utilities/example/ExampleHeads.h"

#include <memory>

namespace {

template <std::size_t N>
std::string lines(const char* const (&rows)[N])
{
    QStringList out;
    for (const char* r : rows)
        out << QString::fromUtf8(r);
    return out.join(QLatin1Char('\n')).toStdString();
}

// Estimates and invoices printed on the delivered layouts: each section ends
// with its subtotal, whether or not the contractor inserted one.
class PrintedSectionTotalsTest : public ExampleTest {
protected:
    void SetUp() override
    {
        ExampleTest::SetUp();
        delivered = std::make_unique<DeliveredLayoutsPdf>(dir.filePath(QStringLiteral("sections.pdf")));
    }
    void TearDown() override
    {
        delivered.reset();
        ExampleTest::TearDown();
    }

    // The body rows of the document, spaces simplified, one a line.
    std::string body(const QString& code, const QString& kind, bool subtotalsOnly = false)
    {
        DocumentPrintAnswers answers(base, kind, code, true);
        const QString type = kind == QLatin1String("DEVCLI") ? QStringLiteral("DEVIS") : QStringLiteral("FACTURE");
        printed = delivered->print(type, &answers);
        QStringList rows;
        for (const QString& r : printedBodyRows(printed, {QStringLiteral("Base HT"), QStringLiteral("Total cumulé HT")}))
            if (!subtotalsOnly || r.startsWith(QStringLiteral("Sous-total")))
                rows << r.simplified();
        return rows.join(QLatin1Char('\n')).toStdString();
    }

    // Three sections at 10 % VAT: the first with a subtotal the contractor
    // put after its first line, the second in two sub-sections, the last
    // of which ends with one, and the third ending with one.
    void estimate()
    {
        example::DocumentHead devis;
        devis.code = QStringLiteral("DVT010");
        devis.date = QDate(2026, 9, 1);
        devis.client = QStringLiteral("GRELLIER");
        example::writeHead(QStringLiteral("Devis"), devis);
        example::DocumentWriter writer(QStringLiteral("DEVCLI"), devis.code);
        writer.add({{1, "Maçonnerie", {{nullptr, 2, false, "Ouverture du mur", 150, true}, {nullptr, 1, false, "Linteau béton", 85.5}}},
                    {1, "Plâtrerie", {}},
                    {2, "Cloisons", {{nullptr, 12, false, "Cloison en plaques de plâtre", 32.4}}},
                    {2, "Plafonds", {{nullptr, 10, false, "Plafond suspendu", 41.25, true}}},
                    {1, "Peinture", {{nullptr, 40, false, "Peinture des murs", 12, true}}}});
        writer.save();
    }

    std::unique_ptr<DeliveredLayoutsPdf> delivered;
    QString printed;
};

} // namespace

// 300.00 + 85.50 = 385.50 for the masonry; 388.80 and 412.50, 801.30 in
// all, for the plasterwork; 480.00 for the painting. A subtotal already at
// the end of its section is not printed twice.
TEST_F(PrintedSectionTotalsTest, EverySectionOfAnEstimateEndsWithItsSubtotal)
{
    estimate();
    const char* const expected[] = {
        "Maçonnerie",
        "Ouverture du mur 2,00 150,00 300,00",
        "Sous-total 300,00",
        "Linteau béton 1,00 85,50 85,50",
        "Sous-total Maçonnerie 385,50",
        "Plâtrerie",
        "Cloisons",
        "Cloison en plaques de plâtre 12,00 32,40 388,80",
        "Sous-total Cloisons 388,80",
        "Plafonds",
        "Plafond suspendu 10,00 41,25 412,50",
        "Sous-total 412,50",
        "Sous-total Plâtrerie 801,30",
        "Peinture",
        "Peinture des murs 40,00 12,00 480,00",
        "Sous-total 480,00",
    };
    EXPECT_EQ(body(QStringLiteral("DVT010"), QStringLiteral("DEVCLI")), lines(expected)) << printed.toStdString();
    EXPECT_TRUE(printed.simplified().contains(QStringLiteral("Total HT 1 666,80"))) << printed.toStdString();
}

// The same sections invoiced whole, then at 30 %: a progress invoice's
// subtotals are cumulated as its lines are (0.6 × 150.00 = 90.00 and
// 0.3 × 85.50 = 25.65: 115.65; 3.6 × 32.40 = 116.64; 3 × 41.25 = 123.75;
// 240.39 for the plasterwork; 12 × 12.00 = 144.00).
TEST_F(PrintedSectionTotalsTest, AnInvoiceEndsEachSectionWithItsSubtotalAsItsLinesAreCounted)
{
    estimate();
    example::transferEstimate(QStringLiteral("DVT010"), QStringLiteral("FAT010"), QDate(2026, 10, 1));
    example::DocumentWriter(QStringLiteral("FACCLI"), QStringLiteral("FAT010")).save(example::retention(0));
    const char* const whole[] = {"Sous-total 300,00",   "Sous-total Maçonnerie 385,50", "Sous-total Cloisons 388,80",
                                 "Sous-total 412,50",   "Sous-total Plâtrerie 801,30",  "Sous-total 480,00"};
    EXPECT_EQ(body(QStringLiteral("FAT010"), QStringLiteral("FACCLI"), true), lines(whole)) << printed.toStdString();

    example::transferEstimate(QStringLiteral("DVT010"), QStringLiteral("FAT011"), QDate(2026, 10, 2));
    example::DocumentWriter partial(QStringLiteral("FACCLI"), QStringLiteral("FAT011"));
    partial.setProgress(30);
    partial.save(example::retention(0));
    const char* const partial30[] = {"Sous-total 90,00",  "Sous-total Maçonnerie 115,65", "Sous-total Cloisons 116,64",
                                     "Sous-total 123,75", "Sous-total Plâtrerie 240,39",  "Sous-total 144,00"};
    EXPECT_EQ(body(QStringLiteral("FAT011"), QStringLiteral("FACCLI"), true), lines(partial30)) << printed.toStdString();
    // The line reads as the estimate priced it: 30 % of 1 × 85,50.
    EXPECT_TRUE(printed.simplified().contains(QStringLiteral("Linteau béton 30,00 % 1,00 85,50 25,65")))
        << printed.toStdString();
}

// A section offered as an option is not in the total: no subtotal of its
// own in the amount column.
TEST_F(PrintedSectionTotalsTest, AnOptionSectionGetsNoSubtotalOfItsOwn)
{
    estimate();
    base->Execute(QString::fromUtf8("UPDATE DevisLigne SET Variante = True WHERE Code = 'DVT010' AND NumLig > 0 AND NumLig < "
                                    "(SELECT NumLig FROM DevisLigne WHERE Code = 'DVT010' AND Libelle = 'Plâtrerie')"));
    const std::string printedBody = body(QStringLiteral("DVT010"), QStringLiteral("DEVCLI"));
    EXPECT_EQ(printedBody.find("Sous-total Maçonnerie"), std::string::npos) << printedBody;
    EXPECT_NE(printedBody.find("Sous-total Plâtrerie 801,30"), std::string::npos) << printedBody;
}
