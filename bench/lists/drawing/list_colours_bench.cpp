// A page of 40 invoice lines drawn 1,000 times with five colour rules that
// all have to be tried (none holds), against the same page without rules.
#include "lists/engine/ListEngine.h"
#include "lists/window/ListPage.h"
#include "support/ListDatabase.h"
#include "support/Pairs.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRows = 400;
constexpr int kPages = 1000;
const QString kSql = QStringLiteral("SELECT Facture.Numero, Facture.Etat, Facture.Client, Facture.Montant, Facture.Echeance "
                                    "FROM Facture ORDER BY Facture.Numero");

// Everything costly happens in the constructor, outside the timing: view, rows, engine, rules,
// then the page and its size. Only draw() is timed.
struct Page {
    explicit Page(bool rules)
    {
        lists::ensureStandardView(file.db.get(), QStringLiteral("FACTURE"), QStringLiteral("Facture"), kSql);
        file.db->BeginTrans();
        // For i = 100 the row is F000100, state P, CLIENT 26, 1250 and 17 January 2024. Days stop
        // at 28, so the date is valid whatever i is.
        for (int i = 0; i < kRows; ++i)
            file.db->Execute(QStringLiteral("INSERT INTO Facture (Numero, Etat, Client, Montant, Echeance) VALUES "
                                            "('F%1', '%2', 'CLIENT %3', %4, #01/%5/2024#)")
                                 .arg(i, 6, 10, QLatin1Char('0'))
                                 .arg(QLatin1Char("SPA"[i % 3]))
                                 .arg(i % 37)
                                 .arg(i * 12.5)
                                 .arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
        file.db->CommitTrans();
        engine = std::make_unique<lists::ListEngine>(file.db, QStringLiteral("FACTURE"), QStringLiteral("Facture"), kSql);
        engine->applyView(-1, false);
        if (rules)
            engine->setColourRules(lists::readColourRules({
                // None of the five can hold on the rows above: states are S, P or A, amounts run
                // from 0 to 4987.5, clients begin with CLIENT and dates fall in 2024. New test
                // data has to keep this, or a rule that matches changes what is measured.
                QStringLiteral("[Facture].[Etat]\n=\nX\n255"),
                QStringLiteral("[Facture].[Montant]\nEntre\n-50,-10\n65280"),
                QStringLiteral("[Facture].[Client]\nComme\nzz*\n16711680"),
                QStringLiteral("[Facture].[Etat]\nDans\nQ,R,T\n128"),
                QStringLiteral("[Facture].[Echeance]\n<\n01/01/2000\n32768"),
            }));
        page = std::make_unique<lists::ListPage>(*engine);
        // The height is set first because linesFitting() is asked next, and the engine needs that
        // count before refreshPage() reads the lines.
        page->resize(900, 40 * page->lineHeight() + page->headerHeight());
        engine->setPageLines(page->linesFitting());
        engine->refreshPage();
        image = QImage(page->size(), QImage::Format_RGB32);
    }
    // Renders the same loaded page into memory kPages times. The engine isn't refreshed in
    // between, so the two sides differ by their rules and not by reading rows.
    void draw()
    {
        for (int i = 0; i < kPages; ++i)
            page->render(&image);
    }

    // Declared in order of dependence: members are destroyed in reverse, so the page goes before
    // the engine it was built on, and the engine before its file.
    ListDatabase file{QStringLiteral("Facture"),
                      {{QStringLiteral("Numero"), dao::dbText, 10},
                       {QStringLiteral("Etat"), dao::dbText, 1},
                       {QStringLiteral("Client"), dao::dbText, 30},
                       {QStringLiteral("Montant"), dao::dbDouble},
                       {QStringLiteral("Echeance"), dao::dbDate}}};
    std::unique_ptr<lists::ListEngine> engine;
    std::unique_ptr<lists::ListPage> page;
    QImage image;
};

void BM_PagesWithFiveColourRules(benchmark::State& state)
{
    Page page(true);
    // A rule dropped while being read would make this side cheaper without a sign, so the count is
    // checked before timing.
    if (page.engine->colourRules().size() != 5)
        state.SkipWithError("rules not prepared");
    for (auto _ : state)
        page.draw();
    // One iteration draws 1,000 pages, so the items reported are pages.
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PagesWithFiveColourRules)->Unit(benchmark::kMillisecond);

void BM_PagesWithoutRules(benchmark::State& state)
{
    Page page(false);
    for (auto _ : state)
        page.draw();
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PagesWithoutRules)->Unit(benchmark::kMillisecond);

// Trying five rules on each line may cost up to 1.3 times the plain drawing.
[[maybe_unused]] const bool compared = bench::comparePair({"BM_PagesWithFiveColourRules", {"BM_PagesWithoutRules"}, 1.3});

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, since Qt picks its platform plugin there. With
    // offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
