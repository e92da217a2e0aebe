#include "ExampleFixture.h"

#include "documents/printvalues/DocumentPrintAnswers.h"
#include "printing/drawing/PrinterPages.h"
#include "support/DeliveredLayoutsPdf.h"
#include "utilities/example/ExampleDocument.h"
#include "utilities/example/ExampleHeads.h"

#include <QRegularExpression>

#include <array>
#include <memory>

namespace {

// Invoices printed on the delivered layout and read back as the customer and
// the accountant read them: a progress invoice and a credit note.
class PrintedInvoiceKindsTest : public ExampleTest {
protected:
    void SetUp() override
    {
        ExampleTest::SetUp();
        delivered = std::make_unique<DeliveredLayoutsPdf>(dir.filePath(QStringLiteral("invoice.pdf")));
    }
    void TearDown() override
    {
        delivered.reset();
        ExampleTest::TearDown();
    }

    QString print(const QString& code, const QString& kind = QStringLiteral("FACCLI"))
    {
        DocumentPrintAnswers answers(base, kind, code, true);
        const QString type = kind == QLatin1String("DEVCLI") ? QStringLiteral("DEVIS") : QStringLiteral("FACTURE");
        QString text = delivered->print(type, &answers);
        return text.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    }

    // An estimate of 1 100.00 before VAT at 10 % less a 10 % discount,
    // billed at 30 % then to 100 %, with a 10 % retention.
    void chain()
    {
        example::DocumentHead devis;
        devis.code = QStringLiteral("DVT001");
        devis.date = QDate(2026, 9, 1);
        devis.client = QStringLiteral("GRELLIER");
        devis.sujet = QStringLiteral("Salle de bains");
        example::writeHead(QStringLiteral("Devis"), devis);
        example::DocumentWriter estimate(QStringLiteral("DEVCLI"), devis.code);
        estimate.add({{1, "Salle de bains", {{nullptr, 10, false, "Carrelage au sol", 100}, {nullptr, 8, false, "Plinthes", 12.5}}}});
        estimate.save(example::discount(10, "Remise commerciale 10 %"));

        example::transferEstimate(devis.code, QStringLiteral("FAT001"), QDate(2026, 10, 1));
        example::DocumentWriter first(QStringLiteral("FACCLI"), QStringLiteral("FAT001"));
        first.setProgress(30);
        first.save(example::retention(10));
        example::transferProgress(QStringLiteral("FAT001"), QStringLiteral("FAT002"), QDate(2026, 11, 1));
        example::DocumentWriter second(QStringLiteral("FACCLI"), QStringLiteral("FAT002"));
        second.setProgress(100);
        second.save(example::retention(10));
    }

    // The row of the page that starts with `caption` then a figure, or "".
    static std::string row(const QString& printed, const QString& caption)
    {
        const QRegularExpression figure(QStringLiteral("^\\s+[-(\\d]"));
        for (const QString& r : printed.split(QLatin1Char('\n'))) {
            const QString t = r.trimmed();
            if (t.startsWith(caption) && figure.match(t.mid(caption.size())).hasMatch())
                return r.simplified().toStdString();
        }
        return std::string();
    }

    std::unique_ptr<DeliveredLayoutsPdf> delivered;
};

// Every figure a customer checks on the invoice that brings the job to
// 100 %: each line's progress and cumulated amount, the cumulated total,
// what was billed before, and this invoice's own amounts. With its 10 %
// retention (762,30 × 10 % = 76,23) the customer reads one net to pay,
// 762,30 − 76,23 = 686,07.
TEST_F(PrintedInvoiceKindsTest, ProgressInvoiceShowsTheCumulatedTotalWhatWasBilledBeforeAndWhatIsLeft)
{
    chain();
    const QString printed = print(QStringLiteral("FAT002"));
    ASSERT_TRUE(printed.contains(QStringLiteral("FACTURE N° FAT002"))) << printed.toStdString();
    const struct {
        const char* caption;
        const char* whole; // the row as read back, spaces simplified
    } rows[] = {
        {"Carrelage au sol", "Carrelage au sol 100,00 % 10,00 100,00 1 000,00"},
        {"Plinthes", "Plinthes 100,00 % 8,00 12,50 100,00"},
        {"Total cumulé HT", "Total cumulé HT 1 100,00"},
        {"Déjà facturé HT", "Déjà facturé HT (situations précédentes) 330,00"},
        {"Montant HT de la situation", "Montant HT de la situation 770,00"},
        {"Remise commerciale", "Remise commerciale 10 % -77,00"},
        {"Total HT", "Total HT 693,00"},
        {"Total TVA", "Total TVA 69,30"},
        {"Total TTC", "Total TTC 762,30"},
        {"Factures précédentes HT net", "Factures précédentes HT net 297,00"},
        {"Factures précédentes TVA", "Factures précédentes TVA 29,70"},
        {"Factures précédentes TTC", "Factures précédentes TTC 326,70"},
        {"Retenue de garantie", "Retenue de garantie (10 %) 76,23"},
        {"Net à payer", "Net à payer 686,07"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(row(printed, QString::fromUtf8(r.caption)), std::string(r.whole)) << printed.toStdString();
    EXPECT_EQ(printed.count(QStringLiteral("Net à payer")), 1) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Net après retenue"))) << printed.toStdString();

    // The estimate shows its gross total before its discount.
    const QString estimate = print(QStringLiteral("DVT001"), QStringLiteral("DEVCLI"));
    EXPECT_EQ(row(estimate, QStringLiteral("Total HT brut")), "Total HT brut 1 100,00") << estimate.toStdString();
    EXPECT_EQ(row(estimate, QStringLiteral("Remise commerciale")), "Remise commerciale 10 % -110,00");
    EXPECT_EQ(row(estimate, QStringLiteral("Total HT")), "Total HT 990,00");
    EXPECT_TRUE(row(printed, QStringLiteral("Total HT brut")).empty()) << "a progress invoice shows its own share instead";

    // The first invoice of the chain shows its progress on the estimate's
    // quantity and price (30 % of 10 × 100,00 = 300,00; of 8 × 12,50 =
    // 30,00), and says that nothing was billed before it.
    const QString first = print(QStringLiteral("FAT001"));
    EXPECT_EQ(row(first, QStringLiteral("Carrelage au sol")), "Carrelage au sol 30,00 % 10,00 100,00 300,00")
        << first.toStdString();
    EXPECT_EQ(row(first, QStringLiteral("Plinthes")), "Plinthes 30,00 % 8,00 12,50 30,00");
    EXPECT_EQ(row(first, QStringLiteral("Déjà facturé HT")), "Déjà facturé HT (situations précédentes) 0,00");
    EXPECT_EQ(row(first, QStringLiteral("Montant HT de la situation")), "Montant HT de la situation 330,00");
    EXPECT_EQ(row(first, QStringLiteral("Total HT")), "Total HT 297,00");
    EXPECT_FALSE(first.contains(QStringLiteral("Factures précédentes"))) << first.toStdString();
}

// The job of chain(): a free line's cost is its price less the company's
// 12 % profit, less its 12 % overheads for the direct cost, each rounded:
// 100.00 gives 79.72 and 89.29, 12.50 gives 9.96 and 11.16. To date the
// job cost 10 x 89.29 + 8 x 11.16 = 982.18 against a net of 297.00 + 693.00
// = 990.00 billed in two: a net margin of 7.82 / 990.00 = 0.79 %, not the
// -41.73 % of 982.18 against the second invoice's 693.00 alone.
TEST_F(PrintedInvoiceKindsTest, TheNetMarginOfTheSecondInvoiceIsTheJobsToDate)
{
    chain();
    DocumentPrintAnswers answers(base, QStringLiteral("FACCLI"), QStringLiteral("FAT002"), true);
    answers.FROMZUVIMPR(printing::kCallEditionStart, {});
    answers.FROMZUVIMPR(printing::kCallCopyStart, {});
    EXPECT_DOUBLE_EQ(answers.FROMZUVIMPR(printing::kCallHeading, {32}).toDouble(), 982.18);
    EXPECT_DOUBLE_EQ(answers.FROMZUVIMPR(printing::kCallHeading, {51}).toDouble(), 0.79);
    answers.FROMZUVIMPR(printing::kCallEditionEnd, {});
}

// An estimate of 1 000.06 before VAT at 10 % (VAT 100.01, 1 100.07 in all)
// billed at 30 % (300.02, VAT 30.00) then to 100 %: the last invoice bills
// what is left, 700.04 and VAT 70.01, not the 70.00 of its own share, so
// that the two invoices add up to the estimate to the cent.
TEST_F(PrintedInvoiceKindsTest, TheInvoiceThatCompletesTheSeriesBillsWhatTheEstimateLeaves)
{
    example::DocumentHead devis;
    devis.code = QStringLiteral("DVT002");
    devis.date = QDate(2026, 9, 1);
    devis.client = QStringLiteral("GRELLIER");
    example::writeHead(QStringLiteral("Devis"), devis);
    example::DocumentWriter estimate(QStringLiteral("DEVCLI"), devis.code);
    estimate.add({{1, "Terrasse", {{nullptr, 1, false, "Dallage de la terrasse", 1000.06}}}});
    estimate.save();
    example::transferEstimate(devis.code, QStringLiteral("FAT003"), QDate(2026, 10, 1));
    example::DocumentWriter first(QStringLiteral("FACCLI"), QStringLiteral("FAT003"));
    first.setProgress(30);
    first.save(example::retention(0));
    example::transferProgress(QStringLiteral("FAT003"), QStringLiteral("FAT004"), QDate(2026, 11, 1));
    example::DocumentWriter second(QStringLiteral("FACCLI"), QStringLiteral("FAT004"));
    second.setProgress(100);
    second.save(example::retention(0));

    const auto stored = [&](const char* table, const char* code) {
        auto rs = rows(QStringLiteral("SELECT TotalHTNet, TotalTVA, TotalTTC, TVA2 FROM %1 WHERE Code = '%2'")
                           .arg(QString::fromLatin1(table), QString::fromLatin1(code)));
        return std::array<double, 4>{num(*rs, "TotalHTNet"), num(*rs, "TotalTVA"), num(*rs, "TotalTTC"), num(*rs, "TVA2")};
    };
    EXPECT_EQ(stored("Devis", "DVT002"), (std::array<double, 4>{1000.06, 100.01, 1100.07, 100.01}));
    EXPECT_EQ(stored("Facture", "FAT003"), (std::array<double, 4>{300.02, 30.00, 330.02, 30.00}));
    EXPECT_EQ(stored("Facture", "FAT004"), (std::array<double, 4>{700.04, 70.01, 770.05, 70.01}));

    const QString printed = print(QStringLiteral("FAT004"));
    EXPECT_EQ(row(printed, QStringLiteral("Total HT")), "Total HT 700,04") << printed.toStdString();
    EXPECT_EQ(row(printed, QStringLiteral("Total TVA")), "Total TVA 70,01");
    EXPECT_EQ(row(printed, QStringLiteral("Total TTC")), "Total TTC 770,05");
}

// A job billed in twelve steps of 5 % on an estimate of 1 200.00 before VAT
// at 10 %: each earlier invoice billed 60.00, VAT 6.00, 66.00 in all. The
// twelfth shows what the eleven before it billed (660.00, 66.00, 726.00),
// though the history headings have room for nine.
TEST_F(PrintedInvoiceKindsTest, TheTwelfthProgressInvoicePrintsWhatAllElevenBeforeItBilled)
{
    example::DocumentHead devis;
    devis.code = QStringLiteral("DVT005");
    devis.date = QDate(2026, 1, 5);
    devis.client = QStringLiteral("GRELLIER");
    example::writeHead(QStringLiteral("Devis"), devis);
    example::DocumentWriter estimate(QStringLiteral("DEVCLI"), devis.code);
    estimate.add({{1, "Extension", {{nullptr, 1, false, "Gros oeuvre de l'extension", 1200}}}});
    estimate.save();

    const auto code = [](int n) { return QStringLiteral("FAS%1").arg(n, 3, 10, QLatin1Char('0')); };
    for (int n = 1; n <= 12; ++n) {
        if (n == 1)
            example::transferEstimate(devis.code, code(n), QDate(2026, 1, 31));
        else
            example::transferProgress(code(n - 1), code(n), QDate(2026, 1, 31).addMonths(n - 1));
        example::DocumentWriter invoice(QStringLiteral("FACCLI"), code(n));
        invoice.setProgress(5 * n);
        invoice.save(example::retention(0));
    }

    const QString printed = print(code(12));
    ASSERT_TRUE(printed.contains(QStringLiteral("FACTURE N° FAS012"))) << printed.toStdString();
    const struct {
        const char* caption;
        const char* whole;
    } rows[] = {
        {"Total cumulé HT", "Total cumulé HT 720,00"},
        {"Déjà facturé HT", "Déjà facturé HT (situations précédentes) 660,00"},
        {"Montant HT de la situation", "Montant HT de la situation 60,00"},
        {"Total TTC", "Total TTC 66,00"},
        {"Factures précédentes HT net", "Factures précédentes HT net 660,00"},
        {"Factures précédentes TVA", "Factures précédentes TVA 66,00"},
        {"Factures précédentes TTC", "Factures précédentes TTC 726,00"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(row(printed, QString::fromUtf8(r.caption)), std::string(r.whole)) << printed.toStdString();
}

// A credit note is owed to the customer: titled as such, no due date to
// pay and no retention line.
TEST_F(PrintedInvoiceKindsTest, CreditNotePrintsAsACreditWithoutDueDateNorRetention)
{
    const QString printed = print(QStringLiteral("FA26006"), QStringLiteral("AVOIRCLI"));
    EXPECT_TRUE(printed.contains(QStringLiteral("AVOIR N° FA26006"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("FACTURE N°"))) << printed.toStdString();
    EXPECT_EQ(row(printed, QStringLiteral("Total TTC")), "Total TTC 165,00");
    EXPECT_EQ(row(printed, QStringLiteral("Net en votre faveur")), "Net en votre faveur 165,00")
        << printed.toStdString();
    for (const char* absent : {"Net à payer", "Échéance", "Retenue de garantie", "Net après retenue", "Acompte"})
        EXPECT_FALSE(printed.contains(QString::fromUtf8(absent))) << absent << "\n" << printed.toStdString();
}

// The note at the foot takes the room of its lines, two at a time, not a
// fixed block of five: a credit note whose lines and totals leave room for
// the four lines of its note ends on its first page, where the note used to
// take the whole next page under the company block and the column titles.
// Each block's height is the layout's: the company 300, a line 20, the VAT
// 110, the totals 100, the page foot 30; two lines of the note 32.
TEST_F(PrintedInvoiceKindsTest, TheNoteGoesOnTheLastPageOfLinesWhenItsLinesFitThere)
{
    printing::PrinterPages page([this] { return pdfPrinter(dir.filePath(QStringLiteral("measure.pdf"))); });
    const int room = page.pageHeight() - 30 - 300 - 110 - 100;
    // The lines leave 64 to 83 for the note: its two parts need 64.
    const int lignes = (room - 64) / 20;
    ASSERT_GT(lignes, 10);
    example::DocumentHead avoir;
    avoir.code = QStringLiteral("FAT090");
    avoir.date = QDate(2026, 12, 1);
    avoir.client = QStringLiteral("JOLLY");
    avoir.avoir = true;
    example::writeHead(QStringLiteral("Facture"), avoir);
    example::BodyPart part{1, nullptr, {}};
    for (int n = 0; n < lignes; ++n)
        part.items.push_back({nullptr, 1, false, "Reprise de joint", 10});
    example::DocumentWriter writer(QStringLiteral("AVOIRCLI"), avoir.code);
    writer.add({part});
    writer.save();
    auto settings = base->OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable);
    settings->Edit();
    settings->Fields(QStringLiteral("note"))
        .SetValue(QString::fromUtf8("Pénalités de retard : BCE + 10 points.\nIndemnité de recouvrement : 40 €.\n"
                                    "Assurance décennale : contrat DEC 041852.\nTravaux réalisés en France."));
    settings->Update();
    settings.reset();

    const QString printed = print(avoir.code, QStringLiteral("AVOIRCLI"));
    ASSERT_EQ(printed.count(QStringLiteral("Reprise de joint")), lignes) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Page 2"))) << printed.toStdString();
    for (const char* mention : {"Pénalités de retard : BCE + 10 points.", "Travaux réalisés en France."})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(mention))) << mention << "\n" << printed.toStdString();
}

// An estimate or invoice paid in part beforehand shows the deposit; one
// without prints no empty "Acompte" caption.
TEST_F(PrintedInvoiceKindsTest, TheDepositCaptionPrintsOnlyWithItsAmount)
{
    const struct {
        const char* table;
        const char* kind;
        const char* code;
    } cases[] = {{"Facture", "FACCLI", "FA26004"}, {"Devis", "DEVCLI", "DV26001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        const QString kind = QString::fromLatin1(c.kind);
        base->Execute(QStringLiteral("UPDATE %1 SET Acompte = 0 WHERE Code = '%2'").arg(QString::fromLatin1(c.table), code));
        const QString without = print(code, kind);
        ASSERT_TRUE(without.contains(code)) << without.toStdString();
        EXPECT_FALSE(without.contains(QStringLiteral("Acompte"))) << without.toStdString();
        base->Execute(QStringLiteral("UPDATE %1 SET Acompte = 100 WHERE Code = '%2'").arg(QString::fromLatin1(c.table), code));
        const QString with = print(code, kind);
        EXPECT_EQ(row(with, QStringLiteral("Acompte")), "Acompte 100,00") << with.toStdString();
    }
}

namespace {

// The answers of an order window printing one supplier order.
class OneSupplierOrder : public printing::PrintCallback {
public:
    explicit OneSupplierOrder(const QString& code) : code_(code) {}
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        if (msg != printing::kCallValue || arg.value(0).toString().trimmed().toUpper() != QLatin1String("CODECOURANT"))
            return QVariant();
        return given_++ == 0 ? code_ : QStringLiteral("_VIDE");
    }

private:
    QString code_;
    int given_ = 0;
};

} // namespace

// A designation longer than its column goes on to the next line: the
// supplier reads the whole of what is ordered.
TEST_F(PrintedInvoiceKindsTest, ASupplierOrderPrintsALongDesignationWhole)
{
    auto supplier = rows(QStringLiteral("SELECT Code FROM Fournisseur ORDER BY Code"));
    ASSERT_FALSE(supplier->Eof());
    base->Execute(QStringLiteral("INSERT INTO CmdFou (Code, CodeFou, DateCmd, TotalHT) VALUES ('CF000009', '%1', #2026-03-02#, 98.5)")
                      .arg(text(*supplier, "Code")));
    base->Execute(QString::fromUtf8("INSERT INTO CmdFouLigne (Code, NumLig, CodeElem, Libelle, Qte, PA, PaNet) VALUES "
                                    "('CF000009', 1, 'ID40AC', 'Interrupteur différentiel 40 A 30 mA type AC', 1, 98.5, 98.5)"));
    OneSupplierOrder answers{QStringLiteral("CF000009")};
    const QString printed = delivered->print(QStringLiteral("CDEFOUR"), &answers);
    // The words that do not fit go on the row below, in the same column.
    const QStringList rows = printed.split(QLatin1Char('\n'));
    qsizetype at = -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].trimmed().startsWith(QStringLiteral("ID40AC")))
            at = i;
    ASSERT_GE(at, 0) << printed.toStdString();
    ASSERT_LT(at + 1, rows.size());
    EXPECT_EQ((rows[at].simplified().section(QLatin1Char(' '), 1, 7) + QLatin1Char(' ') + rows[at + 1].simplified()).toStdString(),
              "Interrupteur différentiel 40 A 30 mA type AC")
        << printed.toStdString();
}

} // namespace
