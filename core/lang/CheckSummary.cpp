#include "lang/CheckSummary.h"

namespace tesselmo {

std::string CheckSummary(const ListCheckOutcome& outcome, const MessageLookup& text,
                         std::string_view groupSeparator) {
    std::string summary;
    const auto add = [&](std::size_t count, const MessageDef& message) {
        if (count == 0)
            return;
        if (!summary.empty())
            summary += ", ";
        summary += GroupedCount(count, groupSeparator) + " " + text(message);
    };
    add(outcome.willFail, msg::CheckWillFail);
    add(outcome.alreadyThere, msg::CheckAlreadyThere);
    add(outcome.listedTwice, msg::CheckListedTwice);
    return summary;
}

std::string CheckedLineNote(LineMeets meets, LineFault fault, const MessageLookup& text) {
    switch (meets) {
    case LineMeets::WillFail:
        return text(msg::CheckLineWillFail) + " " + text(FaultMessage(fault));
    case LineMeets::AlreadyThere:
        return text(msg::CheckLineThere);
    case LineMeets::ListedTwice:
        return text(msg::CheckLineTwice);
    case LineMeets::Makes:
        break;
    }
    return {};
}

} // namespace tesselmo
