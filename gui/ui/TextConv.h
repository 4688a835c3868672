/*
 * Converts between UTF-8 and QString; the view's length is passed on, so it needs no terminator.
 */
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tesselmo::ui {

inline QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string S(const QString& text) {
    return text.toStdString();
}

} // namespace tesselmo::ui
