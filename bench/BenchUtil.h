#pragma once

// A small harness for benchmarks that compare the program against a floor measured in the
// same run: both sides run alternately several times and the medians are compared.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace tesselmo::bench {

inline double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs prepare (untimed) then each side, rounds times, and prints one line with both
// medians and their ratio.
inline double Compare(const char* what, int rounds, const std::function<void()>& prepare,
                      const std::function<void()>& program, const std::function<void()>& floor) {
    std::vector<double> programTimes, floorTimes;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        programTimes.push_back(Seconds(program));
        prepare();
        floorTimes.push_back(Seconds(floor));
    }
    const double p = Median(programTimes), f = Median(floorTimes);
    std::printf("%-40s program %9.4f s   floor %9.4f s   ratio %.3f\n", what, p, f, p / f);
    std::fflush(stdout);
    return p / f;
}

} // namespace tesselmo::bench
