#include "support/Pairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include <unistd.h>

namespace bench {

namespace {

std::vector<Pair>& pairs()
{
    static std::vector<Pair> registered;
    return registered;
}

std::vector<std::pair<std::string, double>>& timeGoals()
{
    static std::vector<std::pair<std::string, double>> registered;
    return registered;
}

std::string nameOf(const benchmark::BenchmarkReporter::Run& run)
{
    const auto& n = run.run_name;
    return n.args.empty() ? n.function_name : n.function_name + '/' + n.args;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string shown(double seconds)
{
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.3g s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3g us", seconds * 1e6);
    return text;
}

// A peak, with what the run added when it is known.
std::string shownMb(double peak, double growth)
{
    char text[64];
    if (growth >= 0)
        std::snprintf(text, sizeof text, "%.1f MB (+%.1f)", peak, growth);
    else
        std::snprintf(text, sizeof text, "%.1f MB", peak);
    return text;
}

// Times per iteration, in seconds, and the peak resident memory of the run
// and what the run added to the memory it started with, in MB, when the
// benchmark counts them (negative when not).
struct Times {
    double real = -1;
    double cpu = -1;
    double peakMb = -1;
    double growthMb = -1;
};

double counterOf(const benchmark::BenchmarkReporter::Run& run, const char* name)
{
    const auto counter = run.counters.find(name);
    return counter == run.counters.end() ? -1 : double(counter->second);
}

// The usual console output, keeping the times per iteration of each run.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    KeepingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = nameOf(run);
            if (run.error_occurred) {
                failed_.insert(name);
                continue;
            }
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            const Times times{run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit,
                              counterOf(run, "peak MB"), counterOf(run, "growth MB")};
            if (run.run_type == Run::RT_Iteration)
                repetitions_[name].push_back(times);
            else if (run.aggregate_name == "median")
                medians_[name] = times;
        }
    }

    // The medians of the repetitions (the reported ones when only the
    // aggregates were shown); negative when the benchmark did not run.
    Times times(const std::string& name) const
    {
        if (failed_.count(name))
            return {};
        if (const auto r = repetitions_.find(name); r != repetitions_.end()) {
            std::vector<double> real, cpu, peak, growth;
            for (const Times& t : r->second) {
                real.push_back(t.real);
                cpu.push_back(t.cpu);
                peak.push_back(t.peakMb);
                growth.push_back(t.growthMb);
            }
            return {median(real), median(cpu), median(peak), median(growth)};
        }
        if (const auto m = medians_.find(name); m != medians_.end())
            return m->second;
        return {};
    }

private:
    std::map<std::string, std::vector<Times>> repetitions_;
    std::map<std::string, Times> medians_;
    std::set<std::string> failed_;
};

void printPairs(const KeepingReporter& reporter)
{
    bool header = false;
    for (const Pair& pair : pairs()) {
        const Times subject = reporter.times(pair.subject);
        Times baseline{0, 0};
        std::string against;
        std::string peaks = subject.peakMb >= 0 ? shownMb(subject.peakMb, subject.growthMb) : "";
        bool ran = subject.real > 0;
        for (const std::string& name : pair.baselines) {
            const Times t = reporter.times(name);
            ran = ran && t.real > 0;
            baseline.real += t.real;
            baseline.cpu += t.cpu;
            against += (against.empty() ? "" : " + ") + name + ' ' + shown(t.real);
            if (!peaks.empty() && t.peakMb >= 0)
                peaks += " / " + shownMb(t.peakMb, t.growthMb);
        }
        if (!ran)
            continue;
        if (!header) {
            // The processor time's ratio is less disturbed by a loaded machine.
            std::printf("\nRatios (median real time per iteration; cpu: the same with processor time):\n");
            header = true;
        }
        if (pair.baselines.size() > 1)
            against = '(' + against + " = " + shown(baseline.real) + ')';
        const double ratio = subject.real / baseline.real;
        std::printf("  %s %s / %s = %.2fx (cpu %.2fx)", pair.subject.c_str(), shown(subject.real).c_str(),
                    against.c_str(), ratio, subject.cpu / baseline.cpu);
        if (pair.goal > 0)
            std::printf(" (goal <= %.2fx: %s)", pair.goal, ratio <= pair.goal ? "met" : "missed");
        if (!peaks.empty())
            std::printf(" (peak resident, + the run's own: %s)", peaks.c_str());
        std::printf("\n");
    }
    for (const auto& [name, seconds] : timeGoals()) {
        const Times t = reporter.times(name);
        if (t.real <= 0)
            continue;
        std::printf("  %s %s (goal <= %s: %s)\n", name.c_str(), shown(t.real).c_str(), shown(seconds).c_str(),
                    t.real <= seconds ? "met" : "missed");
    }
    std::fflush(stdout);
}

} // namespace

bool comparePair(Pair pair)
{
    pairs().push_back(std::move(pair));
    return true;
}

bool timeGoal(std::string name, double seconds)
{
    timeGoals().emplace_back(std::move(name), seconds);
    return true;
}

int runBenchmarks(int argc, char** argv)
{
    // Another output format than the console's goes out as the library
    // writes it, without the ratios.
    bool console = true;
    bool repetitions = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0)
            console = std::strcmp(argv[i] + 19, "console") == 0;
        repetitions = repetitions || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    }
    // Both sides of a pair run in turns, several times, in a random order:
    // a machine whose load changes during the run slows both alike, and the
    // ratio is taken from the medians.
    std::vector<char*> args(argv, argv + argc);
    char defaultRepetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    if (!repetitions)
        args.insert(args.begin() + 1, {defaultRepetitions, interleaving, aggregatesOnly});
    args.push_back(nullptr);
    argc = int(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (console) {
        KeepingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printPairs(reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
