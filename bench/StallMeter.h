#pragma once

// How long the window's thread goes without answering while some work runs: a 10 ms timer
// ticks on that thread, and the longest gap between two ticks (or between the start or the
// end and the nearest tick) is the longest stall. A thread that never stalls shows about
// 10 ms; one that is blocked for the whole work shows the whole time.

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace tesselmo::bench {

class StallMeter {
public:
    StallMeter() {
        timer_.setInterval(10);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }

    void Start() {
        longest_ = Clock::duration::zero();
        last_ = Clock::now();
        timer_.start();
    }

    // The longest stall since Start, in seconds.
    double Stop() {
        Tick();
        timer_.stop();
        return std::chrono::duration<double>(longest_).count();
    }

private:
    using Clock = std::chrono::steady_clock;

    void Tick() {
        const Clock::time_point now = Clock::now();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    Clock::time_point last_;
    Clock::duration longest_{};
};

} // namespace tesselmo::bench
