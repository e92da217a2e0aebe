/*
 * Checks how a layout's font name becomes a printed font, and how the preview and the text mode
 * follow the printer. Faces are looked up in PrinterFaces, mapped to a family by printFamily and
 * built by itemFont; previewFont then adjusts the screen font to the average width that
 * PrinterPages measures. The measures come from a PDF printer on A4, so no real printer is needed,
 * but the expected families have to be installed. The last test turns the same page and its
 * margins into lines and columns.
 */
#include "platform/print/QtPrinter.h"
#include "printing/drawing/FaceMetrics.h"
#include "printing/drawing/ItemFont.h"
#include "printing/drawing/PreviewFont.h"
#include "printing/drawing/PrinterFaces.h"
#include "printing/drawing/PrinterPages.h"
#include "printing/drawing/PrintFamily.h"
#include "printing/engine/PageDevice.h"
#include "printing/textmode/TextPrinterOutput.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;

namespace {

LayoutItem font(const QString& face, int size = 10, bool bold = false)
{
    LayoutItem i;
    i.fontName = face;
    i.fontSize = size;
    i.bold = bold;
    return i;
}

// A PDF printer of an A4 sheet printed edge to edge.
PrinterPages pdfPages(const QString& file)
{
    // The file name is captured by value because the factory can run after this function has
    // returned.
    return PrinterPages([file] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(file);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageMargins(QMarginsF(0, 0, 0, 0));
        return platformprint::wrap(std::move(p));
    });
}

// A picture of the preview at `zoom`: its fonts take their size from its
// resolution.
QImage previewPicture(double zoom)
{
    // Ten dots square is enough, as nothing is drawn: the picture serves for its resolution. At
    // zoom 1, 96 / 0.0254 rounds to 3780 dots a metre, which reads back as 96 an inch.
    QImage image(10, 10, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(96 * zoom / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(96 * zoom / 0.0254)));
    return image;
}

} // namespace

TEST(PrinterFontsFacesTest, FacesAreKnownByTheirNameUpToTheFirstSpace)
{
    // Both DejaVu faces reduce to the one name "DejaVu", so it is listed once. That is also why
    // "dejavu sans mono" is known without being in the list: case and leading spaces do not count,
    // and what follows the first word is ignored.
    const PrinterFaces faces({QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                              QStringLiteral("Liberation Mono"), QStringLiteral("Courier")});
    EXPECT_EQ(faces.names(), (QStringList{"DejaVu", "Liberation", "Courier"}));
    const struct {
        const char* face;
        bool known;
    } cases[] = {{"DejaVu Sans", true}, {"dejavu sans mono", true}, {" Courier New", true},
                 {"Arial", false},      {"", false},                {"Liberation", true}};
    for (const auto& c : cases)
        EXPECT_EQ(faces.knows(QString::fromUtf8(c.face)), c.known) << c.face;
}

TEST(PrinterFontsFacesTest, TheFontDatabaseGivesTheOutlineFaces)
{
    const PrinterFaces faces = printerFaces();
    EXPECT_TRUE(faces.knows(QStringLiteral("DejaVu Sans")));
    EXPECT_FALSE(faces.knows(QStringLiteral("Nulle Police")));
}

// The names layouts give print in the free families of the same metrics,
// whatever else the machine has (make print-fonts runs this beside other
// families); a face the machine lacks prints in the sans one.
TEST(PrinterFontsPrintFamilyTest, LayoutFontNamesPrintInTheirMetricTwinsAndNeverInTheMachinesPick)
{
    // Case does not matter, and an empty or unknown name falls back to Liberation Sans. DejaVu
    // Serif shows that a family which is present keeps its own name.
    const struct {
        const char* layout;
        const char* family;
    } cases[] = {{"Arial", "Liberation Sans"},         {"arial", "Liberation Sans"},
                 {"MS Sans Serif", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"},   {"", "Liberation Sans"},
                 {"Nulle Police", "Liberation Sans"},  {"DejaVu Serif", "DejaVu Serif"}};
    for (const auto& c : cases)
        EXPECT_EQ(printFamily(QString::fromUtf8(c.layout)), QString::fromUtf8(c.family)) << c.layout;
    // The names above can be compared without the fonts. The loop below asks QFontInfo which
    // family Qt really picked, which makes sense when they are installed, so the skip comes
    // between the two.
    if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "the Liberation fonts that scripts/setup.sh installs are missing";
    for (const auto& c : cases) {
        LayoutItem item = font(QString::fromUtf8(c.layout));
        EXPECT_EQ(QFontInfo(itemFont(item, 300)).family(), QString::fromUtf8(c.family)) << c.layout;
    }
}

TEST(PrinterFontsPreviewFontTest, WithoutAPrinterThePreviewWritesInCourier)
{
    const QFont f = previewFont(font(QStringLiteral("DejaVu Sans"), 12, true), 96, defaultPageDevice());
    EXPECT_EQ(f.family(), QStringLiteral("Liberation Mono"));
    // 12 points at 96 dots an inch: 12 * 96 / 72 = 16.
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_EQ(f.weight(), QFont::Bold);
}

TEST(PrinterFontsPreviewFontTest, ThePrintersAverageWidthIsCarriedOverAtEveryZoom)
{
    QTemporaryDir dir;
    const PrinterPages pages = pdfPages(dir.filePath(QStringLiteral("fonts.pdf")));
    const QString text = QStringLiteral("Fourniture et pose de carrelage grès cérame pleine masse, joints compris");
    for (const LayoutItem& item : {font(QStringLiteral("DejaVu Sans")), font(QStringLiteral("DejaVu Serif"), 9, true),
                                   font(QStringLiteral("DejaVu Sans Mono"), 11)}) {
        // Zero is the answer for a face the printer does not know, as the next test shows, and
        // would leave nothing to carry over to the preview.
        ASSERT_GT(pages.averageCharWidth(item), 0) << item.fontName.toStdString();
        // The printed width is in units of 96 an inch, so the width shown is divided by the zoom
        // before comparing. With a printed width of 400 the tolerance is 12 units. A long sentence
        // is used so that a small error per character adds up and is noticed.
        const double printed = pages.textWidth(item, text);
        for (const double zoom : {0.75, 1.0, 1.5}) {
            const QImage picture = previewPicture(zoom);
            // The picture is passed along so that the text is measured at its resolution, the one
            // the font was made for.
            const FaceMetrics shown(previewFont(item, picture.logicalDpiY(), pages), &picture);
            EXPECT_NEAR(shown.width(text) / zoom, printed, printed * 0.03)
                << item.fontName.toStdString() << " at " << zoom;
        }
    }
}

TEST(PrinterFontsPreviewFontTest, AFaceThePrinterDoesNotKnowKeepsItsOwnWidth)
{
    QTemporaryDir dir;
    const PrinterPages pages = pdfPages(dir.filePath(QStringLiteral("fonts.pdf")));
    const LayoutItem unknown = font(QStringLiteral("Nulle Police"));
    EXPECT_EQ(pages.averageCharWidth(unknown), 0);
    const QFont f = previewFont(unknown, 96, pages);
    EXPECT_EQ(f.family(), QStringLiteral("Liberation Sans"));
    // The same stretch as the plain item font shows that no width correction was applied.
    EXPECT_EQ(f.stretch(), itemFont(unknown, 96).stretch());
}

TEST(PrinterFontsTextPageTest, AKnownPrintersPageAndMarginsGiveTheTextModesLinesAndColumns)
{
    QTemporaryDir dir;
    PrinterPages pages = pdfPages(dir.filePath(QStringLiteral("text.pdf")));
    // Millimetres: left, top, right, bottom.
    pages.margins = [] { return std::optional<std::array<double, 4>>({10, 20, 10, 30}); };
    const TextPageSize page = textPage(pages);
    // A4 is 210 mm wide, and 210 / 25.4 * 96 = 793.7. The height left is 297 - 20 - 30 = 247 mm,
    // about 933.5 units.
    EXPECT_NEAR(page.width, 794, 1);
    EXPECT_NEAR(page.printableHeight, 247 / 25.4 * 96, 1);
    EXPECT_NEAR(page.leftMargin, 10 / 25.4 * 96, 1);
    EXPECT_NEAR(page.topMargin, 20 / 25.4 * 96, 1);
    TextSequences s;
    s.linesPerInch = 6;
    s.charsPerInch[0] = 17;
    s.charsPerInch[1] = 10;
    s.charsPerInch[2] = 5;
    TextLayout converted;
    // An empty layout will do: the lines and margins checked below come from the sequences and the
    // page.
    ASSERT_TRUE(converted.convert(Layout(), s, page));
    // 20 mm at 6 lines an inch make 4.72, rounded to 5; 247 mm make 58.3, rounded to 58.
    EXPECT_EQ(converted.marginLines(), 5);      // 20 mm at 6 lines an inch
    EXPECT_EQ(converted.pageLines(), 58);       // 247 mm
    // 10 mm at 10 characters an inch make 3.94, so 4 columns. The density at index 1 is the one
    // that counts here: 17 an inch would give 6.7.
    EXPECT_EQ(converted.marginColumns(), 4);
}
