#include "EstimateFixture.h"
#include "documents/printvalues/DocumentPrintAnswers.h"
#include "support/Pairs.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <malloc.h>

// A 2,000-line estimate printed to the spool on the delivered estimate
// layout, every line asking its unit price and amount of the document's
// print values, next to the same layout printed to the spool the same way by
// a form that answers only the document's code: what the print values cost.
namespace {

using namespace printing;
using namespace bench::printvalues;

// Answers the document's code and nothing else: no print value is computed.
class CodeOnly : public PrintCallback {
public:
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        return msg == kCallValue && arg.value(0).toString().toUpper() == QLatin1String("CODECOURANT") ? QVariant(kCode)
                                                                                                      : QVariant();
    }
};

void SpoolEstimate2000Lines(benchmark::State& state)
{
    DocumentPrintAnswers answers(estimate().base, QStringLiteral("DEVCLI"), kCode, false);
    // A line's amount: 2 at 12.50.
    runEdition(state, 'E', answers, QStringLiteral("25,00"));
}

void SpoolEstimateWithoutValues2000Lines(benchmark::State& state)
{
    estimate();
    CodeOnly form;
    runEdition(state, 'E', form);
}

BENCHMARK(SpoolEstimate2000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(SpoolEstimateWithoutValues2000Lines)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool compared =
    bench::comparePair({"SpoolEstimate2000Lines", {"SpoolEstimateWithoutValues2000Lines"}, 1.5});

// glibc moves its mmap and trim thresholds after each large free, so a
// side's time would depend on what ran before it: pinned, every side of a
// pair finds the same heap.
void pinAllocator()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_ARENA_MAX, 1);
}

} // namespace

int main(int argc, char** argv)
{
    pinAllocator();
    // The PDF side draws through Qt's painter.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int result = bench::runBenchmarks(argc, argv);
    releaseEstimate();
    return result;
}
