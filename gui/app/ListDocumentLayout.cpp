#include "app/ListDocumentLayout.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <utility>

namespace tesselmo {

namespace {

// Long enough for a few hundred lines and short enough that the window answers between slices.
constexpr std::chrono::milliseconds SliceTime{25};

// For a paragraph laid out whole.
constexpr auto Never = [] { return false; };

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

// The width the plain layout gives each line of a paragraph.
qreal LineWidth(const QTextDocument& document, const QTextBlock& block, qreal textWidth) {
    qreal width = textWidth > 0 ? textWidth : qreal(INT_MAX);
    width -= 2 * document.documentMargin();
    if (document.defaultTextOption().flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        width -= QFontMetrics(block.charFormat().font()).horizontalAdvance(QChar(0x21B5));
    return width;
}

} // namespace

ListDocumentLayout::ListDocumentLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, [this] { Slice(); });
}

QRectF ListDocumentLayout::blockBoundingRect(const QTextBlock& block) const {
    auto& self = const_cast<ListDocumentLayout&>(*this);
    if (Deferring() && block.isValid() && block.isVisible()) {
        if (Waits(block)) {
            if (!keepWhole_(block))
                return Estimate(block);
            // A caret came into it: its lines are wanted now.
            if (current_ == block) {
                self.LayLines(Never);
            } else {
                self.waiting_.erase(std::find(self.waiting_.begin(), self.waiting_.end(), block));
                if (current_.isValid()) {
                    // The paragraph in hand starts over later: none may be left with part of its lines.
                    self.waiting_.insert(self.waiting_.begin(), current_);
                    self.ClearInHand();
                }
                self.Begin(block);
                self.LayLines(Never);
            }
        } else if (block.length() >= SlicedParagraph && block.layout()->lineCount() == 0 && TextWidth() > 0 &&
                   document()->defaultTextOption().wrapMode() != QTextOption::NoWrap && !keepWhole_(block)) {
            self.waiting_.push_back(block);
            timer_->start();
            return Estimate(block);
        }
    }
    const QRectF plain = QPlainTextDocumentLayout::blockBoundingRect(block);
    QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() < 2 || !SpaceLinesAsParagraphs(*layout, block.text()))
        return plain;
    // Laid out already, so this only measures the lines where they stand now.
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void ListDocumentLayout::Defer(std::function<bool(const QTextBlock&)> keepWhole,
                               std::function<void()> settled) {
    keepWhole_ = std::move(keepWhole);
    settled_ = std::move(settled);
}

void ListDocumentLayout::StopDeferring() {
    keepWhole_ = {};
    settled_ = {};
    if (current_.isValid())
        LayLines(Never);
    while (BeginNextWaiting())
        LayLines(Never);
    if (std::exchange(sizeChanged_, false))
        emit documentSizeChanged(documentSize());
    // Nothing is left for a slice, nor a size to tell.
    timer_->stop();
}

void ListDocumentLayout::Forget() {
    keepWhole_ = {};
    settled_ = {};
    timer_->stop();
    Drop();
    sizeChanged_ = false;
}

void ListDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    // The paragraphs in hand may be gone or changed: those still wanted are asked for again.
    const bool had = Pending();
    Drop();
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    if (had && Deferring())
        timer_->start();
}

// The width the view set: no wrapped line is wider, so the frame is as wide.
qreal ListDocumentLayout::TextWidth() const {
    return frameBoundingRect(nullptr).width();
}

bool ListDocumentLayout::Waits(const QTextBlock& block) const {
    return current_ == block || std::find(waiting_.begin(), waiting_.end(), block) != waiting_.end();
}

// About where the plain layout would put the paragraph's end, so that what walks paragraphs by
// their height to fill a view stops about where it would.
QRectF ListDocumentLayout::Estimate(const QTextBlock& block) const {
    const QTextDocument& document = *this->document();
    const QFontMetricsF metrics(document.defaultFont());
    const qreal width = std::max<qreal>(LineWidth(document, block, TextWidth()), metrics.maxWidth());
    const qreal lines = std::ceil(block.length() * metrics.averageCharWidth() / width);
    const qreal margin = document.documentMargin();
    QRectF rect(0, 0, TextWidth(), std::max<qreal>(lines, 1) * metrics.lineSpacing());
    if (!block.next().isValid())
        rect.adjust(0, 0, 0, margin);
    return rect;
}

void ListDocumentLayout::Begin(const QTextBlock& block) {
    current_ = block;
    currentWidth_ = TextWidth();
    height_ = 0;
    QTextLayout& layout = *block.layout();
    layout.setTextOption(document()->defaultTextOption());
    layout.beginLayout();
}

// As the plain layout lays a paragraph out, lines in the same places.
template <typename Stop> bool ListDocumentLayout::LayLines(Stop stop) {
    QTextDocument& document = *this->document();
    QTextLayout& layout = *current_.layout();
    if (currentWidth_ != TextWidth()) {
        // A new width cleared the lines so far.
        layout.endLayout();
        Begin(current_);
    }
    const qreal margin = document.documentMargin();
    const qreal width = LineWidth(document, current_, currentWidth_);
    for (int i = 0;; ++i) {
        if (i % 64 == 63 && stop())
            return false;
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(margin, height_));
        height_ += line.height();
        if (line.leading() < 0)
            height_ += std::ceil(line.leading());
    }
    Finish();
    return true;
}

void ListDocumentLayout::Finish() {
    QTextLayout& layout = *current_.layout();
    layout.endLayout();
    const int before = document()->lineCount();
    current_.setLineCount(current_.isVisible() ? layout.lineCount() : 0);
    current_ = QTextBlock();
    // Wrapped lines are never wider than the text, so only the line count can change the size.
    // It is told from the event loop: a paragraph laid out whole may have been asked for by
    // a view that is taking the size in.
    if (document()->lineCount() != before) {
        sizeChanged_ = true;
        timer_->start();
    }
}

void ListDocumentLayout::Slice() {
    if (std::exchange(sizeChanged_, false))
        emit documentSizeChanged(documentSize());
    const auto until = std::chrono::steady_clock::now() + SliceTime;
    const auto late = [&] { return std::chrono::steady_clock::now() >= until; };
    while (!late()) {
        if (!current_.isValid() && !BeginNextWaiting())
            break;
        if (!LayLines(late))
            break;
    }
    if (Pending()) {
        timer_->start();
    } else if (settled_) {
        settled_();
    }
}

bool ListDocumentLayout::BeginNextWaiting() {
    while (!waiting_.empty()) {
        const QTextBlock block = waiting_.front();
        waiting_.erase(waiting_.begin());
        if (block.isValid() && block.layout()->lineCount() == 0) {
            Begin(block);
            return true;
        }
    }
    return false;
}

void ListDocumentLayout::ClearInHand() {
    QTextLayout& layout = *current_.layout();
    layout.endLayout();
    layout.clearLayout();
    current_ = QTextBlock();
}

void ListDocumentLayout::Drop() {
    if (current_.isValid())
        ClearInHand();
    waiting_.clear();
}

} // namespace tesselmo
