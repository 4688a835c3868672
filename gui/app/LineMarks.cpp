/*
 * Keeps the spans of failed lines for two sources, a run and a check, and shows them as the list's
 * extra selections. Set and Clear change the stored marks, and Hand then rebuilds the whole
 * selection list from both kinds. Marks in long paragraphs wait for a paint: the event filter on
 * the viewport works out which paragraphs are in view and calls Hand again with their range. The
 * stored vectors stay in text order, which the merge in ForEach relies on.
 */
#include "app/LineMarks.h"

#include "app/PreviewDocument.h"

#include <QColor>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>

namespace tesselmo {

QTextCharFormat FailedLineFormat() {
    QTextCharFormat format;
    format.setBackground(QColor(255, 0, 0, 64));
    format.setProperty(QTextFormat::FullWidthSelection, true);
    return format;
}

// The list is the parent and so deletes this object. Paint events go to the viewport, not to the
// list itself, hence the filter there.
LineMarks::LineMarks(QPlainTextEdit& list) : QObject(&list), list_(list) {
    list.viewport()->installEventFilter(this);
}

void LineMarks::Set(Kind kind, std::vector<std::size_t> lines) {
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    const QTextDocument& document = *list_.document();
    std::vector<Mark>& marks = kind == Kind::Run ? run_ : check_;
    marks.clear();
    QTextBlock block = document.begin();
    // Lines of a preview share paragraphs, so a line is found by where it stands in the text.
    for (const auto& [begin, end] : LinePositions(document, lines)) {
        // The block found last is reused while the line still starts inside it: a block at 0 of
        // length 11 covers 0 to 10, and a line at 11 needs a new search.
        if (!block.isValid() || block.position() + block.length() <= begin)
            block = document.findBlock(begin);
        // The paragraph's length decides, not the line's. It includes the separator, so 8191
        // characters of text are still short and 8192 are long.
        marks.push_back({begin, end, kind == Kind::Check, block.length() > LongParagraph});
    }
    const auto isLong = [](const Mark& mark) { return mark.inLongParagraph; };
    anyLong_ =
        std::any_of(run_.begin(), run_.end(), isLong) || std::any_of(check_.begin(), check_.end(), isLong);
    // Forgetting the range makes the next paint hand over long marks even if the view has not
    // moved.
    shown_ = {0, 0};
    Hand(0, 0);
    // The next paint hands over those in view.
    if (anyLong_)
        list_.viewport()->update();
}

void LineMarks::Clear(Kind kind) {
    std::vector<Mark>& marks = kind == Kind::Run ? run_ : check_;
    if (marks.empty())
        return;
    marks.clear();
    const auto isLong = [](const Mark& mark) { return mark.inLongParagraph; };
    anyLong_ =
        std::any_of(run_.begin(), run_.end(), isLong) || std::any_of(check_.begin(), check_.end(), isLong);
    // The range in view is kept, so the other kind's long marks stay on the list.
    Hand(shown_.first, shown_.second);
}

void LineMarks::Clear() {
    // Called again from the list's own change signals while the marks go.
    if (clearing_)
        return;
    clearing_ = true;
    run_.clear();
    check_.clear();
    anyLong_ = false;
    shown_ = {0, 0};
    if (!list_.extraSelections().isEmpty())
        list_.setExtraSelections({});
    clearing_ = false;
}

void LineMarks::ForEach(const std::function<void(const Mark&)>& visit) const {
    // In the order of the text; a check's mark where the run marks the line already goes.
    auto run = run_.cbegin();
    // With run marks at 0 and 20 and check marks at 10 and 20, this visits run 0, check 10 and run
    // 20; the last comes from the loop at the end.
    for (const Mark& mark : check_) {
        for (; run != run_.cend() && run->begin < mark.begin; ++run)
            visit(*run);
        if (run == run_.cend() || run->begin != mark.begin)
            visit(mark);
    }
    for (; run != run_.cend(); ++run)
        visit(*run);
}

std::vector<std::pair<int, int>> LineMarks::Marked() const {
    std::vector<std::pair<int, int>> marked;
    ForEach([&](const Mark& mark) { marked.emplace_back(mark.begin, mark.end); });
    return marked;
}

void LineMarks::Hand(int from, int to) {
    QTextDocument& document = *list_.document();
    QTextCharFormat runFormat = FailedLineFormat();
    QTextCharFormat checkFormat = runFormat;
    checkFormat.setProperty(CheckMarkProperty, true);
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(static_cast<qsizetype>(run_.size() + check_.size()));
    ForEach([&](const Mark& mark) {
        // The strict comparison with from keeps an empty line, whose begin and end are equal, at
        // the very start of the range. For the range 0 to 0 every long mark is left out, as its
        // begin is at least 0.
        if (mark.inLongParagraph && (mark.end < from || mark.begin >= to))
            return;
        QTextCursor cursor(&document);
        cursor.setPosition(mark.begin);
        cursor.setPosition(mark.end, QTextCursor::KeepAnchor);
        selections.append({cursor, mark.check ? checkFormat : runFormat});
    });
    if (!selections.isEmpty() || !list_.extraSelections().isEmpty())
        list_.setExtraSelections(selections);
}

bool LineMarks::eventFilter(QObject* /*watched*/, QEvent* event) {
    // Before the list paints, so it paints the marks in view with the rest.
    if (event->type() == QEvent::Paint && anyLong_)
        HandInView();
    return false;
}

void LineMarks::HandInView() {
    const QWidget& view = *list_.viewport();
    const QTextBlock first = list_.cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last = list_.cursorForPosition(QPoint(view.width() - 1, view.height() - 1)).block();
    if (!first.isValid() || !last.isValid())
        return;
    // Whole paragraphs are counted, so scrolling within one long paragraph leaves the range as it
    // is.
    const std::pair<int, int> inView{first.position(), last.position() + last.length()};
    if (inView == shown_)
        return;
    // Stored before Hand, whose new selections can cause another paint; that one finds the same
    // range and stops.
    shown_ = inView;
    Hand(inView.first, inView.second);
}

} // namespace tesselmo
