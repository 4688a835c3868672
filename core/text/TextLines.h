#pragma once

#include <cstddef>
#include <string_view>

namespace tesselmo {

// The lines of a text, as every reader of lines in the program splits them: CRLF, CR and
// LF each end a line, and the empty piece after a final line break is no line, so an
// empty text has none. visit(begin, end, breakLength) is called for each line in order:
// [begin, end) is the line without its break, which is breakLength bytes long (0 on a last
// line without one). The walk stops early when visit returns false.
template <typename Visit> void ForEachLine(std::string_view text, Visit&& visit) {
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        const std::size_t breakLength = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        if (!visit(begin, i, breakLength))
            return;
        i += breakLength - 1;
        begin = i + 1;
    }
    if (begin < text.size())
        visit(begin, text.size(), std::size_t{0});
}

} // namespace tesselmo
