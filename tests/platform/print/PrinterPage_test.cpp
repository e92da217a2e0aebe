/*
 * Checks the page geometry read from a QPrinter, the replaceable printer list and the refusal of a
 * raw job for an unknown queue. The tests are independent, except that the second replaces the
 * printer source and has to put it back.
 */
#include "platform/print/InstalledPrinters.h"
#include "platform/print/RawPrintJob.h"

#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace platformprint;

// Qt keeps A4 in whole points: a few dots off the millimetres.
TEST(PrinterPage, TheSheetAndItsPrintedPartInDeviceUnits)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(5, 10, 5, 10), QPageLayout::Millimeter);
    const PrinterPage p = printerPage(printer);
    // Millimetres become dots as mm / 25.4 * 600: 210 mm is about 4961 dots.
    EXPECT_EQ(p.dpiX, 600);
    EXPECT_NEAR(p.physicalWidth, 210 / 25.4 * 600, 10);
    EXPECT_NEAR(p.physicalHeight, 297 / 25.4 * 600, 10);
    EXPECT_NEAR(p.offsetLeft, 5 / 25.4 * 600, 10);
    EXPECT_NEAR(p.offsetTop, 10 / 25.4 * 600, 10);
    // The sheet less both margins: 210 - 5 - 5 = 200 mm across, 297 - 10 - 10 = 277 mm down.
    EXPECT_NEAR(p.printableWidth, 200 / 25.4 * 600, 10);
    EXPECT_NEAR(p.printableHeight, 277 / 25.4 * 600, 10);
}

TEST(InstalledPrinters, TestsGiveTheirOwnList)
{
    setPrinterSource([] { return QList<InstalledPrinter>{{QStringLiteral("Epson"), QStringLiteral("ESC/P"), QStringLiteral("CUPS:"), true}}; });
    const QList<InstalledPrinter> printers = installedPrinters();
    ASSERT_EQ(printers.size(), 1);
    EXPECT_EQ(printers[0].name, QStringLiteral("Epson"));
    // Without this, later tests in the process would still get the Epson list.
    setPrinterSource(nullptr);
}

TEST(RawPrintJob, AQueueThatDoesNotExistRefusesTheJob)
{
    RawPrintJob job;
    EXPECT_FALSE(job.open(QStringLiteral("no-such-queue-for-tests"), QStringLiteral("essai")));
    EXPECT_FALSE(job.isOpen());
    EXPECT_FALSE(job.write("x"));
}
