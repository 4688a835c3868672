#include "app/ListDocumentLayout.h"

#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace tesselmo {

namespace {

// Moves each line that follows a line separator to just below the line before it, and the
// lines after it along; true when one moved. Running it again on its own outcome moves
// nothing, so it runs whenever the block's rectangle is asked for, after any relayout.
bool SpaceLinesAsParagraphs(QTextLayout& layout, const QString& text) {
    qreal shift = 0;
    bool moved = false;
    for (int i = 1; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        const QTextLine before = layout.lineAt(i - 1);
        qreal y = line.y() + shift;
        const int start = line.textStart();
        if (start > 0 && start <= text.size() && text.at(start - 1) == QChar::LineSeparator) {
            // A paragraph of its own would start at the full, rounded height of the one above.
            const qreal own = before.y() + std::ceil(before.height());
            shift += own - y;
            y = own;
        }
        if (y != line.y()) {
            line.setPosition(QPointF(line.x(), y));
            moved = true;
        }
    }
    return moved;
}

} // namespace

QRectF ListDocumentLayout::blockBoundingRect(const QTextBlock& block) const {
    const QRectF plain = QPlainTextDocumentLayout::blockBoundingRect(block);
    QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() < 2 || !SpaceLinesAsParagraphs(*layout, block.text()))
        return plain;
    // Laid out already, so this only measures the lines where they stand now.
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

} // namespace tesselmo
