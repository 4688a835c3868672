#include "folders/FolderOps.h"

#include "folders/LineCheck.h"
#include "folders/LineNames.h"
#include "folders/ParallelRun.h"
#include "folders/WindowsNames.h"
#include "platform/FolderSystem.h"
#include "text/TextEncoding.h"
#include "text/TextLines.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>

namespace tesselmo {

namespace {

using sys::FolderStatus;
using sys::TargetFolder;

// What became of one line, and for a failed one why.
// lasting tells a failure that holds for every later line on the disk too; the folders a
// Create made for it are those of its path that end from madeFirst to madeLast, each the
// parent's end of the one below it (none when madeLast is 0).
struct LineResult {
    enum class Kind { Done, Failed, Kept, Removed };
    Kind kind = Kind::Done;
    LineFault fault = LineFault::Other;
    bool lasting = false;
    std::uint32_t madeFirst = 0;
    std::uint32_t madeLast = 0;
};

constexpr LineResult Done{LineResult::Kind::Done};
constexpr LineResult Kept{LineResult::Kind::Kept};
constexpr LineResult Removed{LineResult::Kind::Removed};
constexpr LineResult FailedFor(LineFault fault) {
    return {LineResult::Kind::Failed, fault};
}

// A failed system call in the words of LineFault; a missing folder along the path means
// the target itself went, when it has.
LineFault FaultOf(FolderStatus status, TargetFolder& target) {
    return target.Gone() ? LineFault::TargetGone : FaultOfStatus(status);
}

// Where a line's folders that this run made end in it, from the top one down; lines are
// far shorter than 4 GiB (the list's size is bounded).
struct Made {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    void Note(std::size_t end) {
        if (first == 0)
            first = static_cast<std::uint32_t>(end);
        last = static_cast<std::uint32_t>(end);
    }
};

// A failure for what the system said; a full disk or a read-only medium stays so for the
// lines after it too.
LineResult FailedWith(FolderStatus status, TargetFolder& target) {
    LineResult result = FailedFor(FaultOf(status, target));
    result.lasting = status == FolderStatus::NoSpace || status == FolderStatus::ReadOnly;
    return result;
}

// What one attempt to make a single directory found: a directory is there afterwards,
// its parent is missing, or it failed (status says why).
enum class Step { There, NoParent, Failed };

Step MakeOne(TargetFolder& target, std::string_view relative, FolderStatus& status, Made& made) {
    status = target.MakeDirectory(relative);
    if (status == FolderStatus::Done) {
        made.Note(relative.size());
        return Step::There;
    }
    if (status == FolderStatus::Missing)
        return Step::NoParent;
    // Usually "exists"; whatever the error, what counts is whether a directory is there.
    return target.IsDirectory(relative) ? Step::There : Step::Failed;
}

// The end of the parent's path within relative[0, end): the last name and the separators
// around it dropped. 0 when the parent is the target itself, which is never made.
std::size_t ParentEnd(std::string_view relative, std::size_t end) {
    while (end > 0 && sys::IsPathSeparator(relative[end - 1]))
        --end;
    while (end > 0 && !sys::IsPathSeparator(relative[end - 1]))
        --end;
    while (end > 0 && sys::IsPathSeparator(relative[end - 1]))
        --end;
    return end;
}

// Makes the folders of relative below the one that ends at made (which is there), from the
// top down, and then relative itself.
LineResult MakeBelow(TargetFolder& target, std::string_view relative, std::size_t there, Made& made) {
    std::vector<std::size_t> missing;
    for (std::size_t end = ParentEnd(relative, relative.size()); end > there; end = ParentEnd(relative, end))
        missing.push_back(end);
    FolderStatus status = FolderStatus::Done;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (MakeOne(target, relative.substr(0, *it), status, made) != Step::There)
            return FailedWith(status, target);
    }
    if (MakeOne(target, relative, status, made) != Step::There)
        return FailedWith(status, target);
    return Done;
}

// Whether making a line's first folder before the line itself is worth a try: a line whose
// first folder is new costs two calls instead of three that way, and one whose first folder
// is there costs one call more. Each first line of a name tells which it was, whichever way
// it went, and the run follows what the recent ones said. Threads share it; a stale figure
// only changes which calls are made, never what they make.
class FirstFolderOdds {
public:
    bool Worth() const { return score_.load(std::memory_order_relaxed) >= 0; }
    void Tell(bool wasNew) {
        const int score = score_.load(std::memory_order_relaxed);
        score_.store(std::clamp(score + (wasNew ? 1 : -2), -Bound, Bound), std::memory_order_relaxed);
    }

private:
    static constexpr int Bound = 16;
    std::atomic<int> score_{0};
};

// Makes the directory at relative below the target, with the missing folders along it,
// but only after a first attempt shows that the parent is missing, so a line costs one
// system call when its parent exists. Nothing is made above the line's own names. The first
// attempt tells odds, when given, whether the parent was missing.
LineResult MakeFolder(TargetFolder& target, std::string_view relative, Made& made,
                      FirstFolderOdds* odds = nullptr) {
    FolderStatus status = FolderStatus::Done;
    Step step = MakeOne(target, relative, status, made);
    if (odds)
        odds->Tell(step == Step::NoParent);
    if (step == Step::There)
        return Done;
    if (step == Step::Failed)
        return FailedWith(status, target);

    // Walk up to the first folder that exists (or can be made), then make the missing
    // ones below it from the top down.
    std::size_t end = relative.size();
    for (;;) {
        end = ParentEnd(relative, end);
        if (end == 0)
            return FailedFor(FaultOf(FolderStatus::Missing, target));
        step = MakeOne(target, relative.substr(0, end), status, made);
        if (step == Step::Failed)
            return FailedWith(status, target);
        if (step == Step::There)
            break;
    }
    return MakeBelow(target, relative, end, made);
}

// Lines this short are never refused for their length as a whole, so the system looks at
// every name before the last one in turn, and one that is missing is what it reports first.
constexpr std::size_t ShortLine = 1024;

// MakeFolder for a line whose first folder is likely new: the first of its first name on
// threads, a line with another first name than the one before it serially. Making that first folder first
// gives the same outcome: when the call makes it, it was missing, and then MakeFolder's first attempt would
// have failed on it and gone on to make it too. A line with a NUL or of great length is refused whole, before
// any name of it is looked at, so it takes MakeFolder's way alone.
LineResult MakeFolderOfNewName(TargetFolder& target, std::string_view relative, FirstFolderOdds& odds,
                               Made& made) {
    const std::string_view name = FirstFolderName(relative);
    if (!odds.Worth() || name.empty() || relative.size() >= ShortLine ||
        relative.find('\0') != std::string_view::npos)
        return MakeFolder(target, relative, made, &odds);
    // Where that first name ends in the line ("./a" of "./a/b").
    const std::size_t first = NameEnd(relative, name);
    const bool isNew = target.MakeDirectory(relative.substr(0, first)) == FolderStatus::Done;
    odds.Tell(isNew);
    if (!isNew)
        return MakeFolder(target, relative, made);
    made.Note(first);
    return MakeBelow(target, relative, first, made);
}

// Removes the directory at relative when it is empty; status holds what the system said.
RemoveStatus RemoveOne(TargetFolder& target, std::string_view relative, FolderStatus& status) {
    status = target.RemoveEmptyDirectory(relative);
    switch (status) {
    case FolderStatus::Done:
        return RemoveStatus::Removed;
    case FolderStatus::NotEmpty:
        return RemoveStatus::NotEmpty;
    case FolderStatus::Missing:
        return target.Gone() ? RemoveStatus::Failed : RemoveStatus::NotThere;
    // No folder can have such a path, so none is left behind.
    case FolderStatus::NotDirectory:
    case FolderStatus::TooLong:
    case FolderStatus::BadName:
        return RemoveStatus::NotThere;
    default:
        return RemoveStatus::Failed;
    }
}

// The path of the folder a line names, without the "." and empty names after its last name
// that goes down: "a" for "a/.", "b/./" and "a/", "c/d" for "c/d/.". Create makes that folder
// for such a line, and the system refuses to remove a path that ends in ".".
std::string_view FolderOfLine(std::string_view line) {
    std::size_t end = 0;
    ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
        if (GoesDown(name))
            end = NameEnd(line, name);
        return true;
    });
    return line.substr(0, end);
}

// Whether a line can name a folder at all here. Windows rewrites some names quietly
// (see WindowsNames.h); such a line is refused before the file system sees it: Create
// counts it as failed, and Undo has nothing of that name to remove, so it is no failure
// there. Every name that POSIX allows is a name the system takes as it is.
bool LineNamesAFolder(std::string_view line) {
#ifdef _WIN32
    return CheckWindowsLine(line) == WindowsNameFault::None;
#else
    (void)line;
    return true;
#endif
}

// Whether Undo must leave the folder a line names because the line reaches it through a
// junction or a directory link that the line itself names: what stands behind a link
// belongs to wherever the link leads, not to the list. The last name is looked at by the
// removal itself; the target folder is the user's choice and is not looked at.
bool ReachedThroughLink(TargetFolder& target, std::string_view line) {
    if constexpr (!sys::DirectoryLinksStopUndo)
        return false;
    return !ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
        const std::size_t end = NameEnd(line, name);
        return end == line.size() || !GoesDown(name) || !target.IsDirectoryLink(line.substr(0, end));
    });
}

// A line's text as an outcome keeps it: at most FailedLineTextLimit bytes, cut before a
// UTF-8 sequence that would not fit whole.
std::string ShortText(std::string_view line) {
    if (line.size() <= FailedLineTextLimit)
        return std::string(line);
    return std::string(text::CutToBytes(line, FailedLineTextLimit)) + "\xE2\x80\xA6";
}

// Runs one folder operation per line below the target and counts what it reports, in list
// order whichever thread ran the line (see ParallelRun.h).
template <typename LineOperation, typename Lasting = NoLastingErrors>
FolderOutcome RunOverLines(const LinePlan& plan, std::string_view prefix,
                           std::span<const std::string_view> lines, const FolderProgress& progress,
                           const std::stop_token& stop, LineOperation operation,
                           const Lasting& lasting = {}) {
    FolderOutcome outcome;
    outcome.total = lines.size();
    TargetFolder target{std::string(prefix)};
    RunLines<LineResult>(
        target, lines, stop, plan, operation,
        [&](std::size_t index, const LineResult& result) {
            const std::string_view line = lines[index];
            switch (result.kind) {
            case LineResult::Kind::Done:
                break;
            case LineResult::Kind::Failed:
                ++outcome.failed;
                outcome.targetGone = outcome.targetGone || result.fault == LineFault::TargetGone;
                if (outcome.failures.size() < FailedLinesKept)
                    outcome.failures.push_back(
                        {outcome.done, result.fault,
                         outcome.failures.size() < FailedLinesTold ? ShortText(line) : std::string()});
                break;
            case LineResult::Kind::Kept:
                ++outcome.kept;
                break;
            case LineResult::Kind::Removed:
                ++outcome.removed;
                break;
            }
            ++outcome.done;
            if (progress)
                progress(outcome.done);
        },
        lasting);
    return outcome;
}

// What becomes of a line that names no folder below the target, or nothing for one that
// does. The target was there before the list and goes nowhere; a link inside it cannot lead
// back to it while it is empty, as the link itself is in it.
std::optional<LineResult> LineOutsideTheTarget(TargetFolder& target, std::string_view line) {
    switch (PlaceOfLine(line)) {
    case LinePlace::GoesUp:
        return FailedFor(LineFault::GoesUp);
    case LinePlace::Target:
        return target.Gone() ? FailedFor(LineFault::TargetGone) : Done;
    case LinePlace::Inside:
        break;
    }
    return std::nullopt;
}

LineResult CreateLine(TargetFolder& target, std::string_view line, bool firstOfName, FirstFolderOdds& odds) {
    if (const std::optional<LineResult> result = LineOutsideTheTarget(target, line))
        return *result;
    // The check of a list before Create tells the same refusals (see LineCheck.h).
    if (const std::optional<LineFault> refusal = RefusalOfLine(line))
        return FailedFor(*refusal == LineFault::TooLong && target.Gone() ? LineFault::TargetGone : *refusal);
    Made made;
    LineResult result =
        firstOfName ? MakeFolderOfNewName(target, line, odds, made) : MakeFolder(target, line, made);
    result.madeFirst = made.first;
    result.madeLast = made.last;
    return result;
}

// A Create on threads that meets a full disk or a read-only medium takes back the lines that
// ran after the one the serial run would have failed first, and goes on serially from there
// (see ParallelRun.h): only the folders a line made itself are removed, from the bottom up,
// and only while they are empty.
struct CreateLasting {
    bool Holds(const LineResult& result) const {
        return result.kind == LineResult::Kind::Failed && result.lasting;
    }
    void TakeBack(TargetFolder& target, std::string_view line, const LineResult& result) const {
        for (std::size_t end = result.madeLast; end >= result.madeFirst && end > 0;
             end = ParentEnd(line, end)) {
            target.RemoveEmptyDirectory(line.substr(0, end));
            if (end == result.madeFirst)
                break;
        }
    }
};

} // namespace

std::string FolderPrefix(std::string_view folder) {
    std::string prefix(folder);
    prefix += FolderSeparator;
    return prefix;
}

std::vector<std::string_view> SplitListLines(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::size_t begin, std::size_t end, std::size_t) {
        lines.push_back(text.substr(begin, end - begin));
        return true;
    });
    return lines;
}

RemoveStatus RemoveFolder(sys::TargetFolder& target, std::string_view relative) {
    FolderStatus status = FolderStatus::Done;
    return RemoveOne(target, relative, status);
}

LinePlace PlaceOfLine(std::string_view line) {
    bool below = false;
    const bool noneUp = ForEachName(line, sys::IsPathSeparator, [&](std::string_view name) {
        if (name == "..")
            return false;
        below = below || GoesDown(name);
        return true;
    });
    if (!noneUp)
        return LinePlace::GoesUp;
    return below ? LinePlace::Inside : LinePlace::Target;
}

FolderOutcome CreateFolders(std::string_view prefix, std::span<const std::string_view> lines,
                            const FolderProgress& progress, std::stop_token stop) {
    return CreateFoldersWith(MachinePlan(), prefix, lines, progress, std::move(stop));
}

FolderOutcome CreateFoldersWith(const LinePlan& plan, std::string_view prefix,
                                std::span<const std::string_view> lines, const FolderProgress& progress,
                                std::stop_token stop) {
    FirstFolderOdds odds;
    return RunOverLines(
        plan, prefix, lines, progress, stop,
        // A serial run takes a line with a first name other than the last line's for the first
        // of its name: in a list of a new parent per line each line then costs two calls, not
        // three, as on threads; where the parents are there, the odds soon say so.
        [&odds](TargetFolder& target, std::string_view line, bool firstOfName, bool newName) {
            return CreateLine(target, line, firstOfName || newName, odds);
        },
        CreateLasting{});
}

FolderOutcome RemoveFolders(std::string_view prefix, std::span<const std::string_view> lines,
                            const FolderProgress& progress, std::stop_token stop) {
    return RemoveFoldersWith(MachinePlan(), prefix, lines, progress, std::move(stop));
}

FolderOutcome RemoveFoldersWith(const LinePlan& plan, std::string_view prefix,
                                std::span<const std::string_view> lines, const FolderProgress& progress,
                                std::stop_token stop) {
    // Undo takes a line's last folder out of its own parent, and the lines directly in the
    // target run as one group: threads seldom wait on one folder, so all of them pay.
    LinePlan removal = plan;
    removal.crowdedThreads = 0;
    return RunOverLines(removal, prefix, lines, progress, stop,
                        [](TargetFolder& target, std::string_view line) {
                            if (const std::optional<LineResult> result = LineOutsideTheTarget(target, line))
                                return *result;
                            if (!LineNamesAFolder(line))
                                return Done;
                            const std::string_view folder = FolderOfLine(line);
                            if (ReachedThroughLink(target, folder))
                                return Done;
                            FolderStatus status = FolderStatus::Done;
                            switch (RemoveOne(target, folder, status)) {
                            case RemoveStatus::Removed:
                                return Removed;
                            case RemoveStatus::NotThere:
                                return Done;
                            case RemoveStatus::NotEmpty:
                                return Kept;
                            case RemoveStatus::Failed:
                                break;
                            }
                            return FailedFor(FaultOf(status, target));
                        });
}

} // namespace tesselmo
