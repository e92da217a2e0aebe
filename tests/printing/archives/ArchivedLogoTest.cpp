#include "ArchiveFixture.h"

#include "printing/drawing/PrinterOutput.h"
#include "support/PdfReadBack.h"

#include <QImage>

using namespace archivetest;

namespace {

// A company's logo: `width` × `height`, kept in its folder under the name
// without the folder that its identity stores.
void saveLogo(const QString& folder, int width, int height)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage logo(width, height, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(folder + QStringLiteral("LogoSte.Bmp"), "BMP"));
}

// Width and height of each picture `pdfimages -list` lists.
QStringList pictureSizes(const QString& pdf)
{
    QStringList sizes;
    for (const QString& line : pdfImages(pdf)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        sizes << (columns.size() >= 5 ? columns[3] + QLatin1Char('x') + columns[4] : line);
    }
    return sizes;
}

} // namespace

// An invoice archived by one company and replayed while another is open
// shows the logo of the company that printed it.
using ArchivedLogoTest = ArchiveTest;

TEST_F(ArchivedLogoTest, AReplayedInvoiceShowsTheLogoOfTheCompanyThatPrintedIt)
{
    saveLogo(folder, 48, 24);
    LayoutItem logo = field(QRect(QPoint(600, 81), QPoint(690, 103)), QStringLiteral("Logo"));
    logo.format = QStringLiteral("{FICHIER IMAGE}");
    Layout layout = invoiceLayout();
    layout.items << logo;
    ASSERT_TRUE(deleteLayout(layouts.get(), QStringLiteral("FACTURE"), 1));
    ASSERT_EQ(EnregistreParamEdition(layouts.get(), layout, QRect(0, 0, 750, 1060)), 1);
    invoice(1);
    archive();

    setCurrentFolderName(QStringLiteral("SOC02"));
    saveLogo(company::companyFolderPath(QStringLiteral("SOC02")), 30, 30);
    const QString pdf = dir.filePath(QStringLiteral("rejoue.pdf"));
    PrinterOutput pdfOutput([&pdf] { return pdfPrinter(pdf); });
    engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &pdfOutput);
    MessageRecorder messages;
    restore(QLatin1Char(kOutputPrinter));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pictureSizes(pdf).join(QLatin1Char(' ')).toStdString(), "48x24");
}
