#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextBlock>

#include <functional>
#include <vector>

class QTextDocument;
class QTimer;

namespace tesselmo {

// The list's document layout: where lines share a paragraph, joined by line separators, each
// line after a separator stands where it would as a paragraph of its own. The plain layout
// steps the lines of one paragraph by their height less the font's negative leading, if it
// has one (the Windows font), but a paragraph by its full height, so lines that share one
// would stand a pixel closer each, and what goes by pixels (a page key, the line a caret is
// scrolled into view at) would land elsewhere than on the same names pasted in. Lines a long
// name wraps into keep the plain spacing, as in any paragraph. With a leading of zero or
// more nothing moves.
//
// While deferring, a wrapped paragraph of SlicedParagraph characters or more that is asked
// for before it has been laid out is answered with an estimate and laid out from the event
// loop, a slice of lines at a time, as the plain layout would lay it out at once (a
// paragraph of a million characters takes it a third of a second). Whoever defers keeps
// everyone from looking at those paragraphs' lines until settled is called: nothing may
// paint them, move a cursor through them or take input meanwhile. A paragraph keepWhole
// names (the one a caret is in) is laid out whole when asked for.
class ListDocumentLayout : public QPlainTextDocumentLayout {
public:
    static constexpr int SlicedParagraph = 128 * 1024;

    explicit ListDocumentLayout(QTextDocument* document);

    QRectF blockBoundingRect(const QTextBlock& block) const override;

    void Defer(std::function<bool(const QTextBlock&)> keepWhole, std::function<void()> settled);
    // Lays out at once whatever is still waiting and asks for it as the plain layout would.
    void StopDeferring();
    // Stops deferring and leaves what waits as never laid out.
    void Forget();
    bool Deferring() const { return static_cast<bool>(keepWhole_); }
    // True while a paragraph waits for, or is in, its layout.
    bool Pending() const { return current_.isValid() || !waiting_.empty(); }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    qreal TextWidth() const;
    bool Waits(const QTextBlock& block) const;
    QRectF Estimate(const QTextBlock& block) const;
    void Begin(const QTextBlock& block);
    // Lays lines of the paragraph in hand out until it is done or until the clock says stop.
    template <typename Stop> bool LayLines(Stop stop);
    void Finish();
    void Slice();
    // Begins the next waiting paragraph that still has no lines; false when none is left.
    bool BeginNextWaiting();
    // The paragraph in hand goes back to having no lines, and none is in hand.
    void ClearInHand();
    void Drop();

    std::function<bool(const QTextBlock&)> keepWhole_;
    std::function<void()> settled_;
    std::vector<QTextBlock> waiting_;
    QTextBlock current_;
    qreal currentWidth_ = 0;
    qreal height_ = 0;
    bool sizeChanged_ = false;
    QTimer* timer_;
};

} // namespace tesselmo
