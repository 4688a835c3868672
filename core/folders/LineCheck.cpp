#include "folders/LineCheck.h"

#include "folders/LineNames.h"
#include "folders/WindowsNames.h"
#include "platform/FolderSystem.h"

#include <algorithm>
#include <cstdint>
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
        std::size_t units = 0;
        for (const char c : name) {
            const auto byte = static_cast<unsigned char>(c);
            units += (byte & 0xC0) != 0x80;
            units += byte >= 0xF0; // a character beyond the BMP takes two units
        }
        return units <= LongestName;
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
std::vector<std::uint32_t> EarlierLines(std::span<const std::string_view> lines,
                                        const std::stop_token& stop) {
    std::vector<std::uint32_t> earlier(lines.size());
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keys;
    keys.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        earlier[i] = static_cast<std::uint32_t>(i);
        if (PlaceOfLine(lines[i]) == LinePlace::Inside)
            keys.emplace_back(FolderHash(lines[i]), static_cast<std::uint32_t>(i));
        if ((i & 0xFFFF) == 0 && stop.stop_requested())
            return earlier;
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t begin = 0; begin < keys.size();) {
        std::size_t end = begin + 1;
        while (end < keys.size() && keys[end].first == keys[begin].first)
            ++end;
        // Equal hashes are compared name by name; the first of each set of equals is the earlier one.
        for (std::size_t i = begin + 1; i < end; ++i) {
            const std::vector<std::string_view> names = FolderNames(lines[keys[i].second]);
            for (std::size_t j = begin; j < i; ++j) {
                if (earlier[keys[j].second] == keys[j].second &&
                    FolderNames(lines[keys[j].second]) == names) {
                    earlier[keys[i].second] = keys[j].second;
                    break;
                }
            }
        }
        begin = end;
    }
    return earlier;
}

// Looks lines up on the disk, remembering which folders along them were found to be
// directories, so a line whose parents were seen costs one look.
class DiskLook {
public:
    explicit DiskLook(sys::TargetFolder& target) : target_(target) {}

    std::pair<LineMeets, LineFault> Line(std::string_view line) {
        std::pair<LineMeets, LineFault> result{LineMeets::Makes, LineFault::Other};
        ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
            if (!GoesDown(name))
                return true;
            const std::string_view path = line.substr(0, NameEnd(line, name));
            const bool last = !HasFolderAfter(line, path.size());
            if (!last && folders_.contains(path))
                return true;
            FolderStatus status = FolderStatus::Done;
            switch (target_.Look(path, status)) {
            case EntryKind::Directory:
            case EntryKind::LinkToDirectory:
                if (last) {
                    result.first = LineMeets::AlreadyThere;
                    return false;
                }
                Remember(path);
                return true;
            case EntryKind::Missing:
                // Everything below is missing too, and Create makes it.
                return false;
            case EntryKind::NotDirectory:
                result = {LineMeets::WillFail, LineFault::FileInTheWay};
                return false;
            case EntryKind::Failed:
                result = {LineMeets::WillFail, FaultOfStatus(status)};
                return false;
            }
            return false;
        });
        return result;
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

    sys::TargetFolder& target_;
    std::unordered_set<std::string_view> folders_;
};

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
    ListCheckOutcome outcome;
    outcome.total = lines.size();
    const std::vector<std::uint32_t> earlier = EarlierLines(lines, stop);
    // What each line met, a repeated line taking what its first one met.
    std::vector<std::uint8_t> faultOf(lines.size(), 0);
    constexpr std::uint8_t NoFault = 0xFF;
    sys::TargetFolder target{std::string(prefix)};
    DiskLook look(target);
    const bool targetGone = target.Gone();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (stop.stop_requested())
            break;
        const std::string_view line = lines[i];
        LineMeets meets = LineMeets::Makes;
        LineFault fault = LineFault::Other;
        if (const std::optional<LineFault> refusal = RefusalOfLine(line)) {
            meets = LineMeets::WillFail;
            fault = *refusal == LineFault::TooLong && targetGone ? LineFault::TargetGone : *refusal;
        } else if (targetGone) {
            meets = LineMeets::WillFail;
            fault = LineFault::TargetGone;
        }
#ifdef _WIN32
        else if (HasNameTooLongForWindows(line)) {
            meets = LineMeets::WillFail;
            fault = LineFault::TooLong;
        }
#endif
        else if (earlier[i] != i) {
            const std::uint8_t first = faultOf[earlier[i]];
            meets = first == NoFault ? LineMeets::ListedTwice : LineMeets::WillFail;
            fault = static_cast<LineFault>(first);
        } else if (PlaceOfLine(line) == LinePlace::Inside) {
            std::tie(meets, fault) = look.Line(line);
        }
        faultOf[i] = meets == LineMeets::WillFail ? static_cast<std::uint8_t>(fault) : NoFault;
        switch (meets) {
        case LineMeets::Makes:
            break;
        case LineMeets::WillFail:
            if (outcome.failing.size() < CheckedLinesKept)
                outcome.failing.push_back({i, fault, {}});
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
        outcome.done = i + 1;
        if (progress && ((i & 0x3FF) == 0 || outcome.done == lines.size()))
            progress(outcome.done);
    }
    return outcome;
}

} // namespace tesselmo
