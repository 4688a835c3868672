// Any prefix, postfix, count and start text: one of the three outcomes, and names that
// are exactly prefix, number and postfix.

#include "FuzzInput.h"
#include "naming/IntConversion.h"
#include "naming/NameList.h"

#include <cstdlib>

// Five fields drive one BuildNameList call, and its result is checked against those same inputs.
// Names may come only with the Names kind, as many as the count asks for. What stands between the
// trimmed prefix and postfix must read back as the start plus the name's index.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto f = tesselmo::fuzz::Fields(data, size, 5);
    // The lowest bit of the last field's first byte switches padding: '1' (0x31) pads, '0' (0x30)
    // and an empty field do not.
    const bool pad = !f[4].empty() && (f[4][0] & 1);
    // Keep each run short: the size limit itself is covered by the tests.
    if (const auto count = tesselmo::TryStrToInt(f[2]); count && *count > 5000)
        return 0;

    const auto result = tesselmo::BuildNameList(f[0], f[1], f[2], f[3], pad);
    using Kind = tesselmo::NameListResult::Kind;
    if (result.kind != Kind::Names && !result.names.empty())
        std::abort();
    if (result.kind == Kind::Names) {
        const auto count = tesselmo::TryStrToInt(f[2]);
        const auto start = tesselmo::TryStrToInt(f[3]);
        if (!count || !start)
            std::abort();
        const std::size_t expected = *count > 0 ? static_cast<std::size_t>(*count) : 0;
        if (result.names.size() != expected)
            std::abort();
        const std::string_view head = tesselmo::TrimControlAndBlank(f[0]);
        const std::string_view tail = tesselmo::TrimControlAndBlank(f[1]);
        for (std::size_t i = 0; i < result.names.size(); ++i) {
            const std::string& name = result.names[i];
            // The extra 1 demands at least one character of number and keeps the subtractions
            // below from wrapping. With "a" and "b", "a007b" leaves "007", which reads back as 7.
            if (name.compare(0, head.size(), head) != 0 || name.size() < head.size() + tail.size() + 1 ||
                name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
                std::abort();
            const std::string number = name.substr(head.size(), name.size() - head.size() - tail.size());
            const auto back = tesselmo::TryStrToInt(number);
            // Added in 64 bits, so a start near INT32_MAX cannot overflow in the check itself.
            if (!back || *back != static_cast<std::int64_t>(*start) + static_cast<std::int64_t>(i))
                std::abort();
        }
    }
    return 0;
}
