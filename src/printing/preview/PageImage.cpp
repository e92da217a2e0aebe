/*
 * Replays the recorded blocks of a page, either onto a picture for the screen or onto another
 * output. pageUnits gives the page size in layout units, which drawRecordedPage multiplies by the
 * zoom to get pixels. ImageOutput receives the replayed blocks and passes them to the same
 * BlockPainter for drawing and for filling empty space. printRecordedPage sends the same records
 * to an output supplied by the caller.
 */
#include "printing/preview/PageImage.h"

#include "company/settings/EtatEdition.h"
#include "printing/drawing/BlockPainter.h"
#include "printing/drawing/PainterSurface.h"
#include "printing/drawing/PreviewFont.h"
#include "printing/engine/PageDevice.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/SpoolReplay.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

constexpr double kInchesPerMetre = 1 / 0.0254;
constexpr double kLayoutDpi = 96;

// Draws on the picture through the painter of the printed pages.
class ImageOutput : public OutputDriver {
public:
    // The surface refers to the painter and the painter to the image, so painter_ must stay
    // declared before surface_ and the image must outlive this object.
    ImageOutput(QImage& image, double zoom) : painter_(&image), surface_(painter_)
    {
        DrawingOptions o;
        o.scaleX = o.scaleY = zoom;
        o.barcodes = printFlags().barcodes;
        o.whiteBackground = true;
        const PageDevice* device = &printEngine().pageDevice();
        // Text is measured by the page device, not by the screen, so that widths follow the
        // print-out. The lambdas keep a bare pointer to the device, which must outlive this
        // output.
        o.measure = [device](const LayoutItem& font, const QString& text) { return device->textWidth(font, text); };
        o.font = [device](const LayoutItem& item, int dpi) { return previewFont(item, dpi, *device); };
        blocks_.setOptions(o);
        painter_.setBackgroundMode(Qt::TransparentMode);
    }
    // A picture needs no document or page set-up, so the start and end steps have nothing to do.
    bool startDocument(PrintEngine&) override { return true; }
    bool startPage(PrintEngine&) override { return true; }
    void drawBlock(PrintEngine& engine, int block, QPoint origin, const QStringList& values) override
    {
        blocks_.draw(surface_, blockToDraw(engine, block, origin, values));
    }
    void fillEmpty(PrintEngine& engine, const EmptySpace& space) override
    {
        blocks_.fillEmpty(surface_, engine, space);
    }
    bool endPage(PrintEngine&) override { return true; }
    void endDocument(PrintEngine&) override {}

private:
    QPainter painter_;
    PainterSurface surface_;
    BlockPainter blocks_;
};

} // namespace

QSize pageUnits(const PrintEngine& engine, const SpoolHeader* header)
{
    const PageDevice& device = engine.pageDevice();
    int width = engine.pageWidth() > 0 ? device.leftMargin() + engine.pageWidth() : 0;
    int height = engine.pageHeight() > 0 ? device.topMargin() + engine.pageHeight() : 0;
    if (header) {
        // The recorded box can only enlarge the page: with a left margin of 30 and a page width of
        // 764 the width is 794, and a box reaching 820 makes it 820.
        width = std::max(width, int(header->box[2]));
        height = std::max(height, int(header->box[3]));
    }
    // At least one unit each way, even when the engine knows no page size yet.
    return {std::max(1, width), std::max(1, height)};
}

QImage drawRecordedPage(PrintEngine& engine, const QList<SpoolRecord>& records, QSize units, double zoom)
{
    // 794 by 1123 units at zoom 0.5 give 397 by 562 pixels; a tiny zoom still gives one pixel.
    const QSize pixels(std::max(1, int(std::lround(units.width() * zoom))), std::max(1, int(std::lround(units.height() * zoom))));
    QImage image(pixels, QImage::Format_RGB32);
    // Fonts take their height from the picture's resolution.
    const int dotsPerMetre = int(std::lround(kLayoutDpi * zoom * kInchesPerMetre));
    // Zoom 1 gives 3780 dots per metre and 0.5 gives 1890. Set before the painter is opened on the
    // image, so that its fonts see this resolution.
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    {
        // The block closes the painter before the image is returned.
        ImageOutput output(image, zoom);
        replayRecords(engine, records, output);
    }
    return image;
}

bool printRecordedPage(PrintEngine& engine, const QList<SpoolRecord>& records, OutputDriver& output)
{
    // The page is started only once the document has been; nothing is replayed if either refuses.
    if (!output.startDocument(engine) || !output.startPage(engine))
        return false;
    replayRecords(engine, records, output);
    output.endPage(engine);
    output.endDocument(engine);
    return true;
}

} // namespace printing
