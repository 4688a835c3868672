// Memory a long list held goes back to the system once the list is freed. Resident memory is
// read from /proc, so this runs on Linux only, and only where the heap is the C library's own:
// that is told here by the library's own header and the compiler, not by the code under test,
// which must not be able to switch itself off unseen.

#include "platform/FreedMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tesselmo {
namespace {

constexpr double MiB = 1024.0 * 1024.0;

// Resident memory of this process in MiB, or a negative value where it cannot be read.
double ResidentMiB() {
#ifdef _WIN32
    return -1;
#else
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = -1;
    if (!(statm >> pages >> resident))
        return -1;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / MiB;
#endif
}

// As many small blocks as a long list's paragraphs make, written to, so their pages are
// resident; freed in reverse, so that they join into one free stretch.
class SmallBlocks {
public:
    explicit SmallBlocks(std::size_t totalBytes) {
        constexpr std::size_t Size = 1000;
        blocks_.reserve(totalBytes / Size);
        for (std::size_t i = 0; i < totalBytes / Size; ++i) {
            blocks_.push_back(std::make_unique<char[]>(Size));
            std::memset(blocks_.back().get(), 1, Size);
        }
    }
    void Free() {
        while (!blocks_.empty())
            blocks_.pop_back();
        blocks_.shrink_to_fit();
    }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool LibraryHeap = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool LibraryHeap = false;
#else
constexpr bool LibraryHeap = true;
#endif
#else
constexpr bool LibraryHeap = true;
#endif

#ifdef __GLIBC__
constexpr bool KeepsFreedPages = LibraryHeap;
#else
constexpr bool KeepsFreedPages = false;
#endif

TEST(FreedMemory, FreedBlocksBelowALiveOneGoBack) {
    if (!KeepsFreedPages)
        GTEST_SKIP() << "the heap here keeps no freed pages back, or a sanitizer owns it";
    if (ResidentMiB() < 0)
        GTEST_SKIP() << "resident memory cannot be read here";
    const double before = ResidentMiB();
    SmallBlocks blocks(64 * 1024 * 1024);
    // Still in use after the others: the heap cannot just shrink at its end.
    const auto live = std::make_unique<char[]>(1000);
    std::memset(live.get(), 1, 1000);
    blocks.Free();
    sys::ReturnFreedMemory();
    EXPECT_LT(ResidentMiB() - before, 16) << "of 64 MiB freed";
}

} // namespace
} // namespace tesselmo
