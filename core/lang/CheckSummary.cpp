/*
 * Puts the outcome of a list check into words: one function joins the counts for the whole list,
 * the other explains a single line, and both take their wording from the caller's lookup.
 */
#include "lang/CheckSummary.h"

namespace tesselmo {

std::string CheckSummary(const ListCheckOutcome& outcome, const MessageLookup& text,
                         std::string_view groupSeparator) {
    std::string summary;
    // One line takes its own form of the text; a language file that has none yet says its
    // text for many.
    const auto add = [&](std::size_t count, const MessageDef& many, const MessageDef& one) {
        if (count == 0)
            return;
        // The comma depends on what is already written, so a skipped zero count leaves none
        // behind: counts 0, 3 and 1 give two parts with one comma between them.
        if (!summary.empty())
            summary += ", ";
        summary += GroupedCount(count, groupSeparator) + " " +
                   (count == 1 ? TextOrFormer(one, many, text) : text(many));
    };
    add(outcome.willFail, msg::CheckWillFail, msg::CheckWillFailOne);
    add(outcome.alreadyThere, msg::CheckAlreadyThere, msg::CheckAlreadyThereOne);
    add(outcome.listedTwice, msg::CheckListedTwice, msg::CheckListedTwiceOne);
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
    // Makes ends here, as would a value that has no case above.
    return {};
}

} // namespace tesselmo
