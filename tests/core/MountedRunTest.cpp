// Runs on threads end as the serial run does where mounts make folders meet or fail
// together: a target bound inside itself, a read-only mount, a file system that fills up.
// Each tree is made twice, one for the serial run and one for the run on threads, and the
// two outcomes and trees are compared. Mounting needs root (or a namespace of one's own);
// without it the cases are skipped with the reason.

#include "folders/FolderOps.h"
#include "folders/ParallelRun.h"
#include "support/FolderTree.h"
#include "support/TempDir.h"
#include "text/Utf8Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#ifdef __linux__
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#endif

namespace tesselmo {
namespace {

namespace fs = std::filesystem;
using testing::FolderTree;
using testing::TempDir;

#ifdef __linux__

// A mount made for a test, taken away at the end of it (detached, so a run's open handle
// never holds it).
class TestMount {
public:
    TestMount() = default;
    ~TestMount() { Unmount(); }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    // Binds from at at, read-only when asked; on failure why is the system's reason.
    bool Bind(const fs::path& from, const fs::path& at, bool readOnly) {
        if (!Mount(from.c_str(), at, nullptr, MS_BIND, nullptr))
            return false;
        return !readOnly || Mount(nullptr, at, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
    }
    bool Tmpfs(const fs::path& at, const char* options) { return Mount("tmpfs", at, "tmpfs", 0, options); }
    void Unmount() {
        if (!at_.empty())
            ::umount2(at_.c_str(), MNT_DETACH);
        at_.clear();
    }
    std::string why;

private:
    bool Mount(const char* from, const fs::path& at, const char* type, unsigned long flags,
               const char* data) {
        if (::mount(from, at.c_str(), type, flags, data) != 0) {
            why = std::string("mount at ") + at.string() + ": " + std::strerror(errno);
            Unmount();
            return false;
        }
        at_ = at;
        return true;
    }
    fs::path at_;
};

void ExpectSameOutcome(const FolderOutcome& serial, const FolderOutcome& parallel) {
    EXPECT_EQ(parallel.failed, serial.failed);
    EXPECT_EQ(parallel.total, serial.total);
    EXPECT_EQ(parallel.kept, serial.kept);
    EXPECT_EQ(parallel.removed, serial.removed);
    EXPECT_EQ(parallel.done, serial.done);
    EXPECT_EQ(parallel.targetGone, serial.targetGone);
    ASSERT_EQ(parallel.failures.size(), serial.failures.size());
    for (std::size_t i = 0; i < serial.failures.size(); ++i) {
        EXPECT_EQ(parallel.failures[i].index, serial.failures[i].index) << i;
        EXPECT_EQ(parallel.failures[i].fault, serial.failures[i].fault) << i;
        EXPECT_EQ(parallel.failures[i].text, serial.failures[i].text) << i;
    }
}

// One tree of a case: what to make in it before the runs, the mount (false with the reason in
// mount.why when it cannot be had), the lines and the runs, and what the serial run must say.
// A bind is made before each run and taken away before the trees are compared (a bind of the
// tree inside itself would loop); a file system of its own is mounted once, before the tree
// is made in it.
struct MountCase {
    const char* what;
    std::function<void(const fs::path& top)> prepare;
    std::function<bool(TestMount& mount, const fs::path& top)> mount;
    bool ownFileSystem;
    std::vector<std::string> lines;
    std::vector<bool> runs; // false: Create, true: Undo, in turn
    std::function<void(const FolderOutcome& serial, bool remove)> check;
};

std::vector<std::string> IssueBindList() {
    std::vector<std::string> lines;
    for (int k = 0; k < 300; ++k)
        lines.push_back("m/a/x" + std::to_string(k));
    lines.push_back("m/a/c");
    lines.push_back("a/c/g");
    for (int k = 0; k < 600; ++k)
        lines.push_back("p" + std::to_string(k % 100) + "/q" + std::to_string(k));
    return lines;
}

std::vector<std::string> SpreadList(int count, int parents) {
    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k)
        lines.push_back("p" + std::to_string(k % parents) + "/c" + std::to_string(k));
    return lines;
}

std::vector<MountCase> MountCases() {
    return {
        {"the target bound inside itself",
         [](const fs::path& top) { fs::create_directory(top / "m"); },
         [](TestMount& mount, const fs::path& top) { return mount.Bind(top, top / "m", false); },
         false,
         IssueBindList(),
         {false, true, false, true},
         [](const FolderOutcome& serial, bool remove) {
             // m/a/c still holds g when its turn comes.
             if (remove) {
                 EXPECT_EQ(serial.kept, 1u);
             }
             EXPECT_EQ(serial.failed, 0u);
         }},
        {"a read-only mount that holds a few of the listed folders",
         [](const fs::path& top) {
             fs::create_directories(top / "p1" / "c1");
             fs::create_directories(top / "p2" / "c2" / "inside");
         },
         [](TestMount& mount, const fs::path& top) { return mount.Bind(top, top, true); },
         false,
         SpreadList(1500, 15),
         {true, false},
         [](const FolderOutcome& serial, bool remove) {
             if (remove) {
                 // Only p1/c1 and p2/c2 are there to be refused; every other line names
                 // nothing there.
                 EXPECT_EQ(serial.failed, 2u);
                 ASSERT_EQ(serial.failures.size(), 2u);
                 EXPECT_EQ(serial.failures[0].index, 1u);
                 EXPECT_EQ(serial.failures[1].index, 2u);
                 EXPECT_EQ(serial.failures[0].fault, LineFault::NoPermission);
             } else {
                 EXPECT_EQ(serial.failed, 1498u);
             }
         }},
        {"a small file system that fills up mid-run",
         [](const fs::path&) {},
         [](TestMount& mount, const fs::path& top) { return mount.Tmpfs(top, "nr_inodes=400,mode=0755"); },
         true,
         SpreadList(3000, 40),
         {false, true, false},
         [](const FolderOutcome& serial, bool remove) {
             if (!remove) {
                 EXPECT_GT(serial.failed, 0u);
                 EXPECT_LT(serial.failed, serial.total);
                 ASSERT_FALSE(serial.failures.empty());
                 EXPECT_EQ(serial.failures[0].fault, LineFault::NoSpace);
             }
         }},
    };
}

#endif

TEST(MountedRun, ThreadsEndAsTheSerialRunDoes) {
#ifndef __linux__
    GTEST_SKIP() << "mounts are made with Linux's mount(2); runs on threads on this system are serial";
#else
    constexpr LinePlan Serial{1, 1, 0};
    for (const LinePlan& parallel : {LinePlan{4, 5, 0}, LinePlan{4, 1024, 0}}) {
        SCOPED_TRACE(parallel.window);
        for (const MountCase& c : MountCases()) {
            SCOPED_TRACE(c.what);
            TempDir serialDir, parallelDir;
            const fs::path serialTop = serialDir / "t", parallelTop = parallelDir / "t";
            fs::create_directory(serialTop);
            fs::create_directory(parallelTop);
            const std::vector<std::string_view> lines(c.lines.begin(), c.lines.end());
            TestMount serialMount, parallelMount;
            const bool tmpfs = c.ownFileSystem;
            if (tmpfs) {
                if (!c.mount(serialMount, serialTop) || !c.mount(parallelMount, parallelTop))
                    GTEST_SKIP() << "cannot mount here (" << serialMount.why << parallelMount.why << ")";
            }
            c.prepare(serialTop);
            c.prepare(parallelTop);
            for (const bool remove : c.runs) {
                SCOPED_TRACE(remove ? "Undo" : "Create");
                if (!tmpfs && (!c.mount(serialMount, serialTop) || !c.mount(parallelMount, parallelTop)))
                    GTEST_SKIP() << "cannot mount here (" << serialMount.why << parallelMount.why << ")";
                const auto run = [&](const LinePlan& plan, const fs::path& top) {
                    const std::string prefix = FolderPrefix(Utf8FromPath(top));
                    return remove ? RemoveFoldersWith(plan, prefix, lines)
                                  : CreateFoldersWith(plan, prefix, lines);
                };
                const FolderOutcome serial = run(Serial, serialTop);
                const FolderOutcome threaded = run(parallel, parallelTop);
                c.check(serial, remove);
                ExpectSameOutcome(serial, threaded);
                if (!tmpfs) {
                    serialMount.Unmount();
                    parallelMount.Unmount();
                }
                EXPECT_EQ(FolderTree(parallelTop), FolderTree(serialTop));
            }
        }
    }
#endif
}

} // namespace
} // namespace tesselmo
