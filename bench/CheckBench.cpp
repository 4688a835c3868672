// The check of a list before Create against a serial lstat(2) loop over the same paths,
// measured side by side in the same run, for lists of new folders in two shapes:
//  - flat: every line a folder directly in the target;
//  - 1000 parents: lines "Pnnn/Fnnnnnnn" whose parents are there and whose folders are not.
// The loop looks at each line's full path once, which is the least any check of the disk
// can do; the check also finds the lines listed twice and remembers the parents it saw.
//
//   bench_check [lines] [rounds] [disk folder]
//
// The disk folder defaults to the folder of this executable.
//
// Then a slow disk: a stand-in whose every look takes 20 ms, and a stop asked for in the
// middle of a check of deep lines, against the time of one look: how long the stop waits.

#include "BenchUtil.h"
#include "folders/CheckDisk.h"
#include "folders/FolderOps.h"
#include "folders/LineCheck.h"
#include "platform/ExePath.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A disk that takes Answer for each look and tells each one it starts.
class SlowDisk final : public tesselmo::CheckDisk {
public:
    static constexpr std::chrono::milliseconds Answer{20};

    bool Gone() override { return false; }
    tesselmo::sys::EntryKind Look(std::string_view, tesselmo::sys::FolderStatus& status) override {
        {
            const std::scoped_lock lock(mutex_);
            ++looks_;
        }
        asked_.notify_all();
        std::this_thread::sleep_for(Answer);
        status = tesselmo::sys::FolderStatus::Done;
        return tesselmo::sys::EntryKind::Directory;
    }
    std::optional<std::string> LinkText(std::string_view) override { return std::nullopt; }
    std::optional<std::string> RealPath() override { return std::nullopt; }

    void WaitForLooks(int count) {
        std::unique_lock lock(mutex_);
        asked_.wait(lock, [&] { return looks_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable asked_;
    int looks_ = 0;
};

// How long a stop asked for during a look of the slow disk waits for the check to end, over
// rounds, against the time of one look.
void SlowDiskStop(int rounds) {
    std::vector<std::string> texts(1000, "a/b/c/d/e/f/g/h");
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] += "/" + std::to_string(i);
    const std::vector<std::string_view> lines(texts.begin(), texts.end());
    std::vector<double> waits;
    for (int round = 0; round < rounds; ++round) {
        SlowDisk disk;
        std::stop_source stop;
        std::thread check([&] { (void)tesselmo::CheckLinesOn(disk, lines, {}, stop.get_token()); });
        disk.WaitForLooks(3 + round);
        const auto asked = std::chrono::steady_clock::now();
        stop.request_stop();
        check.join();
        waits.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    }
    const tesselmo::bench::Spread s = tesselmo::bench::SpreadOf(waits);
    const double answer = std::chrono::duration<double>(SlowDisk::Answer).count();
    std::printf("stop on a disk of %.0f ms a look: waits min %.1f median %.1f max %.1f ms, ratio to one look "
                "median %.2f max %.2f\n",
                answer * 1e3, s.min * 1e3, s.median * 1e3, s.max * 1e3, s.median / answer, s.max / answer);
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const fs::path disk = argc > 3 ? fs::path(argv[3]) : tesselmo::ExecutableFolder();
    const fs::path top = disk / "tesselmo-check-bench";
    fs::remove_all(top);
    fs::create_directories(top);
    const std::string prefix = tesselmo::FolderPrefix(top.string());

    struct Shape {
        const char* name;
        int parents;
    };
    for (const Shape shape : {Shape{"check, flat, 10^6 new", 0}, Shape{"check, 1000 parents there", 1000}}) {
        std::vector<std::string> texts;
        texts.reserve(lineCount);
        char text[48];
        for (int p = 0; p < shape.parents; ++p) {
            std::snprintf(text, sizeof text, "P%03d", p);
            fs::create_directory(top / text);
        }
        for (int i = 0; i < lineCount; ++i) {
            if (shape.parents == 0)
                std::snprintf(text, sizeof text, "F%07d", i);
            else
                std::snprintf(text, sizeof text, "P%03d/F%07d", i / (lineCount / shape.parents), i);
            texts.push_back(text);
        }
        const std::vector<std::string_view> lines(texts.begin(), texts.end());
        std::vector<std::string> paths;
        paths.reserve(texts.size());
        for (const std::string& line : texts)
            paths.push_back(prefix + line);

        std::size_t found = 0;
        tesselmo::bench::Compare(
            shape.name, rounds, [] {},
            [&] {
                const tesselmo::ListCheckOutcome outcome = tesselmo::CheckLines(prefix, lines);
                found += outcome.willFail + outcome.alreadyThere + outcome.listedTwice;
            },
            [&] {
                struct stat info;
                for (const std::string& path : paths)
                    found += ::lstat(path.c_str(), &info) == 0;
            });
        if (found != 0)
            std::printf("  (%zu lines were not new)\n", found);
        for (int p = 0; p < shape.parents; ++p) {
            std::snprintf(text, sizeof text, "P%03d", p);
            fs::remove(top / text);
        }
    }
    std::printf("peak memory %.1f MB\n", tesselmo::bench::PeakMegabytes());
    fs::remove_all(top);
    SlowDiskStop(rounds);
    return 0;
}
