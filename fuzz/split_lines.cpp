// Any list text: its lines hold no line breaks, keep every other character in order, and
// only an empty piece after the last line break is dropped.

#include "folders/FolderOps.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = tesselmo::SplitListLines(text);

    // The same text with every CRLF and CR written as LF.
    std::string normalised;
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            normalised += '\n';
            ++breaks;
        } else {
            normalised += text[i];
        }
    }
    const bool endsInBreak = !normalised.empty() && normalised.back() == '\n';
    const std::size_t expected = text.empty() ? 0 : breaks + (endsInBreak ? 0 : 1);
    if (lines.size() != expected)
        std::abort();

    std::string joined;
    for (const auto line : lines) {
        if (line.find_first_of("\r\n") != std::string_view::npos)
            std::abort();
        joined += line;
        joined += '\n';
    }
    if (!endsInBreak && !joined.empty())
        joined.pop_back();
    if (joined != normalised)
        std::abort();
    return 0;
}
