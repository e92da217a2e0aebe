#pragma once

#include <string>
#include <vector>

// A benchmark compared with what it stands against: the ratio of its time
// to the sum of the baselines' times, each the median of its repetitions,
// printed after the runs with the goal when there is one, and with the
// peak resident memory of each side and what its run added to it when the
// benchmarks count them ("peak MB", "growth MB": see ProcessMemory.h).
namespace bench {

struct Pair {
    std::string subject;
    std::vector<std::string> baselines;
    double goal = 0; // the highest ratio allowed; 0 when none is set
};

// Registers a pair at static initialisation: `const bool x = comparePair(...)`.
bool comparePair(Pair pair);

// A benchmark held to a time of its own (its median real time per
// iteration, in seconds), printed after the pairs.
bool timeGoal(std::string name, double seconds);

// Runs the benchmarks the command line selects, then prints the pairs whose
// sides all ran. The caller builds its Qt application first.
//
// With --smoke, each benchmark runs once, one repetition, at the smallest
// size of its family (the least arguments, the first one first), and the
// run fails (exit status 1, each reason on the error output) when a run
// errs (different tables included: see TableDigest.h), when a pair whose
// sides are all at their smallest size prints no ratio, or when a pair
// names a benchmark that does not exist.
int runBenchmarks(int argc, char** argv);

// True during a --smoke run: a bench whose smallest size is still slow
// builds a smaller fixture then, since only whether it runs is asked.
bool smokeRun();

} // namespace bench
