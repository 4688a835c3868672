#pragma once

#include <cstddef>

namespace tesselmo {

class ThreadStarter;

// How a run spreads the lines of a list over threads (see ParallelRun.h).
struct LinePlan {
    unsigned threads = 1;        // threads in all, the caller's included
    std::size_t window = 1;      // lines dispatched at a time; a stop ends the run after the window in hand
    std::size_t serialBelow = 0; // a list shorter than this runs on the caller's thread alone
    // Threads for a window of many small groups, whose first folders all go into the target folder: the
    // system changes that folder one entry at a time, and more threads waiting on it cost more than they
    // gain. 0 means threads.
    unsigned crowdedThreads = 0;
    // Where the run's threads come from; the system's when null. A thread that cannot be had
    // is done without: the run goes on with those it has, down to the caller's alone.
    const ThreadStarter* starter = nullptr;
    // Lines a thread takes from a window at a time, in list order (stretched to the end of a run of lines
    // of one first name). A thread takes one only while fewer chunks than the window's threads are begun
    // since the first one not finished, so a run cut short (a kill) has begun no line past those.
    std::size_t chunk = 1;
};

// The plan for this machine: one thread per core, at most 8, fewer for a window of many
// small groups, and lists of a few thousand lines or more.
LinePlan MachinePlan();

} // namespace tesselmo
