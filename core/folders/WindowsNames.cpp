#include "folders/WindowsNames.h"

#include "folders/LineNames.h"
#include "text/AsciiCase.h"

#include <array>

namespace tesselmo {

namespace {

bool IsReservedDevice(std::string_view name) {
    // The device is named by the part before the first dot; Win32 also ignores blanks
    // between the device name and the dot ("NUL .txt").
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    static constexpr std::array<std::string_view, 6> fixed = {"CON", "PRN",    "AUX",
                                                              "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : fixed) {
        if (EqualsIgnoringAsciiCase(stem, device))
            return true;
    }
    if (stem.size() < 4)
        return false;
    const std::string_view kind = stem.substr(0, 3);
    if (!EqualsIgnoringAsciiCase(kind, "COM") && !EqualsIgnoringAsciiCase(kind, "LPT"))
        return false;
    const std::string_view digit = stem.substr(3);
    // COM1-COM9 and LPT1-LPT9; Windows 10 and later also reserve the superscript digits
    // 1, 2 and 3 (U+00B9, U+00B2, U+00B3).
    if (digit.size() == 1)
        return digit[0] >= '1' && digit[0] <= '9';
    return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

WindowsNameFault CheckName(std::string_view name) {
    if (!GoesDown(name) || name == "..")
        return WindowsNameFault::None;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*')
            return WindowsNameFault::ForbiddenCharacter;
    }
    if (name.back() == ' ' || name.back() == '.')
        return WindowsNameFault::TrailingBlankOrDot;
    if (IsReservedDevice(name))
        return WindowsNameFault::ReservedDevice;
    return WindowsNameFault::None;
}

} // namespace

WindowsNameFault CheckWindowsLine(std::string_view line) {
    WindowsNameFault fault = WindowsNameFault::None;
    ForEachName(
        line, [](char c) { return c == '\\' || c == '/'; },
        [&](std::string_view name) {
            fault = CheckName(name);
            return fault == WindowsNameFault::None;
        });
    return fault;
}

} // namespace tesselmo
