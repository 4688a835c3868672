#pragma once

#include "folders/LineCheck.h"
#include "lang/StatusMessage.h"

#include <string>
#include <string_view>

namespace tesselmo {

// What the list's tooltip and accessible description say after a check: "n " and
// CheckWillFail, "n " and CheckAlreadyThere, "n " and CheckListedTwice, for each kind found,
// joined by ", ", the counts grouped as the status line's are; a count of 1 takes the text's
// ...One form (CheckWillFailOne, ...). Empty when every line is new.
std::string CheckSummary(const ListCheckOutcome& outcome, const MessageLookup& text,
                         std::string_view groupSeparator);

// What a marked line's tooltip says of it: CheckLineWillFail, one blank and why; or
// CheckLineThere; or CheckLineTwice. Empty for a line Create would make.
std::string CheckedLineNote(LineMeets meets, LineFault fault, const MessageLookup& text);

} // namespace tesselmo
