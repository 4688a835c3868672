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

// Plain text as markup that shows it unchanged, blanks and line breaks included. A tooltip
// that looks like markup is shown as rich text, so a plain text goes through this first.
inline QString PlainTextAsHtml(const QString& text) {
    QString html = text.toHtmlEscaped();
    html.replace(u'\n', QStringLiteral("<br>"));
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + html + QStringLiteral("</p>");
}

} // namespace tesselmo::ui
