#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <map>
#include <string>

// The memory of this process as the kernel counts it: resident now, and the
// peak since the last reset.
namespace bench {

inline long long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ':';
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stoll(line.substr(prefix.size()));
    return -1;
}

inline long long residentKb() { return statusKb("VmRSS"); }
inline long long peakResidentKb() { return statusKb("VmHWM"); }

// The peak starts again from what is resident now.
inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The resident memory before a piece of work and its peak during it, given
// as the run's counters "open MB", "peak MB", "growth MB" (the peak less
// what was resident before) and "peak/open". The ratios print the peaks of both sides.
class PeakMemory {
public:
    // Call outside any timed run, and time no run of the work that follows
    // it in the same pass: what the work before freed goes back to the
    // system first (reused, it would hide what this work takes), and the
    // work then pays a page fault for each page it takes back.
    void start()
    {
        malloc_trim(0);
        startKb_ = residentKb();
        resetPeak();
    }
    void stop() { peakKb_ = peakResidentKb(); }
    void report(benchmark::State& state) const
    {
        state.counters["open MB"] = double(startKb_) / 1024;
        state.counters["peak MB"] = double(peakKb_) / 1024;
        state.counters["growth MB"] = double(peakKb_ - startKb_) / 1024;
        state.counters["peak/open"] = startKb_ > 0 ? double(peakKb_) / double(startKb_) : 0;
    }

private:
    long long startKb_ = 0;
    long long peakKb_ = 0;
};

// The memory of one untimed run of a piece of work, measured the first time
// `key` is asked for in this process and kept for the later repetitions:
// `run` prepares the work, calls start(), does it and calls stop(). The timed
// runs then start from the process as it stands, on both sides of a pair.
template <class Run>
PeakMemory peakOfUntimedRun(const std::string& key, Run run)
{
    static std::map<std::string, PeakMemory> measured;
    auto found = measured.find(key);
    if (found == measured.end())
        found = measured.emplace(key, run()).first;
    return found->second;
}

} // namespace bench
