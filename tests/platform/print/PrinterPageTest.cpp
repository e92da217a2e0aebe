#include "platform/print/InstalledPrinters.h"
#include "platform/print/PrintSupport.h"
#include "platform/print/QtPrinter.h"
#include "platform/print/RawPrintJob.h"

#include <QPageLayout>
#include <gtest/gtest.h>

using namespace platformprint;

// Qt keeps A4 in whole points: a few dots off the millimetres.
TEST(PrinterPageTest, TheSheetAndItsPrintedPartInDeviceUnits)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(5, 10, 5, 10), QPageLayout::Millimeter);
    QtPrinter wrapped(&printer);
    const PrinterPage p = printerPage(wrapped);
    EXPECT_EQ(p.dpiX, 600);
    EXPECT_NEAR(p.physicalWidth, 210 / 25.4 * 600, 10);
    EXPECT_NEAR(p.physicalHeight, 297 / 25.4 * 600, 10);
    EXPECT_NEAR(p.offsetLeft, 5 / 25.4 * 600, 10);
    EXPECT_NEAR(p.offsetTop, 10 / 25.4 * 600, 10);
    EXPECT_NEAR(p.printableWidth, 200 / 25.4 * 600, 10);
    EXPECT_NEAR(p.printableHeight, 277 / 25.4 * 600, 10);
}

// The PDF printer follows the system's printers, and is the default only
// where the system has none.
TEST(PrinterPageInstalledPrintersTest, ThePdfPrinterFollowsTheSystemsAndIsTheDefaultWithoutThem)
{
    const InstalledPrinter epson{QStringLiteral("Epson"), QStringLiteral("ESC/P"), QStringLiteral("CUPS:"), true};
    const struct {
        QList<InstalledPrinter> system;
        QStringList names;
        int byDefault;
    } cases[] = {
        {{epson}, {QStringLiteral("Epson"), QStringLiteral("PDF (fichier)")}, 0},
        {{}, {QStringLiteral("PDF (fichier)")}, 0},
        // A queue of that name is not listed twice.
        {{{QStringLiteral("pdf (FICHIER)"), QStringLiteral("x"), QStringLiteral("CUPS:"), false}}, {QStringLiteral("PDF (fichier)")}, 0},
    };
    for (const auto& c : cases) {
        setPrinterSource([&c] { return c.system; });
        const QList<InstalledPrinter> printers = installedPrinters();
        QStringList names;
        int byDefault = -1;
        for (const InstalledPrinter& p : printers) {
            names << p.name;
            if (p.isDefault && byDefault < 0)
                byDefault = int(names.size()) - 1;
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(byDefault, c.byDefault);
        EXPECT_EQ(printers.last().port, QStringLiteral("FILE:"));
    }
    setPrinterSource(nullptr);
}

TEST(PrinterPageRawPrintJobTest, AQueueThatDoesNotExistRefusesTheJob)
{
    RawPrintJob job;
    EXPECT_FALSE(job.open(QStringLiteral("no-such-queue-for-tests"), QStringLiteral("essai")));
    EXPECT_FALSE(job.isOpen());
    EXPECT_FALSE(job.write("x"));
}

// Without the print plugin the system's printers are out of reach: the PDF
// printer alone is listed, and the reason is told in French.
TEST(PrinterPagePrintSupportTest, AMissingPluginLeavesThePdfPrinterAndSaysWhy)
{
    usePrintPlugin("absent");
    EXPECT_EQ(printSupport(), nullptr);
    EXPECT_TRUE(printSupportError().contains(QStringLiteral("Le module velmarot-absent.so est introuvable")))
        << printSupportError().toStdString();
    const QList<InstalledPrinter> printers = installedPrinters();
    ASSERT_EQ(printers.size(), 1);
    EXPECT_EQ(printers.first().name, pdfPrinterName());
    usePrintPlugin(nullptr);
}

// The plugin's printer is the one the program paints on.
TEST(PrinterPagePrintSupportTest, ThePluginMakesAPdfPrinter)
{
    PrintSupport* support = printSupport();
    ASSERT_NE(support, nullptr) << printSupportError().toStdString();
    const std::unique_ptr<Printer> printer = support->makePrinter(true);
    printer->setPdfOutput();
    const PrinterPage p = printerPage(*printer);
    EXPECT_NEAR(double(p.physicalWidth) / p.dpiX, 210 / 25.4, 0.05);
}
