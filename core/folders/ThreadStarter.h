#pragma once

#include <functional>
#include <thread>

namespace tesselmo {

// Where the core's threads come from. A system short of processes or of memory refuses a new
// thread, and std::thread then throws; such a throw while a run sets up its threads would
// leave the ones already started unjoined, which ends the program. So every thread the core
// makes goes through TryStart, which answers a refusal with no thread, and the caller goes on
// without it. Tests hand a run a starter that refuses where they choose.
class ThreadStarter {
public:
    virtual ~ThreadStarter() = default;

    // The system's threads.
    static const ThreadStarter& System();

    // body running on a new thread, or an empty std::thread (not joinable) when the system
    // refuses one.
    std::thread TryStart(std::function<void()> body) const;

protected:
    // Starts body on a new thread; throws std::system_error when the system refuses one, as
    // std::thread's constructor does.
    virtual std::thread Start(std::function<void()> body) const;
};

} // namespace tesselmo
