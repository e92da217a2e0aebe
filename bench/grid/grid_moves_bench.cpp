// Moving down a 10,000-line grid held in memory, line by line with the
// edit field, against the one-line scrolls and draws those moves cost alone.
#include "grid/MemoryGrid.h"
#include "grid/model/Scroll.h"
#include "grid/view/GridPicture.h"
#include "grid/view/ImageCanvas.h"
#include "grid/view/SaisEditor.h"
#include "grid/view/WidgetSurface.h"
#include "platform/ctl/StdSais.h"
#include "support/Pairs.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int longGridLines()
{
    return bench::smokeRun() ? 1000 : 10000;
}
// Far fewer than the lines held, so most moves down go past the lines first shown.
constexpr int kLongGridShown = 40;

struct LongGrid {
    LongGrid()
    {
        benchgrid::sizePicture(picture, kLongGridShown);
        canvas = std::make_unique<grid::ImageCanvas>(&picture);
        picture.setCanvas(canvas.get());
        surface = std::make_unique<grid::WidgetSurface>(&form, &picture);
        field = new ctl::StdSais(&picture);
        editor = std::make_unique<grid::SaisEditor>(field);
        benchgrid::addColumns(grid);
        grid.setSurface(surface.get());
        grid.setCanvas(canvas.get());
        grid.setEditor(editor.get());
        grid.setStyle(grid::gridstyle::Memoire);
        grid.setMaxLigne(longGridLines());
        // Stays false through FinParam and the filling, 120,000 values for 10,000 lines, and is
        // true again before top() calls Refresh.
        grid.setMajEcran(false);
        grid.FinParam();
        benchgrid::fillMemory(grid, longGridLines());
        grid.setMajEcran(true);
        top();
    }
    // Back on line 1, the first line shown, the cell entered.
    void top()
    {
        // The mode holds for this one placement only; it is cleared before the Refresh, so that
        // the timed moves run without it.
        grid.setModePlacementInitial(true);
        grid.Deplacement(std::nullopt, 1);
        grid.setModePlacementInitial(false);
        grid.Refresh();
        // Set before GotFocus, which enters the cell.
        grid.setCause(grid::cause::Repos);
        grid.GotFocus();
    }
    // The form and picture come first and the grid last, so that destruction takes the grid, then
    // the editor, surface and canvas, while the widgets they were built on still exist.
    QWidget form;
    grid::GridPicture picture{&form};
    ctl::StdSais* field = nullptr;
    std::unique_ptr<grid::ImageCanvas> canvas;
    std::unique_ptr<grid::WidgetSurface> surface;
    std::unique_ptr<grid::SaisEditor> editor;
    grid::Scroll grid;
};

void BM_GridMovesDown(benchmark::State& state)
{
    LongGrid g;
    for (auto _ : state) {
        for (int i = 1; i < longGridLines(); ++i)
            g.grid.Deplacement(grid::move::LigneBas);
        state.PauseTiming();
        // A move that was refused would leave the grid short of its last line and make the time
        // look better than it is, so the run is marked failed.
        if (g.grid.CurLig() != longGridLines())
            state.SkipWithError("the moves stopped early");
        g.top();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (longGridLines() - 1));
}
BENCHMARK(BM_GridMovesDown)->Unit(benchmark::kMillisecond);

void BM_OneLineScrollDraws(benchmark::State& state)
{
    LongGrid g;
    // The constructor ends in top(), which enters a cell. Leaving it here keeps the edit field's
    // work out of this side.
    g.grid.TraitementLostFocus();
    for (auto _ : state) {
        // The target is worked out afresh from the current line on each pass, for as many steps as
        // the other benchmark makes moves.
        for (int i = 1; i < longGridLines(); ++i)
            g.grid.montreLigne(g.grid.CurLig() + 1);
        state.PauseTiming();
        g.top();
        // top() has just entered the cell again, so it must be left before the next timed pass.
        g.grid.TraitementLostFocus();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (longGridLines() - 1));
}
BENCHMARK(BM_OneLineScrollDraws)->Unit(benchmark::kMillisecond);

// The moves may take at most one and a half times as long as the bare scrolls.
[[maybe_unused]] const bool movesCompared = bench::comparePair({"BM_GridMovesDown", {"BM_OneLineScrollDraws"}, 1.5});

} // namespace
