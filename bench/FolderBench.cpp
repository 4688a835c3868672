// Create and Undo of a long list through the main window's real handlers, against the floor:
// a plain mkdir(2) / rmdir(2) loop over the same paths, measured in the same run. What is
// left between the two is the program's own cost: reading the list, splitting it into
// lines, building each path and any system call beyond one per line. Also the longest
// stall of the window's thread while each runs.
//
//   bench_folders [lines] [rounds] [disk folder]
//
// Then Create of the same number of lines spread over 100 parents, and over one parent per
// line, against a serial mkdir loop that makes the parents too.
//
// The disk folder defaults to the folder of this executable; tmpfs is /dev/shm. On Windows
// there is the disk alone, and the floor is a CreateDirectoryW / RemoveDirectoryW loop; Undo
// is also set against a loop that looks at each folder's attributes before removing it, as
// Undo must, to leave junctions and directory links alone.

#include "BenchUtil.h"
#include "StallMeter.h"
#include "app/Application.h"
#include "app/ListCheck.h"
#include "app/MainWindow.h"
#include "platform/ExePath.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using tesselmo::bench::Seconds;

struct Figures {
    std::vector<double> create, mkdirLoop, undo, rmdirLoop, checkedRmdirLoop, createStall, undoStall;
};

#ifdef _WIN32
constexpr char Separator = '\\';

std::wstring Wide(const std::string& utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// The floor's paths, in the system's own form beforehand, as the POSIX loop's are.
using NativePaths = std::vector<std::wstring>;
NativePaths Native(const std::vector<std::string>& paths) {
    NativePaths wide;
    wide.reserve(paths.size());
    for (const std::string& path : paths)
        wide.push_back(Wide(path));
    return wide;
}
void MakeAll(const NativePaths& paths) {
    for (const std::wstring& path : paths)
        ::CreateDirectoryW(path.c_str(), nullptr);
}
void RemoveAll(const NativePaths& paths) {
    for (const std::wstring& path : paths)
        ::RemoveDirectoryW(path.c_str());
}
void RemoveAllChecked(const NativePaths& paths) {
    for (const std::wstring& path : paths) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
            ::RemoveDirectoryW(path.c_str());
    }
}
#else
constexpr char Separator = '/';

using NativePaths = std::vector<std::string>;
NativePaths Native(const std::vector<std::string>& paths) {
    return paths;
}
void MakeAll(const NativePaths& paths) {
    for (const std::string& path : paths)
        ::mkdir(path.c_str(), 0777);
}
void RemoveAll(const NativePaths& paths) {
    for (const std::string& path : paths)
        ::rmdir(path.c_str());
}
#endif

// A folder of its own for one benchmark run in where, or nothing when where is not there or
// takes no new folder.
std::optional<std::string> MakeRunFolder(const std::filesystem::path& where) {
    std::error_code ec;
    if (!std::filesystem::is_directory(where, ec))
        return std::nullopt;
#ifdef _WIN32
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            where /
            ("tesselmo-bench-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt));
        if (std::filesystem::create_directory(folder, ec))
            return folder.string();
    }
    return std::nullopt;
#else
    std::string pattern = (where / "tesselmo-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return std::nullopt;
    return pattern;
#endif
}

// The real main window with base chosen as its target and text in its list.
struct BenchWindow {
    BenchWindow(const std::string& base, const std::string& text) : context(std::filesystem::path{}) {
        context.pickFolder = [base](const QString&) {
            return std::optional<QString>(QString::fromStdString(base));
        };
        window.emplace(context);
        list = window->findChild<QPlainTextEdit*>("memPreview");
        status = window->findChild<QLabel*>("lblMsg");
        create = window->findChild<QPushButton*>("btnCreateFolders");
        undo = window->findChild<QPushButton*>("btnUndo");
        window->findChild<QPushButton*>("btnBrowse")->click();
        list->setPlainText(QString::fromStdString(text));
    }

    // The list's check of the target starts again when a run ends, on a thread of its own,
    // and reads the disk line by line; a command stops it as it starts, so a loop is timed
    // with it stopped too, not sharing the disk (under Wine, the one server) with it.
    void StopCheck() { window->Check().StopAndWait(); }

    tesselmo::ui::AppContext context;
    std::optional<tesselmo::MainWindow> window;
    QPlainTextEdit* list = nullptr;
    QLabel* status = nullptr;
    QPushButton* create = nullptr;
    QPushButton* undo = nullptr;
};

bool RunAt(const std::filesystem::path& where, const char* label, int lineCount, int rounds) {
    const std::optional<std::string> folder = MakeRunFolder(where);
    if (!folder) {
        std::printf("%-6s no folder of its own in %s; skipped\n", label, where.string().c_str());
        return true;
    }
    const std::string base = *folder;

    // The list as Preview makes it: one name a line, a line break after the last.
    std::string text;
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(lineCount));
    for (int i = 1; i <= lineCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Folder%06d", i);
        text += name;
        text += '\n';
        paths.push_back(base + Separator + name);
    }
    const NativePaths native = Native(paths);

    BenchWindow bench(base, text);
    QLabel* const status = bench.status;
    QPushButton* const create = bench.create;
    QPushButton* const undo = bench.undo;

    bool ok = true;
    auto expectStatus = [&](const char* ending) {
        if (!status->text().endsWith(QString::fromLatin1(ending))) {
            std::printf("%-6s unexpected status: %s\n", label, status->text().toStdString().c_str());
            ok = false;
        }
    };
    auto countEntries = [&] {
        std::size_t n = 0;
        for (auto it = std::filesystem::directory_iterator(base); it != std::filesystem::directory_iterator();
             ++it)
            ++n;
        return n;
    };

    Figures f;
    tesselmo::bench::StallMeter meter;
    for (int round = 0; round < rounds && ok; ++round) {
        // Alternate which side goes first, so neither always meets a warmer cache. Both sides
        // count the folder between making and removing, so Undo and the rmdir loop each start
        // right after the same full scan of it.
        auto handlers = [&] {
            meter.Start();
            f.create.push_back(Seconds([&] { create->click(); }));
            f.createStall.push_back(meter.Stop());
            expectStatus("Folders has been created!");
            if (countEntries() != paths.size())
                ok = false;
            meter.Start();
            f.undo.push_back(Seconds([&] { undo->click(); }));
            f.undoStall.push_back(meter.Stop());
            expectStatus("Folders has been Deleted!");
        };
        auto loops = [&] {
            bench.StopCheck();
            f.mkdirLoop.push_back(Seconds([&] { MakeAll(native); }));
            if (countEntries() != paths.size())
                ok = false;
            f.rmdirLoop.push_back(Seconds([&] { RemoveAll(native); }));
#ifdef _WIN32
            MakeAll(native);
            if (countEntries() != paths.size())
                ok = false;
            f.checkedRmdirLoop.push_back(Seconds([&] { RemoveAllChecked(native); }));
#endif
        };
        if (round % 2 == 0) {
            handlers();
            loops();
        } else {
            loops();
            handlers();
        }
        if (countEntries() != 0)
            ok = false;
    }
    std::error_code ignored;
    std::filesystem::remove(base, ignored);
    if (!ok) {
        std::printf("%-6s the handlers did not make and remove every folder\n", label);
        return false;
    }

    const auto compare = [](const std::vector<double>& program, const std::vector<double>& floor) {
        tesselmo::bench::Comparison c{program, floor, {}};
        for (std::size_t i = 0; i < program.size(); ++i)
            c.ratio.push_back(program[i] / floor[i]);
        return c;
    };
    tesselmo::bench::PrintComparison((std::string(label) + " Create vs mkdir loop").c_str(),
                                     compare(f.create, f.mkdirLoop));
    tesselmo::bench::PrintComparison((std::string(label) + " Undo vs rmdir loop").c_str(),
                                     compare(f.undo, f.rmdirLoop));
    if (!f.checkedRmdirLoop.empty())
        tesselmo::bench::PrintComparison((std::string(label) + " Undo vs rmdir loop with link check").c_str(),
                                         compare(f.undo, f.checkedRmdirLoop));
    const tesselmo::bench::Spread cs = tesselmo::bench::SpreadOf(f.createStall);
    const tesselmo::bench::Spread us = tesselmo::bench::SpreadOf(f.undoStall);
    std::printf("%-6s longest stall of the window's thread, min/median/max: Create %.1f/%.1f/%.1f ms, "
                "Undo %.1f/%.1f/%.1f ms\n",
                label, cs.min * 1e3, cs.median * 1e3, cs.max * 1e3, us.min * 1e3, us.median * 1e3,
                us.max * 1e3);
    return true;
}

// Create of a list spread over parents (parents folders of lineCount / parents children
// each, the parents made by Create as well) against a serial mkdir loop that makes each
// parent and then its children. Undo leaves the parents, so both sides clear the folder
// untimed after each run.
bool RunSpreadAt(const std::filesystem::path& where, const char* label, int lineCount, int rounds,
                 int parents) {
    const std::optional<std::string> folder = MakeRunFolder(where);
    if (!folder)
        return true;
    const std::string base = *folder;
    const int children = std::max(1, lineCount / parents);
    std::string text;
    std::vector<std::string> paths;
    for (int p = 1; p <= parents; ++p) {
        char parent[32];
        std::snprintf(parent, sizeof parent, "Parent%06d", p);
        paths.push_back(base + Separator + parent);
        for (int c = 1; c <= children; ++c) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%cFolder%06d", parent, Separator, c);
            text += name;
            text += '\n';
            paths.push_back(base + Separator + name);
        }
    }
    const NativePaths native = Native(paths);

    BenchWindow bench(base, text);
    QLabel* const status = bench.status;
    QPushButton* const create = bench.create;
    const auto clear = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(base))
            std::filesystem::remove_all(entry.path());
    };

    bool ok = true;
    std::vector<double> program, floor;
    for (int round = 0; round < rounds && ok; ++round) {
        auto handlers = [&] {
            program.push_back(Seconds([&] { create->click(); }));
            ok = ok && status->text().endsWith(QStringLiteral("Folders has been created!"));
            clear();
        };
        auto loop = [&] {
            bench.StopCheck();
            floor.push_back(Seconds([&] { MakeAll(native); }));
            clear();
        };
        if (round % 2 == 0) {
            handlers();
            loop();
        } else {
            loop();
            handlers();
        }
    }
    std::error_code ignored;
    std::filesystem::remove(base, ignored);
    if (!ok) {
        std::printf("%-6s the handlers did not make every folder: %s\n", label,
                    status->text().toStdString().c_str());
        return false;
    }
    tesselmo::bench::Comparison c{program, floor, {}};
    for (std::size_t i = 0; i < program.size(); ++i)
        c.ratio.push_back(program[i] / floor[i]);
    const std::string title = std::string(label) + " Create of " + std::to_string(parents) + " parents of " +
                              std::to_string(children) + " vs mkdir loop";
    tesselmo::bench::PrintComparison(title.c_str(), c);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tesselmo::ui::Application app(argc, argv);

    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::filesystem::path disk =
        argc > 3 ? std::filesystem::path(argv[3]) : tesselmo::ExecutableFolder();
    if (lineCount <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: bench_folders [lines] [rounds] [disk folder]\n");
        return 2;
    }
    std::printf("%d lines, median of %d rounds\n", lineCount, rounds);
#ifdef _WIN32
    // No memory file system to set beside the disk.
    const std::vector<std::pair<std::filesystem::path, const char*>> places{{disk, "disk"}};
#else
    const std::vector<std::pair<std::filesystem::path, const char*>> places{{"/dev/shm", "tmpfs"},
                                                                            {disk, "disk"}};
#endif
    bool ok = true;
    for (const auto& [where, label] : places)
        ok = RunAt(where, label, lineCount, rounds) && ok;
    // Create shares a list among threads by first name; these are the shapes where it can.
    for (const int parents : {100, lineCount}) {
        for (const auto& [where, label] : places)
            ok = RunSpreadAt(where, label, lineCount, rounds, parents) && ok;
    }
    return ok ? 0 : 1;
}
