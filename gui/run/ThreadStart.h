#pragma once

#include <functional>
#include <stop_token>
#include <thread>

namespace tesselmo::ui {

// The name of the threads a window runs its long work on, as ps, top or a debugger show it.
inline constexpr const char* WorkerThreadName = "tesselmo-work";

// Gives the calling thread the name the system shows for it.
void NameThisThread(const char* name);

// What a thread of the Qt layer is started for.
enum class ThreadJob {
    Work,     // a run of Preview, Create or Undo
    Disposal, // taking old lists apart off the window's thread
    Check,    // checking the list against the target before Create
};

using ThreadBody = std::function<void(std::stop_token)>;

// Starts a thread for a job, or throws std::system_error when the system gives none (it is
// out of threads or of memory, or a process limit is reached). Every thread the Qt layer
// makes is started through one of these, so that whoever starts it has to be ready for that
// refusal; the application context holds the one in force, which a test may replace. (The
// core's runs start their threads through its own JobStarter, which the core's tests replace.)
using JobStarter = std::function<std::jthread(ThreadJob job, ThreadBody body)>;

// The real one: body runs on a new thread named WorkerThreadName.
std::jthread StartThread(ThreadJob job, ThreadBody body);

} // namespace tesselmo::ui
