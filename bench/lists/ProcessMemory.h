#pragma once

#include <fstream>
#include <string>

// The memory of this process as the kernel counts it: resident now, and the
// peak since the last reset.
namespace listbench {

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

} // namespace listbench
