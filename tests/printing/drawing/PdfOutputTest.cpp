/*
 * Prints a small invoice to a real PDF file and reads it back with pdfinfo, pdftotext and
 * pdftoppm, so the checks bear on the finished document rather than on drawing calls. SetUp joins
 * the layout, a callback that supplies the headings and a list that supplies the line texts;
 * print() then sends the blocks in order. The sheet has no margins and is rendered at 96 dots an
 * inch, so a layout coordinate is also a pixel of the picture. The print flags are shared state,
 * saved in SetUp and restored in TearDown.
 */
#include "DrawingFixture.h"
#include "ZbarDecode.h"
#include "company/settings/EtatEdition.h"
#include "platform/print/QtPrinter.h"
#include "printing/drawing/PrinterOutput.h"
#include "support/MessageRecorder.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace drawingtest;

namespace {

// A tool that is not installed gives an empty path, fails to start and ends in the "did not run"
// text, which then appears in the failure message of the calling test. The wait is limited to one
// minute.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(program), args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not run>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives -1 when pdfinfo printed no page count, a value that no expected count equals.
int pageCount(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// An invoice of one page: a framed header with the title and a barcode of
// the invoice number, two lines, a total.
Layout invoice()
{
    // Item places are counted from the top of the whole layout, with the blocks stacked: Entete
    // covers 0 to 240, Ligne 240 to 264 and Total 264 to 324. The designation at 244 is therefore
    // 4 units below the top of its line, wherever that line lands on the page.
    Layout l;
    l.blocks << block(QStringLiteral("Entete"), 240) << block(QStringLiteral("Ligne"), 24)
             << block(QStringLiteral("Total"), 60);
    LayoutItem frame = item(kItemFrame, edges(20, 20, 740, 220));
    frame.lineWidth = 2;
    l.items << frame;
    LayoutItem title = text(QStringLiteral("FACTURE"), edges(40, 40, 400, 70));
    title.fontName = QStringLiteral("DejaVu Sans");
    title.fontSize = 16;
    title.bold = true;
    l.items << title;
    LayoutItem number = item(kItemHeading, edges(420, 40, 720, 200));
    // The heading number is what the form's callback receives as its first argument: 1 asks for
    // the invoice number, 2 for the total.
    number.heading = 1;
    number.barcode = QStringLiteral("4;0;1");
    number.fontName = QStringLiteral("DejaVu Sans");
    l.items << number;
    LayoutItem designation = item(kItemObjectField, edges(40, 244, 500, 262));
    // Must match the name under which SetUp inserts the list in the language.
    designation.name = QStringLiteral("Lignes");
    designation.expression = QStringLiteral("Libelle");
    designation.fontName = QStringLiteral("DejaVu Sans");
    l.items << designation;
    LayoutItem label = text(QStringLiteral("Total :"), edges(420, 280, 560, 300));
    label.fontName = QStringLiteral("DejaVu Sans");
    l.items << label;
    LayoutItem amount = item(kItemHeading, edges(580, 280, 720, 300));
    amount.heading = 2;
    amount.displayFlags = kAlignRight;
    amount.fontName = QStringLiteral("DejaVu Sans");
    l.items << amount;
    return l;
}

class InvoiceForm : public PrintCallback {
public:
    // Messages other than a heading request get an invalid QVariant. A heading other than 1 gets
    // the amount, which suffices as the layout has two.
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        if (msg != kCallHeading)
            return {};
        return arg.value(0).toInt() == 1 ? QStringLiteral("FAC0042") : QStringLiteral("1 250,00");
    }
};

class PdfOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("facture.pdf"));
        // Copied before the flags are changed, so that TearDown gives later tests the values found
        // here.
        savedFlags = printFlags();
        printFlags().barcodes = true;
        engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &output);
        t.layout = invoice();
        // The lambda reads `row` when the field is evaluated, not when it is set up, so each
        // printed line shows the current number.
        lines.answer = [this](const QString&) { return QStringLiteral("Carrelage grès cérame, ligne %1").arg(row); };
        t.language.lists.insert(QStringLiteral("Lignes"), &lines);
        t.edition.Feuille = &form;
        t.edition.Titre = QStringLiteral("Facture 'FAC0042'");
    }
    void TearDown() override { printFlags() = savedFlags; }

    void print()
    {
        t.run([this](PrintEngine& e) {
            e.ImprimeBlocs(QStringLiteral("Entete"));
            // The loop counter is the member itself, because the list's answer reads it while the
            // block prints.
            for (row = 1; row <= 2; ++row)
                e.ImprimeBlocs(QStringLiteral("Ligne"));
            e.ImprimeBlocs(QStringLiteral("Total"));
        });
    }

    // The first page at 96 dots an inch: one dot per layout unit.
    QImage page()
    {
        // With -singlefile the tool writes "page.png" with no page number in the name. A second
        // call overwrites that picture, so a test may print and look several times.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
        return QImage(dir.filePath(QStringLiteral("page.png")));
    }

    QTemporaryDir dir;
    QString pdf;
    PrintFlags savedFlags;
    // `pdf` is still empty when this member is built; the lambda reads it when the printer is
    // made, after SetUp has filled it. Zero margins put the layout's origin at the corner of the
    // paper.
    PrinterOutput output{[this] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageMargins(QMarginsF(0, 0, 0, 0));
        return platformprint::wrap(std::move(p));
    }};
    FunctionList lines;
    int row = 0;
    InvoiceForm form;
    DrawingTest t;
};

// Half grey is the limit, so an edge softened by the renderer still counts as dark.
bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

} // namespace

TEST_F(PdfOutputTest, TheInvoicePageShowsItsFramesTextsAndABarcodeThatDecodes)
{
    MessageRecorder messages;
    print();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();

    const QString words = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* expected : {"FACTURE", "Carrelage grès cérame, ligne 1", "ligne 2", "Total", "1 250,00"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(expected))) << expected << "\n" << words.toStdString();
    EXPECT_EQ(pageCount(pdf), 1);

    // Places, in points (72 an inch) from the page's top left.
    const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression title(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>FACTURE<"));
    const QRegularExpressionMatch m = title.match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.toStdString();
    // 40 units at 96 an inch are 30 points at 72 an inch, hence the factor 0.75. The vertical
    // tolerance is wider because yMin is the top of the font's box, not of the letters.
    EXPECT_NEAR(m.captured(1).toDouble(), 40 * 0.75, 2);
    EXPECT_NEAR(m.captured(2).toDouble(), 40 * 0.75, 4);

    const QImage image = page();
    ASSERT_FALSE(image.isNull());
    // The frame's edges, and white inside it.
    EXPECT_TRUE(dark(image, 21, 120));
    EXPECT_TRUE(dark(image, 739, 120));
    EXPECT_TRUE(dark(image, 300, 21));
    // The first point lies inside the frame, clear of the title, which ends at 70 down, and of the
    // barcode, which starts at 420 across. The second is below the last block, which ends at 240 +
    // 2 * 24 + 60 = 348.
    EXPECT_FALSE(dark(image, 300, 150));
    EXPECT_FALSE(dark(image, 300, 400));
    EXPECT_EQ(decode(image), QStringLiteral("FAC0042"));
}

TEST_F(PdfOutputTest, TheJobIsNamedAfterTheProgramAndTheEdition)
{
    print();
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // The program's name comes before the dash and is left out of the comparison.
    EXPECT_TRUE(info.contains(QStringLiteral(" - Facture 'FAC0042'"))) << info.toStdString();
}

TEST_F(PdfOutputTest, WithoutBarcodesTheNumberIsPrintedAsText)
{
    // The item keeps its barcode setting; the flag alone, switched on in SetUp, makes it print as
    // text.
    printFlags().barcodes = false;
    print();
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("FAC0042")));
    EXPECT_TRUE(decode(page()).isEmpty());
}

TEST_F(PdfOutputTest, BlackAndWhitePrintingTurnsALightFillGrey)
{
    LayoutItem note = item(kItemFrame, edges(40, 100, 380, 190));
    // Layout colours keep red in the low byte: 0x00FFFF has red and green full and no blue, which
    // Qt gives as (255, 255, 0).
    note.fill = 0x00FFFF;       // light yellow
    note.lineColour = 255;      // red
    t.layout.items << note;
    for (bool mono : {false, true}) {
        // Both turns print to the same file, the second replacing the first, so the picture has to
        // be read within each turn.
        printFlags().monochrome = mono;
        print();
        const QImage image = page();
        ASSERT_FALSE(image.isNull());
        // The middle of the note, away from its border; the next point is on the left border, at x
        // = 40.
        const QColor inside = image.pixelColor(200, 150);
        const QColor edge = image.pixelColor(40, 150);
        if (mono) {
            // The fill is compared exactly since it is a flat area, while the thin border gets
            // limits that allow for softened edges.
            EXPECT_EQ(inside, QColor(192, 192, 192));
            EXPECT_LT(qGray(edge.rgb()), 64);
        } else {
            EXPECT_EQ(inside, QColor(255, 255, 0));
            EXPECT_GT(edge.red(), 200);
            EXPECT_LT(edge.green(), 80);
        }
    }
}

TEST_F(PdfOutputTest, EveryPageOfALongEditionIsAPageOfTheDocument)
{
    t.run([this](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Entete"));
        // 240 + 36 * 24 = 1104 fits in 1122 and one more line would not. The second page takes 46
        // lines, 82 in all, and the last 18 go on the third.
        for (row = 1; row <= 100; ++row)
            e.ImprimeBlocs(QStringLiteral("Ligne"));
    });
    // A4 at 96 an inch is 1122 high: the header and 36 lines, then 46 lines a page.
    EXPECT_EQ(pageCount(pdf), 3);
    const QString words = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(words.contains(QStringLiteral("ligne 100")));
}
