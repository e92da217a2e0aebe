// A full page of a grid (40 lines of 12 columns held in memory) against the
// same texts drawn by bare QPainter::drawText calls into an image.
#include "grid/model/GridHost.h"
#include "grid/MemoryGrid.h"
#include "grid/model/Scroll.h"
#include "grid/view/GridPicture.h"
#include "grid/view/ImageCanvas.h"
#include "grid/view/WidgetSurface.h"
#include "support/Pairs.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Used both as the height of the picture and as the grid's line count, so every line of the grid
// fits on the page at once.
constexpr int kPageLines = 40;
using benchgrid::kColumns;

// Declaration order matters: members are destroyed from last to first, so the grid goes before the
// surface and canvas it points to, and the picture before the form that is its Qt parent.
struct Page {
    Page()
    {
        benchgrid::sizePicture(picture, kPageLines);
        canvas = std::make_unique<grid::ImageCanvas>(&picture);
        picture.setCanvas(canvas.get());
        surface = std::make_unique<grid::WidgetSurface>(&form, &picture);
        benchgrid::addColumns(grid);
        grid.setSurface(surface.get());
        grid.setCanvas(canvas.get());
        grid.setStyle(grid::gridstyle::Memoire);
        grid.setMaxLigne(kPageLines);
        // Comes after the columns, surface, canvas, style and line count are set, and before the
        // values are written.
        grid.FinParam();
        benchgrid::fillMemory(grid, kPageLines);
    }
    QWidget form;
    grid::GridPicture picture{&form};
    std::unique_ptr<grid::ImageCanvas> canvas;
    std::unique_ptr<grid::WidgetSurface> surface;
    grid::Scroll grid;
};

void BM_GridFullPage(benchmark::State& state)
{
    Page page;
    for (auto _ : state)
        page.grid.Refresh();
    state.SetItemsProcessed(state.iterations() * kPageLines * kColumns);
}
BENCHMARK(BM_GridFullPage)->Unit(benchmark::kMicrosecond);

void BM_BareDrawText(benchmark::State& state)
{
    Page page;
    // Same size as the grid's own canvas, so both sides paint into equal areas.
    QImage image(page.canvas->image().size(), QImage::Format_RGB32);
    QStringList texts;
    QList<QRect> rects;
    QList<int> flags;
    for (int line = 1; line <= kPageLines; ++line)
        for (int c = 1; c <= kColumns; ++c) {
            const QRect r = page.grid.textRect(line, c);
            // QRect::right() is left + width - 1, so these rectangles are one pixel narrower and
            // shorter than r: a width of 60 gives 59.
            rects << QRect(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top());
            texts << (c % 2 ? QString::number(line * 10.25 + c, 'f', 2) : QStringLiteral("Texte %1").arg(line));
            flags << (c % 2 ? Qt::AlignRight : Qt::AlignLeft);
        }
    for (auto _ : state) {
        // Made and destroyed in each iteration, so opening and closing the painter is part of the
        // time.
        QPainter p(&image);
        p.setFont(page.picture.font());
        for (qsizetype i = 0; i < texts.size(); ++i)
            p.drawText(rects[i], flags[i] | Qt::AlignVCenter | Qt::TextSingleLine, texts[i]);
    }
    state.SetItemsProcessed(state.iterations() * kPageLines * kColumns);
}
BENCHMARK(BM_BareDrawText)->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool drawingCompared = bench::comparePair({"BM_GridFullPage", {"BM_BareDrawText"}});

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which chooses its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
