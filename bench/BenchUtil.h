#pragma once

// A small harness for benchmarks that compare the program against a floor measured in the
// same run. The two sides run in turn, and which one goes first alternates from round to
// round, so neither always meets the warmer cache; each round gives one ratio, and the
// ratios are printed as their minimum, median and maximum.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h; version 2 takes the memory figures from kernel32 itself.
#define PSAPI_VERSION 2
#include <psapi.h>
#else
#include <unistd.h>
#endif

namespace tesselmo::bench {

inline double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Minimum, median and maximum of a non-empty set of figures.
struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

inline double Median(std::vector<double> values) {
    return SpreadOf(std::move(values)).median;
}

// The times of both sides and their ratio, round by round.
struct Comparison {
    std::vector<double> program, floor, ratio;
};

// One line: what, the median of each side, and the ratio program/floor as min/median/max.
inline void PrintComparison(const char* what, const Comparison& c) {
    const Spread r = SpreadOf(c.ratio);
    std::printf("%-44s program %8.4f s  floor %8.4f s  ratio min %.3f  median %.3f  max %.3f\n", what,
                Median(c.program), Median(c.floor), r.min, r.median, r.max);
    std::fflush(stdout);
}

// Runs rounds rounds; in each, prepare (untimed) comes before each side, and even rounds
// run the program first, odd rounds the floor. Prints one line and returns the figures.
inline Comparison Compare(const char* what, int rounds, const std::function<void()>& prepare,
                          const std::function<void()>& program, const std::function<void()>& floor) {
    Comparison c;
    for (int i = 0; i < rounds; ++i) {
        double p = 0, f = 0;
        if (i % 2 == 0) {
            prepare();
            p = Seconds(program);
            prepare();
            f = Seconds(floor);
        } else {
            prepare();
            f = Seconds(floor);
            prepare();
            p = Seconds(program);
        }
        c.program.push_back(p);
        c.floor.push_back(f);
        c.ratio.push_back(p / f);
    }
    PrintComparison(what, c);
    return c;
}

// The resident memory of this process in MB, as the system counts it now (on Windows its
// working set).
inline double ResidentMegabytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<double>(counters.WorkingSetSize) / 1e6;
#else
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
#endif
}

// The most this process has held resident so far, in MB.
inline double PeakMegabytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / 1e6;
#else
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1e3;
    return 0;
#endif
}

} // namespace tesselmo::bench
