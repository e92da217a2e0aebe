// A tooltip asked for on every mouse move while the pointer rests over the
// control whose tip is up: the call must cost about what finding the window
// under the pointer costs, measuring and drawing nothing.
#include "core/forms/FormTable.h"
#include "shell/tips/InfoBull.h"
#include "support/Pairs.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

struct Screen {
    QWidget main;
    QPushButton* icon = nullptr;
    QPoint over;

    Screen()
    {
        auto* layout = new QHBoxLayout(&main);
        icon = new QPushButton(QStringLiteral("Devis"), &main);
        icon->setProperty("Tag", QStringLiteral("Saisie des devis"));
        layout->addWidget(icon);
        main.setGeometry(100, 100, 300, 120);
        main.show();
        main.activateWindow();
        QApplication::processEvents();
        forms::setMainWindow(&main);
        over = icon->mapToGlobal(icon->rect().center());
    }
};

InfoBull::Desktop restingDesktop(Screen& s)
{
    InfoBull::Desktop d = InfoBull::realDesktop();
    d.pointer = [&s] { return s.over; };
    d.activeWindow = [&s] { return static_cast<QWidget*>(&s.main); };
    return d;
}

// The screens live until the program ends, past the application, so they
// are never destroyed: a widget must not outlive its QApplication's end.
Screen& screenOnce()
{
    static auto* s = new Screen;
    return *s;
}

void BM_WindowUnderPointer(benchmark::State& state)
{
    Screen& s = screenOnce();
    for (auto _ : state)
        benchmark::DoNotOptimize(QApplication::widgetAt(s.over));
}
BENCHMARK(BM_WindowUnderPointer)->Iterations(100000);

void BM_AfficheWhileResting(benchmark::State& state)
{
    Screen& s = screenOnce();
    InfoBull tip(restingDesktop(s));
    tip.Affiche(s.icon);
    if (tip.drawCount() != 1)
        state.SkipWithError("the tip was not shown");
    for (auto _ : state)
        tip.Affiche(s.icon);
    if (tip.drawCount() != 1)
        state.SkipWithError("the tip was drawn again");
}
BENCHMARK(BM_AfficheWhileResting)->Iterations(100000);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_AfficheWhileResting", {"BM_WindowUnderPointer"}});

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
