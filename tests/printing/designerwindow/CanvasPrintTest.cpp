#include "CanvasEditFixture.h"
#include "platform/print/QtPrinter.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace printing;

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(program), args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not run>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The box of the dark pixels of `image` within `area`.
QRect darkBox(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The script prints both blocks once.
class BothBlocks : public EditionLanguage {
public:
    bool run(PrintEngine& engine, const QString&) override
    {
        engine.ImprimeBlocs(QStringLiteral("Corps"));
        engine.ImprimeBlocs(QStringLiteral("Pied"));
        return true;
    }
};

class QuoteCodeHeadings : public PrintCallback {
public:
    QVariant FROMZUVIMPR(int msg, const QVariantList&) override
    {
        return msg == kCallHeading ? QVariant(QStringLiteral("D-0042")) : QVariant();
    }
};

class CanvasPrintTest : public CanvasEditFixture {
protected:
    void TearDown() override
    {
        engineServices() = EngineServices();
        CanvasEditFixture::TearDown();
    }
};

TEST_F(CanvasPrintTest, ALayoutEditedOnTheCanvasPrintsItsItemsWhereTheCanvasShowedThem)
{
    QImage canvas;
    QRect title;
    QRect frame;
    {
        frmParam d(db.get(), headings);
        open(d);
        // The title goes below the frame, the frame to the right.
        drag(d, {100, 30}, {160, 230});
        click(d, {22, 120});
        drag(d, {22, 120}, {62, 130});
        title = d.state().layout.items[0].rect;
        frame = d.state().layout.items[2].rect;
        ASSERT_EQ(title, QRect(QPoint(80, 220), QPoint(260, 250)));
        ASSERT_EQ(frame, QRect(QPoint(60, 90), QPoint(340, 190)));
        // Nothing selected: the canvas shows the items alone.
        click(d, {500, 280});
        ASSERT_TRUE(d.state().selection.isEmpty());
        canvas = d.picFeuille->grab().toImage();
        // The page starts right of the block titles.
        canvas = canvas.copy(QRect(d.picFeuille->fromLayout({0, 0}), canvas.size()));
        const Layout stored = saved(d);
        EXPECT_EQ(stored.items[0].rect, title);
        EXPECT_EQ(stored.items[2].rect, frame);
    }

    const QString pdf = dir.filePath("devis.pdf");
    BothBlocks language;
    PrinterOutput output([&pdf] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageMargins(QMarginsF(0, 0, 0, 0));
        return platformprint::wrap(std::move(p));
    });
    EngineServices& s = engineServices();
    s.language = &language;
    s.loadLayout = [this](const QString& type, int number) { return readLayout(db.get(), type, number); };
    s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
    s.drivers.insert(QLatin1Char(kOutputPrinter), &output);
    QuoteCodeHeadings form;
    DescriptionEdition edition;
    edition.TypeEdition = "DEVIS";
    edition.NumParam = 1;
    edition.Sortie = QLatin1Char(kOutputPrinter);
    edition.Feuille = &form;
    texts.clear();
    LanceEdition(edition);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('\n').toStdString();

    // In points from the page's top left: three quarters of a unit.
    const QString boxes = run("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpressionMatch m =
        QRegularExpression(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>Titre<)re").match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), title.left() * 0.75, 2);
    EXPECT_NEAR(m.captured(2).toDouble(), title.top() * 0.75, 4);

    // At 96 dots an inch a dot is a unit: the ink of each item stands
    // where the canvas drew it.
    run("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, dir.filePath("page")});
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    // The frame is seen at its upper right corner and on its left edge,
    // where no other item is.
    const QRect corner(frame.topRight() - QPoint(30, 3), QSize(34, 30));
    const QRect leftEdge(frame.left() - 3, frame.top() + 50, 7, 30);
    for (const QRect& area : {title.adjusted(-6, -6, 6, 6), corner, leftEdge}) {
        const QRect shown = darkBox(canvas, area);
        const QRect printed = darkBox(page, area);
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_FALSE(printed.isEmpty());
        EXPECT_NEAR(shown.left(), printed.left(), 2);
        EXPECT_NEAR(shown.top(), printed.top(), 2);
        EXPECT_NEAR(shown.right(), printed.right(), 2);
        EXPECT_NEAR(shown.bottom(), printed.bottom(), 2);
    }
    EXPECT_NEAR(darkBox(page, leftEdge).left(), frame.left(), 1);
    EXPECT_NEAR(darkBox(page, corner).right(), frame.right(), 1);
    EXPECT_NEAR(darkBox(page, corner).top(), frame.top(), 1);
}

} // namespace

// A test print hands the engine a copy of the canvas: the picture the
// canvas still shows survives it, and goes with the designer.
TEST_F(CanvasPrintTest, ATestPrintLeavesTheCanvasItsPictureUntilTheDesignerCloses)
{
    BothBlocks language;
    engineServices().language = &language;
    engineServices().loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
    QString picture;
    {
        frmParam d(db.get(), headings);
        open(d);
        picture = d.state().layout.items[5].imageFile;
        ASSERT_TRUE(QFile::exists(picture));
        d.btnApercu->trigger();
        EXPECT_FALSE(printEngine().running());
        EXPECT_TRUE(QFile::exists(picture));
        d.close();
    }
    EXPECT_FALSE(QFile::exists(picture));
}
