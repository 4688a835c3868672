#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tesselmo {

// A moment of the local wall clock, as far as status messages show it.
struct LocalTime {
    int hour = 0; // 0..23
    int minute = 0;
    int second = 0;
};

// Windows take their clock as a function so that tests can fix the time.
using Clock = std::function<LocalTime()>;

LocalTime CurrentLocalTime();

// The separator of hours and minutes in a time picture of the kind Windows locales and
// QLocale give ("HH:mm:ss", "H.mm", "HH 'h' mm", "h:mm tt"): what stands between the hour
// field and the minute field, quotes dropped. ":" when the picture shows none.
std::string TimeSeparatorOf(std::string_view picture);

#ifdef _WIN32
// The time separator of the user's locale, with the user's own changes to it (Region
// settings): from the locale's time picture, since the old separator entry of the locale
// is no longer kept up to date by Windows.
std::string UserTimeSeparator();
#endif

} // namespace tesselmo
