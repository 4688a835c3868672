// Any section, key, value and INI text: a write that is accepted reads back as the value
// written, adds at most two lines, and writing it again changes nothing.

#include "FuzzInput.h"
#include "text/IniFile.h"
#include "text/TextEncoding.h"

#include <cstdlib>

namespace {

std::size_t CountLines(std::string_view text) {
    return tesselmo::ini::SplitLines(text).size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesselmo;
    const auto f = fuzz::Fields(data, size, 4);
    const std::string& section = f[0];
    const std::string& key = f[1];
    const std::string& value = f[2];
    const std::string text = text::Decode(f[3]).utf8;

    const auto written = ini::SetValue(text, section, key, value);
    if (!written) {
        const std::string_view breaks("\r\n\0", 3);
        const std::string_view trimmedKey = ini::TrimName(key);
        if (value.find_first_of(breaks) == std::string::npos &&
            section.find_first_of(breaks) == std::string::npos &&
            key.find_first_of(breaks) == std::string::npos && key.find('=') == std::string::npos &&
            !trimmedKey.empty() && trimmedKey.front() != '[' && !ini::TrimName(section).empty())
            std::abort(); // refused although nothing in it could break a line
        return 0;
    }
    const auto back = ini::FindValue(*written, section, key);
    if (!back || *back != text::CutToUtf16Units(value, ini::MaxValueUnits))
        std::abort();
    // At most a section line and a key line are new.
    if (CountLines(*written) > CountLines(text) + 2)
        std::abort();
    // Writing the same again changes nothing.
    const auto again = ini::SetValue(*written, section, key, value);
    if (!again || *again != *written)
        std::abort();
    return 0;
}
