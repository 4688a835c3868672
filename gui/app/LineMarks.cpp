#include "app/LineMarks.h"

#include "app/PreviewDocument.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace tesselmo {

QTextCharFormat FailedLineFormat() {
    QTextCharFormat format;
    format.setBackground(QColor(255, 0, 0, 64));
    format.setProperty(QTextFormat::FullWidthSelection, true);
    return format;
}

QList<QTextEdit::ExtraSelection> LineMarks(QTextDocument& document, std::vector<std::size_t> lines,
                                           const QTextCharFormat& format) {
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    QList<QTextEdit::ExtraSelection> marks;
    // Lines of a preview share paragraphs, so a line is found by where it stands in the text.
    for (const auto& [begin, end] : LinePositions(document, lines)) {
        QTextCursor cursor(&document);
        cursor.setPosition(begin);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        marks.append({cursor, format});
    }
    return marks;
}

} // namespace tesselmo
