#pragma once

#include <QPlainTextDocumentLayout>

class QTextDocument;

namespace tesselmo {

// The list's document layout: where lines share a paragraph, joined by line separators, each
// line after a separator stands where it would as a paragraph of its own. The plain layout
// steps the lines of one paragraph by their height less the font's negative leading, if it
// has one (the Windows font), but a paragraph by its full height, so lines that share one
// would stand a pixel closer each, and what goes by pixels (a page key, the line a caret is
// scrolled into view at) would land elsewhere than on the same names pasted in. Lines a long
// name wraps into keep the plain spacing, as in any paragraph. With a leading of zero or
// more nothing moves.
class ListDocumentLayout : public QPlainTextDocumentLayout {
public:
    explicit ListDocumentLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

    QRectF blockBoundingRect(const QTextBlock& block) const override;
};

} // namespace tesselmo
