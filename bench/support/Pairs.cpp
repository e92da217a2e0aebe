#include "support/Pairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>
#include <unistd.h>

namespace bench {

namespace {

bool smoke = false;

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

// The usual console output, keeping the times per iteration of each
// repetition and why each failed one failed. The library's own aggregates
// are never asked for: a failed repetition among the others broke them.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    KeepingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    // Each round of repetitions reports its context again: the machine is
    // described once.
    bool ReportContext(const Context& context) override
    {
        if (contextShown_)
            return true;
        contextShown_ = true;
        return ConsoleReporter::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            Outcome& outcome = outcomes_[nameOf(run)];
            if (run.error_occurred) {
                outcome.failures.push_back(run.error_message.empty() ? "failed" : run.error_message);
                continue;
            }
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            outcome.ran.push_back({run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit,
                                   counterOf(run, "peak MB"), counterOf(run, "growth MB")});
        }
    }

    // Why a repetition of the benchmark failed (the first one's reason);
    // empty when none did.
    std::string failure(const std::string& name) const
    {
        const auto o = outcomes_.find(name);
        return o == outcomes_.end() || o->second.failures.empty() ? std::string() : o->second.failures.front();
    }

    // How many repetitions of the benchmark ran through.
    std::size_t ranCount(const std::string& name) const
    {
        const auto o = outcomes_.find(name);
        return o == outcomes_.end() ? 0 : o->second.ran.size();
    }

    // The medians of the repetitions that ran through; negative when none did.
    Times times(const std::string& name) const
    {
        const auto o = outcomes_.find(name);
        if (o == outcomes_.end() || o->second.ran.empty())
            return {};
        std::vector<double> real, cpu, peak, growth;
        for (const Times& t : o->second.ran) {
            real.push_back(t.real);
            cpu.push_back(t.cpu);
            peak.push_back(t.peakMb);
            growth.push_back(t.growthMb);
        }
        return {median(real), median(cpu), median(peak), median(growth)};
    }

    // Each failed repetition, "name: reason", in the order of the names.
    std::vector<std::string> failures() const
    {
        std::vector<std::string> all;
        for (const auto& [name, outcome] : outcomes_)
            for (const std::string& why : outcome.failures)
                all.push_back(name + ": " + why);
        return all;
    }

private:
    struct Outcome {
        std::vector<Times> ran;
        std::vector<std::string> failures;
    };
    std::map<std::string, Outcome> outcomes_;
    bool contextShown_ = false;
};

// A median time with the count of repetitions it was taken over.
std::string shownOver(const KeepingReporter& reporter, const std::string& name, double seconds, int repetitions)
{
    std::string text = shown(seconds);
    if (repetitions > 1)
        text += " [" + std::to_string(reporter.ranCount(name)) + " of " + std::to_string(repetitions) + ']';
    return text;
}

// Repetitions above 1 show, beside each time, how many ran through.
void printPairs(const KeepingReporter& reporter, int repetitions)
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
            against += (against.empty() ? "" : " + ") + name + ' ' + shownOver(reporter, name, t.real, repetitions);
            if (!peaks.empty() && t.peakMb >= 0)
                peaks += " / " + shownMb(t.peakMb, t.growthMb);
        }
        if (!ran)
            continue;
        if (!header) {
            // The processor time's ratio is less disturbed by a loaded machine.
            std::printf("\nRatios (median real time per iteration over the repetitions that ran through, [ran of "
                        "repeated]; cpu: the same with processor time):\n");
            header = true;
        }
        if (pair.baselines.size() > 1)
            against = '(' + against + " = " + shown(baseline.real) + ')';
        const double ratio = subject.real / baseline.real;
        std::printf("  %s %s / %s = %.2fx (cpu %.2fx)", pair.subject.c_str(),
                    shownOver(reporter, pair.subject, subject.real, repetitions).c_str(),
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
        std::printf("  %s %s (goal <= %s: %s)\n", name.c_str(), shownOver(reporter, name, t.real, repetitions).c_str(),
                    shown(seconds).c_str(),
                    t.real <= seconds ? "met" : "missed");
    }
    std::fflush(stdout);
}

// A benchmark as the library lists it, with its settings
// (iterations:3, real_time...), and as the pairs name it.
struct Listed {
    std::string full;
    std::string name;             // the function and its arguments
    std::string family;           // the full name, each argument blanked
    std::vector<long long> sizes; // the arguments, in order
};

bool isSetting(const std::string& part)
{
    for (const char* prefix : {"min_time:", "min_warmup_time:", "iterations:", "repeats:", "threads:"}) {
        if (part.rfind(prefix, 0) == 0)
            return true;
    }
    return part == "real_time" || part == "manual_time" || part == "process_time";
}

// An argument, named (rows:100) or not; the position of its value in part.
bool isArgument(const std::string& part, std::size_t& valueAt, long long& value)
{
    const std::size_t colon = part.find(':');
    valueAt = colon == std::string::npos ? 0 : colon + 1;
    const char* end = part.data() + part.size();
    const auto [at, error] = std::from_chars(part.data() + valueAt, end, value);
    return error == std::errc() && at == end && valueAt < part.size();
}

Listed listedAs(const std::string& full)
{
    Listed listed{full, {}, {}, {}};
    std::size_t begin = 0;
    for (bool first = true; begin <= full.size(); first = false) {
        std::size_t end = full.find('/', begin);
        if (end == std::string::npos)
            end = full.size();
        const std::string part = full.substr(begin, end - begin);
        begin = end + 1;
        std::size_t valueAt = 0;
        long long value = 0;
        if (first) {
            listed.name = listed.family = part;
        } else if (isSetting(part)) {
            listed.family += '/' + part;
        } else if (isArgument(part, valueAt, value)) {
            listed.name += '/' + part;
            listed.family += '/' + part.substr(0, valueAt) + '#';
            listed.sizes.push_back(value);
        } else {
            listed.name += '/' + part;
            listed.family += '/' + part;
        }
    }
    return listed;
}

// Parses the library's flags from args (the program's name first), which
// later ones override. False, having said why, on one it does not know.
bool initialize(std::vector<std::string> args)
{
    // The library keeps the program's name to head its reports with.
    static std::deque<std::vector<std::string>> kept;
    kept.push_back(std::move(args));
    std::vector<char*> pointers;
    for (std::string& arg : kept.back())
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    int argc = int(kept.back().size());
    benchmark::Initialize(&argc, pointers.data());
    return !benchmark::ReportUnrecognizedArguments(argc, pointers.data());
}

std::string exactly(const std::string& name)
{
    std::string pattern;
    for (const char c : name) {
        if (std::strchr("\\.^$|()[]{}*+?", c))
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// Every benchmark once at the smallest size of its family, then what kept
// a run or a pair from coming through, on the error output: 1 when
// anything did.
int runSmoke(std::vector<std::string> args, bool filtered)
{
    args.push_back("--benchmark_list_tests=true");
    if (!initialize(args))
        return 1;
    std::ostringstream names;
    benchmark::ConsoleReporter lister(benchmark::ConsoleReporter::OO_None);
    lister.SetOutputStream(&names);
    benchmark::RunSpecifiedBenchmarks(&lister);

    std::vector<Listed> all;
    std::istringstream lines(names.str());
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty())
            all.push_back(listedAs(line));
    }
    std::map<std::string, const Listed*> smallest;
    for (const Listed& listed : all) {
        const Listed*& kept = smallest[listed.family];
        if (!kept || listed.sizes < kept->sizes)
            kept = &listed;
    }
    std::set<std::string> known, selected;
    std::string filter;
    for (const Listed& listed : all)
        known.insert(listed.name);
    for (const auto& [family, listed] : smallest) {
        selected.insert(listed->name);
        filter += (filter.empty() ? "^(" : "|") + exactly(listed->full);
    }

    std::vector<std::string> faults;
    if (all.empty())
        faults.push_back("no benchmark to run");
    KeepingReporter reporter;
    if (!all.empty()) {
        args.back() = "--benchmark_list_tests=false";
        args.insert(args.end(), {"--benchmark_repetitions=1", "--benchmark_min_time=0",
                                 "--benchmark_enable_random_interleaving=false",
                                 "--benchmark_report_aggregates_only=false", "--benchmark_filter=" + filter + ")$"});
        if (!initialize(args))
            return 1;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printPairs(reporter, 1);
    }
    for (const std::string& name : selected) {
        if (const std::string why = reporter.failure(name); !why.empty())
            faults.push_back(name + ": " + why);
        else if (reporter.times(name).real < 0)
            faults.push_back(name + " did not run");
    }
    for (const Pair& pair : pairs()) {
        std::vector<std::string> sides{pair.subject};
        sides.insert(sides.end(), pair.baselines.begin(), pair.baselines.end());
        bool smallestSizes = true;
        for (const std::string& side : sides) {
            // A filtered list does not show whether a name exists.
            if (!filtered && !known.count(side))
                faults.push_back("the pair of " + pair.subject + " names " + side + ", which is no benchmark");
            smallestSizes = smallestSizes && selected.count(side);
        }
        if (!smallestSizes)
            continue;
        for (const std::string& side : sides) {
            // As printPairs tells a side that ran.
            if (reporter.times(side).real <= 0)
                faults.push_back("no ratio for the pair of " + pair.subject + ": " + side + " did not run through");
        }
    }
    std::fflush(stdout);
    if (faults.empty()) {
        std::printf("\nSmoke run: %zu benchmarks ran, each at its smallest size; every pair there printed its ratio.\n",
                    selected.size());
        return 0;
    }
    std::fprintf(stderr, "\nSmoke run failed:\n");
    for (const std::string& fault : faults)
        std::fprintf(stderr, "  %s\n", fault.c_str());
    return 1;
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

bool smokeRun()
{
    return smoke;
}

int runBenchmarks(int argc, char** argv)
{
    std::vector<std::string> given{argv[0]};
    bool filtered = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            smoke = true;
        else
            given.push_back(argv[i]);
        filtered = filtered || std::strncmp(argv[i], "--benchmark_filter=", 19) == 0;
    }
    if (smoke) {
        const int status = runSmoke(std::move(given), filtered);
        benchmark::Shutdown();
        return status;
    }
    // Another output format than the console's goes out as the library
    // writes it, without the ratios.
    bool console = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0)
            console = std::strcmp(argv[i] + 19, "console") == 0;
    }
    if (!console) {
        if (!initialize(given))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    // Both sides of a pair run in turns, several times, in a random order:
    // a machine whose load changes during the run slows both alike, and the
    // ratio is taken from the medians. The repetitions are rounds of our
    // own, each running every benchmark once: the library's aggregates
    // count a failed repetition as if it had run, or crash on it.
    int repetitions = 5;
    bool interleaving = false;
    std::vector<std::string> args;
    for (const std::string& arg : given) {
        if (arg.rfind("--benchmark_repetitions=", 0) == 0) {
            repetitions = std::max(1, std::atoi(arg.c_str() + 24));
            continue;
        }
        if (arg.rfind("--benchmark_report_aggregates_only", 0) == 0
            || arg.rfind("--benchmark_display_aggregates_only", 0) == 0)
            continue;
        interleaving = interleaving || arg.rfind("--benchmark_enable_random_interleaving", 0) == 0;
        args.push_back(arg);
    }
    args.insert(args.begin() + 1, "--benchmark_repetitions=1");
    if (!interleaving)
        args.insert(args.begin() + 1, "--benchmark_enable_random_interleaving=true");
    if (!initialize(args))
        return 1;
    KeepingReporter reporter;
    for (int round = 0; round < repetitions; ++round)
        benchmark::RunSpecifiedBenchmarks(&reporter);
    printPairs(reporter, repetitions);
    benchmark::Shutdown();
    const std::vector<std::string> failures = reporter.failures();
    if (failures.empty())
        return 0;
    std::fprintf(stderr, "\nBench run failed: %zu repetitions did not run through (the medians leave them out):\n",
                 failures.size());
    for (const std::string& failure : failures)
        std::fprintf(stderr, "  %s\n", failure.c_str());
    return 1;
}

} // namespace bench
