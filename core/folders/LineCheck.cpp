#include "folders/LineCheck.h"

#include "folders/CheckDisk.h"
#include "folders/LineNames.h"
#include "folders/WindowsNames.h"
#include "platform/FolderSystem.h"
#include "platform/PageAllocator.h"
#include "text/TextEncoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace tesselmo {

namespace {

using sys::EntryKind;
using sys::FolderStatus;

#ifdef _WIN32
// Whether a name of the line is longer than the 255 UTF-16 units a Windows name can have.
// Create leaves such a line to the system, which reports it in its own way (Wine as a
// missing path); the check tells it as what it is.
bool HasNameTooLongForWindows(std::string_view line) {
    return !ForEachName(line, sys::IsPathSeparator, [](std::string_view name) {
        return text::CutToUtf16Units(name, LongestName).size() == name.size();
    });
}
#endif

// A hash of the names of a line that go down, so that lines naming one folder hash alike.
std::uint64_t FolderHash(std::string_view line) {
    std::uint64_t hash = 1469598103934665603ull;
    ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
        if (!GoesDown(name))
            return true;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        hash = (hash ^ 0x100u) * 1099511628211ull;
        return true;
    });
    return hash;
}

// The names of a line that go down, one after another.
std::vector<std::string_view> FolderNames(std::string_view line) {
    std::vector<std::string_view> names;
    ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
        if (GoesDown(name))
            names.push_back(name);
        return true;
    });
    return names;
}

// For each line, the earlier line that names the same folder, or the line itself. Lines that
// name no folder below the target repeat nothing.
//
// Each line that names a folder takes one 64-bit key, its index in the low bits and as much
// of its hash as the rest holds: a million lines cost 8 bytes each here, not the 16 a pair
// would. A shorter hash only makes more lines compare their names.
sys::PageVector<std::uint32_t> EarlierLines(std::span<const std::string_view> lines,
                                            const std::stop_token& stop) {
    sys::PageVector<std::uint32_t> earlier(lines.size());
    const int indexBits = std::max(1, static_cast<int>(std::bit_width(lines.size())));
    const std::uint64_t indexMask = (std::uint64_t{1} << indexBits) - 1;
    sys::PageVector<std::uint64_t> keys;
    keys.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        earlier[i] = static_cast<std::uint32_t>(i);
        if (PlaceOfLine(lines[i]) == LinePlace::Inside)
            keys.push_back((FolderHash(lines[i]) & ~indexMask) | i);
        if ((i & 0xFFFF) == 0 && stop.stop_requested())
            return earlier;
    }
    std::sort(keys.begin(), keys.end());
    const auto indexOf = [&](std::size_t k) { return static_cast<std::uint32_t>(keys[k] & indexMask); };
    for (std::size_t begin = 0; begin < keys.size();) {
        std::size_t end = begin + 1;
        while (end < keys.size() && (keys[end] & ~indexMask) == (keys[begin] & ~indexMask))
            ++end;
        // Equal hashes are compared name by name; the first of each set of equals is the earlier one.
        for (std::size_t i = begin + 1; i < end; ++i) {
            const std::vector<std::string_view> names = FolderNames(lines[indexOf(i)]);
            for (std::size_t j = begin; j < i; ++j) {
                if (earlier[indexOf(j)] == indexOf(j) && FolderNames(lines[indexOf(j)]) == names) {
                    earlier[indexOf(i)] = indexOf(j);
                    break;
                }
            }
        }
        begin = end;
        if ((begin & 0xFFFF) == 0 && stop.stop_requested())
            break;
    }
    return earlier;
}

// What the check says of one line: what it meets, why it fails, and whether it met a link
// that leads to no folder now. Such a line may still be made, when an earlier line makes the
// folder the link leads to, so it is looked at again once the lines before it are known.
struct Verdict {
    LineMeets meets = LineMeets::Makes;
    LineFault fault = LineFault::Other;
    bool throughLink = false;
};

// Looks lines up on the disk as it is now, remembering which folders along them were found
// to be directories, so a line whose parents were seen costs one look. A stop is looked at
// before each look, so a slow disk holds it back by one answer at most.
class DiskLook {
public:
    DiskLook(CheckDisk& disk, const std::stop_token& stop) : disk_(disk), stop_(stop) {}

    // Nothing when stopped before the line was done.
    std::optional<Verdict> Line(std::string_view line) {
        Verdict verdict;
        bool stopped = false;
        ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
            if (!GoesDown(name))
                return true;
            const std::string_view path = line.substr(0, NameEnd(line, name));
            const bool last = !HasFolderAfter(line, path.size());
            if (!last && folders_.contains(path))
                return true;
            if (stop_.stop_requested()) {
                stopped = true;
                return false;
            }
            FolderStatus status = FolderStatus::Done;
            switch (disk_.Look(path, status)) {
            case EntryKind::Directory:
            case EntryKind::LinkToDirectory:
                if (last) {
                    verdict.meets = LineMeets::AlreadyThere;
                    return false;
                }
                Remember(path);
                return true;
            case EntryKind::Missing:
                // Everything below is missing too, and Create makes it.
                return false;
            case EntryKind::NotDirectory:
                verdict = {LineMeets::WillFail, LineFault::FileInTheWay};
                if (stop_.stop_requested()) {
                    stopped = true;
                    return false;
                }
                verdict.throughLink = disk_.LinkText(path).has_value();
                return false;
            case EntryKind::Failed:
                verdict = {LineMeets::WillFail, FaultOfStatus(status)};
                return false;
            }
            return false;
        });
        if (stopped)
            return std::nullopt;
        return verdict;
    }

private:
    static bool HasFolderAfter(std::string_view line, std::size_t end) {
        return !ForEachName(line.substr(std::min(end, line.size())), sys::IsPathSeparator,
                            [](std::string_view name) { return !GoesDown(name); });
    }

    void Remember(std::string_view path) {
        // Bounded, so a list of ever new parents does not grow it without end.
        if (folders_.size() >= 1u << 16)
            folders_.clear();
        folders_.insert(path);
    }

    CheckDisk& disk_;
    const std::stop_token& stop_;
    std::unordered_set<std::string_view> folders_;
};

// Follows the names of lines as the system does when Create makes them one after another:
// links are read and followed, through folders on the disk and through folders the earlier
// lines made. Paths are kept with every link resolved, relative to the target, so a folder
// has one path however a line reaches it. Only lines that met a link that leads nowhere yet
// need this, so it is seldom used and may cost more than the look at the disk as it is.
class LinkWalk {
public:
    LinkWalk(CheckDisk& disk, const std::stop_token& stop) : disk_(disk), stop_(stop) {
        if (std::optional<std::string> real = disk.RealPath()) {
            // The root's own links name paths below it with one leading separator.
            real_ = *real == "/" ? std::string() : std::move(*real);
            known_ = true;
        }
    }

    // What Create meets for the line after the lines given before; nothing when the line
    // leads out of the target, where the folders of earlier lines are not followed, or the
    // check was stopped. The folders Create makes for the line are noted for the lines after.
    std::optional<Verdict> Line(std::string_view line) {
        const std::vector<std::string_view> names = FolderNames(line);
        Place at;
        int links = 0;
        for (std::size_t k = 0; k < names.size(); ++k) {
            const bool last = k + 1 == names.size();
            FolderStatus status = FolderStatus::Done;
            switch (Enter(at, names[k], last, links, status)) {
            case Found::Folder:
                if (last)
                    return Verdict{at.onDisk ? LineMeets::AlreadyThere : LineMeets::Makes, LineFault::Other};
                continue;
            case Found::Missing: {
                // Create makes this folder and every one below it.
                std::string path = Join(at.path, names[k]);
                made_.insert(Hash(path));
                for (std::size_t below = k + 1; below < names.size(); ++below) {
                    path = Join(path, names[below]);
                    made_.insert(Hash(path));
                }
                return Verdict{};
            }
            case Found::NotFolder:
                return Verdict{LineMeets::WillFail, LineFault::FileInTheWay};
            case Found::Failed:
                return Verdict{LineMeets::WillFail, FaultOfStatus(status)};
            case Found::Outside:
            case Found::Stopped:
                return std::nullopt;
            }
        }
        return Verdict{};
    }

private:
    // The system gives up on a path after this many links.
    static constexpr int MostLinks = 40;

    enum class Found { Folder, Missing, NotFolder, Failed, Outside, Stopped };

    // A folder, by its path with links resolved; onDisk is false for one that only an earlier
    // line makes, below which nothing but what the lines make can be.
    struct Place {
        std::string path;
        bool onDisk = true;
    };

    static std::string Join(const std::string& path, std::string_view name) {
        std::string joined = path;
        if (!joined.empty())
            joined += '/';
        joined += name;
        return joined;
    }

    static std::uint64_t Hash(std::string_view path) {
        std::uint64_t hash = 1469598103934665603ull;
        for (const char c : path)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return hash;
    }

    bool Made(const std::string& path) const { return made_.contains(Hash(path)); }

    // Goes from the folder at into its entry name. A link is followed; as a line's last name
    // it is only looked through, since making a folder there meets the link itself.
    Found Enter(Place& at, std::string_view name, bool last, int& links, FolderStatus& status) {
        std::string child = Join(at.path, name);
        if (Made(child)) {
            at = {std::move(child), false};
            return Found::Folder;
        }
        if (!at.onDisk)
            return Found::Missing;
        if (stop_.stop_requested())
            return Found::Stopped;
        Found kind = Found::Folder;
        switch (disk_.Look(child, status)) {
        case EntryKind::Directory:
            at = {std::move(child), true};
            return Found::Folder;
        case EntryKind::Missing:
            return Found::Missing;
        case EntryKind::Failed:
            return Found::Failed;
        case EntryKind::LinkToDirectory:
            kind = Found::Folder;
            break;
        case EntryKind::NotDirectory:
            kind = Found::NotFolder;
            break;
        }
        if (stop_.stop_requested())
            return Found::Stopped;
        const std::optional<std::string> text = disk_.LinkText(child);
        if (!text) {
            // A link whose text cannot be read is taken as the system found it now.
            if (kind == Found::Folder)
                at = {std::move(child), true};
            return kind;
        }
        Place to = at;
        Found found = Found::Failed;
        if (++links > MostLinks)
            status = FolderStatus::Other; // as the system's "too many links"
        else
            found = Follow(to, *text, links, status);
        if (found == Found::Folder) {
            at = std::move(to);
            return found;
        }
        if (found == Found::Outside || found == Found::Stopped)
            return found;
        // The link is there but leads to no folder: the line meets it as it meets a file,
        // unless the system could not follow it below the last name.
        return found == Found::Failed && !last ? found : Found::NotFolder;
    }

    // Follows a link's text from the folder the link is in.
    Found Follow(Place& at, std::string_view text, int& links, FolderStatus& status) {
        if (!text.empty() && text.front() == '/') {
            if (!known_)
                return Found::Outside;
            if (!real_.empty()) {
                if (!text.starts_with(real_) || (text.size() > real_.size() && text[real_.size()] != '/'))
                    return Found::Outside;
                text.remove_prefix(real_.size());
            }
            at = {};
        }
        // A link's text is the system's, with its own separator on every platform.
        Found reached = Found::Folder;
        ForEachName(
            text, [](char c) { return c == '/'; },
            [&](std::string_view name) {
                if (!GoesDown(name))
                    return true;
                if (name == "..") {
                    if (at.path.empty()) {
                        reached = Found::Outside;
                        return false;
                    }
                    const std::size_t cut = at.path.rfind('/');
                    at.path.resize(cut == std::string::npos ? 0 : cut);
                    at.onDisk = at.onDisk || !Made(at.path);
                    return true;
                }
                const Found found = Enter(at, name, false, links, status);
                if (found == Found::Folder)
                    return true;
                reached = found == Found::NotFolder ? Found::Missing : found;
                return false;
            });
        return reached;
    }

    CheckDisk& disk_;
    const std::stop_token& stop_;
    std::string real_;
    bool known_ = false;
    std::unordered_set<std::uint64_t> made_;
};

// The disk of a real target folder.
class TargetDisk final : public CheckDisk {
public:
    explicit TargetDisk(std::string_view prefix) : target_(std::string(prefix)) {}
    bool Gone() override { return target_.Gone(); }
    EntryKind Look(std::string_view relative, FolderStatus& status) override {
        return target_.Look(relative, status);
    }
    std::optional<std::string> LinkText(std::string_view relative) override {
        return target_.LinkText(relative);
    }
    std::optional<std::string> RealPath() override { return target_.RealPath(); }

private:
    sys::TargetFolder target_;
};

// What the check says of each line, one byte a line: what it meets, its fault, and
// whether it met a link that leads nowhere yet.
constexpr std::uint8_t ThroughLinkBit = 0x80;
constexpr std::uint8_t NotChecked = 0x7F;

std::uint8_t CodeOf(const Verdict& verdict) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(verdict.meets) << 4) |
                                     static_cast<unsigned>(verdict.fault) |
                                     (verdict.throughLink ? ThroughLinkBit : 0u));
}

Verdict VerdictOf(std::uint8_t code) {
    return {static_cast<LineMeets>((code >> 4) & 0x7), static_cast<LineFault>(code & 0xF),
            (code & ThroughLinkBit) != 0};
}

} // namespace

LineFault FaultOfStatus(sys::FolderStatus status) {
    switch (status) {
    case sys::FolderStatus::Exists:
    case sys::FolderStatus::NotDirectory:
        return LineFault::FileInTheWay;
    case sys::FolderStatus::NoPermission:
    case sys::FolderStatus::ReadOnly:
        return LineFault::NoPermission;
    case sys::FolderStatus::NoSpace:
        return LineFault::NoSpace;
    case sys::FolderStatus::TooLong:
        return LineFault::TooLong;
    case sys::FolderStatus::BadName:
        return LineFault::NoName;
    default:
        return LineFault::Other;
    }
}

std::optional<LineFault> RefusalOfLine(std::string_view line) {
    if (PlaceOfLine(line) == LinePlace::GoesUp)
        return LineFault::GoesUp;
#ifdef _WIN32
    if (CheckWindowsLine(line) != WindowsNameFault::None)
        return LineFault::WindowsName;
#else
    if (line.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (line.size() > LongestRelativePath)
        return LineFault::TooLong;
    const bool namesFit = ForEachName(line, sys::IsPathSeparator,
                                      [](std::string_view name) { return name.size() <= LongestName; });
    if (!namesFit)
        return LineFault::TooLong;
#endif
    return std::nullopt;
}

ListCheckOutcome CheckLines(std::string_view prefix, std::span<const std::string_view> lines,
                            const FolderProgress& progress, std::stop_token stop) {
    TargetDisk disk(prefix);
    return CheckLinesOn(disk, lines, progress, std::move(stop));
}

ListCheckOutcome CheckLinesOn(CheckDisk& disk, std::span<const std::string_view> lines,
                              const FolderProgress& progress, std::stop_token stop) {
    ListCheckOutcome outcome;
    outcome.total = lines.size();
    // The tables of a long list go back to the system as soon as the check is done.
    const sys::PageVector<std::uint32_t> earlier = EarlierLines(lines, stop);
    sys::PageVector<std::uint8_t> codes(lines.size(), NotChecked);
    DiskLook look(disk, stop);
    const bool targetGone = !stop.stop_requested() && disk.Gone();
    // The lines that are decided by their text, the target or an earlier line, and nothing
    // for a line the disk decides. A repeat of a line that failed at a link leading nowhere
    // may be made after all, once the lines between have made the link's folder: when the
    // lines are walked again, it is walked for itself.
    const auto fixedVerdict = [&](std::size_t i, bool walking) -> std::optional<Verdict> {
        const std::string_view line = lines[i];
        if (const std::optional<LineFault> refusal = RefusalOfLine(line))
            return Verdict{LineMeets::WillFail,
                           *refusal == LineFault::TooLong && targetGone ? LineFault::TargetGone : *refusal};
        if (targetGone)
            return Verdict{LineMeets::WillFail, LineFault::TargetGone};
#ifdef _WIN32
        if (HasNameTooLongForWindows(line))
            return Verdict{LineMeets::WillFail, LineFault::TooLong};
#endif
        if (earlier[i] != i) {
            // A repeat of a line that will fail fails for its reason; of any other line, it
            // is listed twice.
            const Verdict first = VerdictOf(codes[earlier[i]]);
            if (first.meets != LineMeets::WillFail)
                return Verdict{LineMeets::ListedTwice, LineFault::Other};
            if (first.throughLink && walking)
                return std::nullopt;
            return Verdict{LineMeets::WillFail, first.fault, first.throughLink};
        }
        if (PlaceOfLine(line) != LinePlace::Inside)
            return Verdict{};
        return std::nullopt;
    };

    std::size_t done = 0;
    std::size_t lastThroughLink = lines.size();
    for (; done < lines.size() && !stop.stop_requested(); ++done) {
        std::optional<Verdict> verdict = fixedVerdict(done, false);
        if (!verdict)
            verdict = look.Line(lines[done]);
        if (!verdict)
            break;
        if (verdict->throughLink)
            lastThroughLink = done;
        codes[done] = CodeOf(*verdict);
        if (progress && ((done & 0x3FF) == 0 || done + 1 == lines.size()))
            progress(done + 1);
    }

    // Lines that met a link leading nowhere are followed again with the folders the lines
    // before them make, as Create meets them; lines that lead out of the target keep what
    // the disk says now.
    if (lastThroughLink < done) {
        LinkWalk walk(disk, stop);
        for (std::size_t i = 0; i <= lastThroughLink; ++i) {
            if (stop.stop_requested()) {
                done = i;
                break;
            }
            if (const std::optional<Verdict> fixed = fixedVerdict(i, true)) {
                codes[i] = CodeOf(*fixed);
                continue;
            }
            if (std::optional<Verdict> verdict = walk.Line(lines[i])) {
                verdict->throughLink = VerdictOf(codes[i]).throughLink;
                codes[i] = CodeOf(*verdict);
            } else if (stop.stop_requested()) {
                done = i;
                break;
            }
        }
    }

    for (std::size_t i = 0; i < done; ++i) {
        const Verdict verdict = VerdictOf(codes[i]);
        switch (verdict.meets) {
        case LineMeets::Makes:
            break;
        case LineMeets::WillFail:
            if (outcome.failing.size() < CheckedLinesKept)
                outcome.failing.push_back({i, verdict.fault, {}});
            ++outcome.willFail;
            break;
        case LineMeets::AlreadyThere:
            if (outcome.there.size() < CheckedLinesKept)
                outcome.there.push_back(i);
            ++outcome.alreadyThere;
            break;
        case LineMeets::ListedTwice:
            if (outcome.twice.size() < CheckedLinesKept)
                outcome.twice.push_back(i);
            ++outcome.listedTwice;
            break;
        }
    }
    outcome.done = done;
    return outcome;
}

} // namespace tesselmo
