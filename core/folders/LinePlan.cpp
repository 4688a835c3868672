/*
 * Sizes a run's threads and windows from the machine's core count.
 */
#include "folders/LinePlan.h"

#include <algorithm>
#include <thread>

namespace tesselmo {

LinePlan MachinePlan() {
    const unsigned cores = std::thread::hardware_concurrency();
    LinePlan plan;
    // hardware_concurrency gives 0 when the count is unknown; the clamp makes that one thread.
    plan.threads = std::clamp(cores, 1u, 8u);
    plan.window = 1024 * static_cast<std::size_t>(plan.threads);
    plan.serialBelow = 4096;
    plan.crowdedThreads = 3;
    plan.chunk = 64;
    return plan;
}

} // namespace tesselmo
