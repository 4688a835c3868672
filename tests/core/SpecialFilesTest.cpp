// What stands at the name of a file the program reads or writes may be no file at all: a
// FIFO, a socket, a device or a folder, put there before the call or swapped in during it.
// No read or write may block on it. At the file's own name it is a file that cannot be read or
// written; at the temporary name it is cleared away, or, a folder, written around.

#include "lang/LanguageFile.h"
#include "platform/AtomicFile.h"
#include "settings/SettingsFile.h"
#include "support/Bounded.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace tesselmo {
namespace {

// Windows has no FIFOs, sockets or device nodes that a name in a folder can stand for, and
// its opens do not wait on what stands there.
#ifdef _WIN32
#define SKIP_WITHOUT_SPECIAL_FILES()                                                                         \
    GTEST_SKIP() << "Windows makes no FIFOs, sockets or device nodes in a folder"
#else
#define SKIP_WITHOUT_SPECIAL_FILES() static_cast<void>(0)
#endif

namespace fs = std::filesystem;

#ifndef _WIN32
using namespace std::chrono_literals;

// Far more than any of these calls takes; only a call that blocks reaches it.
constexpr auto Limit = 60s;

bool MakeSocket(const fs::path& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = at.string();
    if (fd < 0 || name.size() >= sizeof address.sun_path)
        return false;
    name.copy(address.sun_path, name.size());
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd); // the socket file stays
    return bound;
}

// A device node where we may make one (as root), otherwise a link to one, which is followed
// at the file's own name and removed at the temporary name all the same.
bool MakeDevice(const fs::path& at) {
    if (testing::RunsAsRoot())
        return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    std::error_code ec;
    fs::create_symlink("/dev/null", at, ec);
    return !ec;
}

struct Special {
    const char* what;
    std::function<bool(const fs::path&)> make;
};

const Special kSpecials[] = {
    {"FIFO", [](const fs::path& at) { return ::mkfifo(at.c_str(), 0600) == 0; }},
    {"socket", MakeSocket},
    {"device", MakeDevice},
    {"folder", [](const fs::path& at) { return fs::create_directory(at); }},
};

std::string Kind(const fs::path& at) {
    std::error_code ec;
    switch (fs::symlink_status(at, ec).type()) {
    case fs::file_type::not_found:
        return "nothing";
    case fs::file_type::regular:
        return "file";
    default:
        return "special";
    }
}

std::string Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& name : names)
        all += " " + name;
    return all;
}

#endif

TEST(SpecialFiles, AtTheSettingsFilesNameNothingBlocksAndNothingIsWritten) {
    SKIP_WITHOUT_SPECIAL_FILES();
#ifndef _WIN32
    for (const Special& special : kSpecials) {
        SCOPED_TRACE(special.what);
        testing::TempDir dir;
        ASSERT_TRUE(special.make(dir / "Config.ini"));
        const SettingsFolder settings = FixedFolder(dir.Path());
        const auto answer = testing::RunInChildWithin(Limit, [&] {
            const std::string read = ReadConfigString(settings, "A", "k", "d");
            const bool written = WriteConfigString(settings, "A", "k", "2");
            return "read '" + read + "' write " + (written ? "true" : "false");
        });
        ASSERT_TRUE(answer) << "blocked";
        // There but unreadable: the empty text rather than the default, and no write.
        EXPECT_EQ(*answer, "read '' write false");
        EXPECT_EQ(Kind(dir / "Config.ini"), "special");
        EXPECT_EQ(Entries(dir.Path()), " Config.ini");
    }
#endif
}

TEST(SpecialFiles, AtTheTemporaryNameNothingBlocksAndEveryWriteGoesThrough) {
    SKIP_WITHOUT_SPECIAL_FILES();
#ifndef _WIN32
    for (const Special& special : kSpecials) {
        SCOPED_TRACE(special.what);
        testing::TempDir dir;
        dir.Write("Config.ini", "[A]\nk=1\n");
        const fs::path temp = ReplacementTempPath(dir / "Config.ini");
        const SettingsFolder settings = FixedFolder(dir.Path());
        const auto answer = testing::RunInChildWithin(Limit, [&] {
            std::string said;
            // A write that changes nothing clears what it may; one that changes the file
            // needs the name. Each meets the thing afresh.
            for (const char* value : {"1", "2"}) {
                if (!special.make(temp) && Kind(temp) == "nothing")
                    return std::string("cannot make it");
                const bool written = WriteConfigString(settings, "A", "k", value);
                said += std::string(value) + ":" + (written ? "true " : "false ") + Kind(temp) + "; ";
            }
            return said + "read " + ReadConfigString(settings, "A", "k", "d");
        });
        ASSERT_TRUE(answer) << "blocked";
        // A folder is nobody's leftover to remove; the file is rewritten in place beside it.
        const bool folder = std::string(special.what) == "folder";
        EXPECT_EQ(*answer, folder ? "1:true special; 2:true special; read 2"
                                  : "1:true nothing; 2:true nothing; read 2");
        EXPECT_EQ(testing::ReadAll(dir / "Config.ini"), "[A]\nk=2\n");
        EXPECT_EQ(Entries(dir.Path()).size(),
                  folder ? std::string(" Config.ini .Config.ini.tmp").size() : 11u);
    }
#endif
}

TEST(SpecialFiles, AtALanguageFilesNameNothingBlocksAndTheBuiltInTextsStay) {
    SKIP_WITHOUT_SPECIAL_FILES();
#ifndef _WIN32
    for (const Special& special : kSpecials) {
        SCOPED_TRACE(special.what);
        testing::TempDir dir;
        ASSERT_TRUE(special.make(dir / "L.ini"));
        const auto answer = testing::RunInChildWithin(Limit, [&] {
            const LanguageFile file = LanguageFile::Load(dir / "L.ini");
            const bool absent = file.GetState() == LanguageFile::State::Absent &&
                                LanguageFile::Probe(dir / "L.ini") == LanguageFile::State::Absent;
            return std::string(absent ? "absent " : "read ") + file.MessageText("A", "built in") + " " +
                   (file.FindTranslation("A") ? "translated" : "untranslated");
        });
        ASSERT_TRUE(answer) << "blocked";
        EXPECT_EQ(*answer, "absent built in untranslated");
    }
#endif
}

// A file and a FIFO renamed over the name in turn, as fast as they can be: whatever a read or a
// write meets at the moment of its open, it never waits on it.
TEST(SpecialFiles, AFifoSwappedInDuringAReadOrWriteNeverHoldsIt) {
    SKIP_WITHOUT_SPECIAL_FILES();
#ifndef _WIN32
    testing::TempDir dir;
    dir.Write("Config.ini", "[A]\nk=v\n");
    dir.Write("L.ini", "[Messages]\nA=v\n");
    const SettingsFolder settings = FixedFolder(dir.Path());
    const auto answer = testing::RunInChildWithin(Limit, [&] {
        std::atomic<bool> stop = false;
        std::thread swapper([&] {
            for (int round = 0; !stop; ++round) {
                for (const char* name : {"Config.ini", "L.ini"}) {
                    const fs::path staged = dir / (std::string(name) + ".staged");
                    if (round % 2 == 0)
                        ::mkfifo(staged.c_str(), 0600);
                    else
                        dir.Write(staged.filename().string(),
                                  name[0] == 'C' ? "[A]\nk=v\n" : "[Messages]\nA=v\n");
                    ::rename(staged.c_str(), (dir / name).c_str());
                }
            }
        });
        // Until each name has been met many times as a file and as a FIFO.
        std::string wrong;
        int files = 0, fifos = 0;
        for (int i = 0; i < 100000 && wrong.empty() && (files < 300 || fifos < 300); ++i) {
            const std::string setting = ReadConfigString(settings, "A", "k", "d");
            const std::string message = LanguageFile::Load(dir / "L.ini").MessageText("A", "built in");
            if (i % 3 == 0)
                WriteConfigString(settings, "A", "k", "v");
            (setting == "v" ? files : fifos) += 1;
            (message == "v" ? files : fifos) += 1;
            if ((setting != "v" && !setting.empty()) || (message != "v" && message != "built in"))
                wrong = "read '" + setting + "' and '" + message + "'";
        }
        stop = true;
        swapper.join();
        if (files < 300 || fifos < 300)
            return "met " + std::to_string(files) + " files and " + std::to_string(fifos) + " FIFOs";
        return wrong.empty() ? std::string("never blocked") : wrong;
    });
    ASSERT_TRUE(answer) << "a read or write blocked";
    EXPECT_EQ(*answer, "never blocked");
#endif
}

} // namespace
} // namespace tesselmo
