/*
 * Prints one invoice heading through the real printer output into a PDF and reads the file back
 * with pdftotext to check the amount in words. The total travels from the form's callback, through
 * the heading numbered 240, to a layout item whose format turns it into French words. The fixture
 * supplies the layout and the engine services, and the test replaces its recording driver and its
 * empty edition type before printing.
 */
#include "DrawingFixture.h"
#include "platform/print/QtPrinter.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/EditionCaller.h"
#include "support/MessageRecorder.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace drawingtest;

namespace {

// An invoice form answering its total including VAT.
class InvoiceForm : public PrintCallback {
public:
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        // Calling value(0) on an empty argument list gives an invalid QVariant, which converts to
        // 0, so a call without a heading number gets no answer.
        return msg == kCallHeading && arg.value(0).toInt() == 240 ? QVariant(1280.21) : QVariant();
    }
};

} // namespace

TEST(AmountInWordsPdfTest, AnInvoiceTotalPrintsInWords)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("facture.pdf"));
    DrawingTest t;
    // The output builds its printer through this callback, which captures the path by reference,
    // so pdf has to outlive the printing.
    PrinterOutput output{[&pdf] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        return platformprint::wrap(std::move(p));
    }};
    // Takes the place of the recording output that the DrawingTest constructor registered under
    // the same key, so it must come after t is built.
    engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &output);
    EditionType type;
    Heading total;
    total.name = QStringLiteral("TotalTTC");
    total.number = 240;
    total.type = QLatin1Char('N');
    total.format = QStringLiteral("10.T");
    type.headings = {total};
    // The lambda copies type, so the headings must be filled in before this line.
    engineServices().loadEditionType = [type](const QString&) { return std::optional<EditionType>(type); };
    InvoiceForm form;
    t.edition.Feuille = &form;
    t.layout.blocks = {block(QStringLiteral("Pied"), 80)};
    LayoutItem words = item(kItemHeading, edges(20, 10, 700, 70));
    // The same number links the item, the heading description and the form's answer; changing it
    // in one place only leaves the item without its value.
    words.heading = 240;
    words.format = QStringLiteral("{LETTRESEURO}");
    words.fontName = QStringLiteral("DejaVu Sans");
    t.layout.items = {words};
    MessageRecorder messages;
    t.print({QStringLiteral("Pied")});
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();

    QProcess text;
    // The dash makes pdftotext write to standard output. If the tool is not installed the path is
    // empty, the process does not start and the wait below fails the test.
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    // Collapsing white space lets the phrase match even when the item wraps it over several lines.
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("mille deux cent quatre-vingts euros et vingt et un cents")))
        << printed.toStdString();
}
