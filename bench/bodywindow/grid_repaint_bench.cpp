#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "documents/bodywindow/BodyGrid.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "support/LargeEstimate.h"
#include "support/Pairs.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// One screen of the body grid of a 10,000-line estimate painted again after
// a move of one line and after a page down, next to painting every row.
namespace {

const QString code = bench::LargeEstimate::code;

struct Company : bench::LargeEstimate {
    Company()
    {
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        setCompanyDatabase(dao::OpenDatabase(path));
    }
};

// The body window on the document, laid out at a desktop size.
frmDFCorps& body()
{
    static Company company;
    static frmDFCorps* corps = [] {
        auto* c = new frmDFCorps;
        c->resize(1200, 800);
        c->ActiveScroll({nullptr, QStringLiteral("DEVCLI"), code, QStringLiteral("Devis [BENCH]"), QString(), 0, false,
                         QString(), false});
        c->show();
        QCoreApplication::processEvents();
        // From the middle of the document, so both ways are open.
        c->screen().jumpTo(c->document().store().count() / 2);
        c->grid()->repaintAll();
        return c;
    }();
    return *corps;
}

void BM_FullRepaint(benchmark::State& state)
{
    frmDFCorps& c = body();
    for (auto _ : state)
        c.grid()->paintRows(1, c.screen().rows());
    state.counters["rows"] = c.screen().rows();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// One line down, then one up, and so on: the cursor stays inside the screen.
void BM_OneLineMove(benchmark::State& state)
{
    frmDFCorps& c = body();
    bool down = true;
    for (auto _ : state) {
        c.grid()->apply(down ? c.screen().moveDown() : c.screen().moveUp());
        down = !down;
    }
}
BENCHMARK(BM_OneLineMove)->Unit(benchmark::kMicrosecond);

// The bottom row and down: each move shifts the image by one row.
void BM_OneLineScroll(benchmark::State& state)
{
    frmDFCorps& c = body();
    c.screen().place(c.screen().currentLine(), c.screen().rows());
    c.grid()->repaintAll();
    for (auto _ : state) {
        c.grid()->apply(c.screen().moveDown());
        state.PauseTiming();
        if (c.screen().currentLine() > c.document().store().count() - 20) {
            c.screen().place(c.document().store().count() / 4, c.screen().rows());
            c.grid()->repaintAll();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OneLineScroll)->Unit(benchmark::kMicrosecond);

void BM_PageDown(benchmark::State& state)
{
    frmDFCorps& c = body();
    bool down = true;
    for (auto _ : state) {
        c.grid()->apply(down ? c.screen().pageDown() : c.screen().pageUp());
        down = !down;
    }
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool line = bench::comparePair({"BM_OneLineMove", {"BM_FullRepaint"}, 0.2});
[[maybe_unused]] const bool scroll = bench::comparePair({"BM_OneLineScroll", {"BM_FullRepaint"}, 0.2});
[[maybe_unused]] const bool page = bench::comparePair({"BM_PageDown", {"BM_FullRepaint"}});

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
