#pragma once

#include <functional>

namespace tesselmo {

// A moment of the local wall clock, as far as status messages show it.
struct LocalTime {
    int hour = 0; // 0..23
    int minute = 0;
    int second = 0;
};

// Windows take their clock as a function so that tests can fix the time.
using Clock = std::function<LocalTime()>;

LocalTime CurrentLocalTime();

} // namespace tesselmo
