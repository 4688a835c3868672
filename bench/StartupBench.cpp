// Start-up of the program against a bare Qt window with a few widgets: the time from
// starting the process to the moment its first top-level window is mapped on the X
// server, each run in an empty folder of its own. The two alternate which goes first.
//
//   scripts/virtual-screen.sh bench_startup [runs [program]]
//
// program defaults to the program of this build; another build's can be timed the same way.

#include "StartupRuns.h"

#include <xcb/xcb.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

using tesselmo::bench::Start;

// Processor time the process and all its threads have had so far, in seconds. It shows
// where the time goes when the wall clock of a shared machine is too noisy to: waiting on
// the X server and on the disk is not in it.
double ProcessorSeconds(pid_t process) {
    double seconds = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::FILE* file = std::fopen((task.path() / "schedstat").c_str(), "r");
        if (!file)
            continue;
        unsigned long long ns = 0;
        if (std::fscanf(file, "%llu", &ns) == 1)
            seconds += ns / 1e9;
        std::fclose(file);
    }
    return seconds;
}

// From the start of program until a window of it is mapped. The process is ended afterwards.
Start TimeToMappedWindow(xcb_connection_t* x, const std::string& program) {
    std::string folder = (std::filesystem::temp_directory_path() / "tesselmo-start-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return {};
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const int spawned = ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);
    std::filesystem::current_path(previous);
    if (spawned != 0) {
        std::filesystem::remove_all(folder);
        return {};
    }

    Start seconds;
    const int fd = xcb_get_file_descriptor(x);
    const auto deadline = start + std::chrono::seconds(10);
    while (seconds.wall < 0 && std::chrono::steady_clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            timeval wait{0, 100000};
            ::select(fd + 1, &set, nullptr, nullptr, &wait);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            seconds.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds.processor = ProcessorSeconds(child);
        }
        std::free(event);
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    // Whatever the ended process mapped or unmapped meanwhile is not the next run's.
    xcb_flush(x);
    while (xcb_generic_event_t* event = xcb_poll_for_event(x))
        std::free(event);
    std::filesystem::remove_all(folder);
    return seconds;
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    const std::string timed = argc > 2 ? argv[2] : TESSELMO_PROGRAM;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: bench_startup [runs [program]]\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "bench_startup needs an X display (run it under scripts/virtual-screen.sh)\n");
        return 2;
    }
    const xcb_setup_t* setup = xcb_get_setup(x);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    // Every window mapped as a child of the root is a top-level window of some client.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    if (!tesselmo::bench::CompareStarts(
            runs, "mapped", [&] { return TimeToMappedWindow(x, timed); },
            [&] { return TimeToMappedWindow(x, TESSELMO_BARE_WINDOW); })) {
        std::fprintf(stderr, "a window did not appear within ten seconds\n");
        return 1;
    }
    xcb_disconnect(x);
    return 0;
}
