#pragma once

#include "BenchUtil.h"

#include <cstdio>

namespace tesselmo::bench {

// How long one start of a program took until its window showed: on the wall clock, and in
// processor time of all its threads; wall is negative when no window came in the time allowed.
struct Start {
    double wall = -1;
    double processor = 0;
};

// Starts the program and the bare window in turn, runs times each, which of them goes first
// alternating, after one start of each that is not counted (the libraries and fonts come into
// the cache), and prints the two comparisons. until names what counts as the window's showing.
// False, with nothing printed, when a window did not come.
template <typename StartProgram, typename StartBare>
bool CompareStarts(int runs, const char* until, StartProgram&& program, StartBare&& bare) {
    (void)program();
    (void)bare();
    Comparison wall, cpu;
    for (int i = 0; i < runs; ++i) {
        Start p, f;
        if (i % 2 == 0) {
            p = program();
            f = bare();
        } else {
            f = bare();
            p = program();
        }
        if (p.wall < 0 || f.wall < 0)
            return false;
        wall.program.push_back(p.wall);
        wall.floor.push_back(f.wall);
        wall.ratio.push_back(p.wall / f.wall);
        cpu.program.push_back(p.processor);
        cpu.floor.push_back(f.processor);
        cpu.ratio.push_back(p.processor / f.processor);
    }
    const Spread ps = SpreadOf(wall.program), fs = SpreadOf(wall.floor);
    std::printf("start to %s window, %d runs: program min %.1f median %.1f max %.1f ms, bare window "
                "min %.1f median %.1f max %.1f ms\n",
                until, runs, ps.min * 1e3, ps.median * 1e3, ps.max * 1e3, fs.min * 1e3, fs.median * 1e3,
                fs.max * 1e3);
    PrintComparison("start-up vs a bare window", wall);
    PrintComparison("processor time until then", cpu);
    return true;
}

} // namespace tesselmo::bench
