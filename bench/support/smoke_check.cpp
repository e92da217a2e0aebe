// Benchmarks that break on demand (SMOKE_CHECK_FAULT), run by CTest in
// smoke mode: the smoke run must fail on each fault and pass without one.
#include "support/Pairs.h"
#include "support/TableDigest.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool fault(const char* name)
{
    const char* asked = std::getenv("SMOKE_CHECK_FAULT");
    return asked && std::strcmp(asked, name) == 0;
}

// Each size's tables as a digest: the raw side leaves other rows when asked.
void Written(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.range(0));
    bench::sameTablesAsOtherSide(state, "sizes/" + std::to_string(state.range(0)), "program", "rows");
}
BENCHMARK(Written)->Arg(1000)->Arg(10)->Arg(100);

void Raw(benchmark::State& state)
{
    // The second run fails before it counts anything, as a bench whose other
    // workstation did not start does, while the others count.
    static int runs = 0;
    if (fault("repetition") && ++runs == 2) {
        state.SkipWithError("the second repetition broke");
        return;
    }
    state.counters["rows"] = double(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(state.range(0));
    if (fault("error"))
        state.SkipWithError("the raw side broke");
    bench::sameTablesAsOtherSide(state, "sizes/" + std::to_string(state.range(0)), "raw",
                                 fault("tables") ? "other rows" : "rows");
}
BENCHMARK(Raw)->Arg(10)->Arg(100)->Arg(1000);

// A larger size fails whatever is asked: the smoke run never gets there.
void Large(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.range(0));
    if (state.range(0) > 1)
        state.SkipWithError("a smoke run took a size beyond the smallest");
}
BENCHMARK(Large)->Arg(2)->Arg(1)->Iterations(3);

[[maybe_unused]] const bool smallest = bench::comparePair({"Written/10", {"Raw/10"}});
[[maybe_unused]] const bool largest = bench::comparePair({"Written/1000", {"Raw/1000"}});
[[maybe_unused]] const bool misnamed = fault("name") && bench::comparePair({"Written/10", {"Rae/10"}});

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
