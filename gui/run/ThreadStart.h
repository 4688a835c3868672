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
// core's runs start their threads through its own ThreadStarter, which the core's tests replace.)
using JobStarter = std::function<std::jthread(ThreadJob job, ThreadBody body)>;

// The real one: body runs on a new thread named WorkerThreadName.
std::jthread StartThread(ThreadJob job, ThreadBody body);

// How many threads Qt's global pool holds; it draws large areas of a window there.
inline constexpr int DrawingThreads = 4;

// Starts the threads of Qt's global pool at once and keeps them for the life of the program,
// so that the pool never asks the system for a thread later. Qt splits the drawing of a large
// area among the pool's threads and waits for them; when the system refuses the pool a new
// thread, the pool still counts it as its own and hands it work that never runs, and the
// window's thread waits for that work for ever. Called while the program starts, before the
// system can be short of threads for it; a thread refused even then is one the pool never
// gets.
void KeepDrawingThreads();

} // namespace tesselmo::ui
