/*
 * Reads the local wall clock and finds what a time picture puts between hours and minutes, with
 * the Windows user's own picture converted to UTF-8 for the same parser.
 */
#include "platform/Clock.h"

#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tesselmo {

LocalTime CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

std::string TimeSeparatorOf(std::string_view picture) {
    const std::size_t hour = picture.find_first_of("hH");
    if (hour == std::string_view::npos)
        return ":";
    std::size_t i = hour;
    while (i < picture.size() && (picture[i] == 'h' || picture[i] == 'H'))
        ++i;
    std::string separator;
    // Quotes go but the text in them stays: "HH 'h' mm" gives " h ". A picture that ends before an
    // "m", such as "HH", falls back to ":" below.
    while (i < picture.size() && picture[i] != 'm') {
        if (picture[i] != '\'')
            separator += picture[i];
        ++i;
    }
    if (separator.empty() || i >= picture.size())
        return ":";
    return separator;
}

#ifdef _WIN32
std::string UserTimeSeparator() {
    wchar_t picture[128] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIMEFORMAT, picture, 128);
    // The length counts the closing NUL: 0 is a failed call and 1 an empty picture.
    if (length <= 1)
        return ":";
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, picture, length - 1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, picture, length - 1, utf8.data(), bytes, nullptr, nullptr);
    return TimeSeparatorOf(utf8);
}
#endif

} // namespace tesselmo
