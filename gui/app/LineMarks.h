#pragma once

#include <QList>
#include <QObject>
#include <QTextCharFormat>
#include <QTextEdit>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class QPlainTextEdit;

namespace tesselmo {

// How a line that failed, or will fail, is marked in the list: a translucent red across
// the whole line, so it shows on light and dark palettes alike and the text stays legible.
QTextCharFormat FailedLineFormat();

// The marks of failed lines in the list: those of the last run, and those of the lines the
// check expects to fail, until the list changes. A line the run marks takes no second mark
// from the check.
//
// A mark in a paragraph longer than LongParagraph characters is handed to the list only
// while its paragraph is in view: the list lays out the whole paragraph of every mark it
// takes, at once, which for a line of a million characters costs seconds and tens of
// megabytes, whereas the paragraphs in view are laid out for painting anyway. Every other
// mark is handed over at once, so a mark costs the same whatever the length of its line.
class LineMarks : public QObject {
public:
    enum class Kind { Run, Check };

    // Longer than any name or path a file system keeps, so a line that could name a folder
    // is always marked at once.
    static constexpr int LongParagraph = 8192;

    // Marks of the check carry this in their format, so they can be told from a run's.
    static constexpr int CheckMarkProperty = QTextFormat::UserProperty + 31;

    explicit LineMarks(QPlainTextEdit& list);

    // Replaces the marks of kind by one per line, lines counted as ListText splits them
    // (see LinePositions); they need not be sorted, and lines past the end are left out.
    void Set(Kind kind, std::vector<std::size_t> lines);
    void Clear(Kind kind);
    // Both kinds, as for a new document.
    void Clear();

    // The spans (first character, just past the last) that are marked, handed to the list
    // or waiting until their paragraph is in view, in the order of the text.
    std::vector<std::pair<int, int>> Marked() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Mark {
        int begin;
        int end;
        bool check;
        bool inLongParagraph;
    };

    // Visits the marks in the order of the text, but a check's where the run marks the line.
    void ForEach(const std::function<void(const Mark&)>& visit) const;
    // Hands the list every mark of a short paragraph and those of long paragraphs in
    // [from, to); from == to hands none of the latter.
    void Hand(int from, int to);
    // Before a paint: hands over the marks of long paragraphs now in view, if they changed.
    void HandInView();

    QPlainTextEdit& list_;
    // Each kind's marks, in the order of the text.
    std::vector<Mark> run_;
    std::vector<Mark> check_;
    bool anyLong_ = false;
    // The marks of long paragraphs the list holds now, as the range of characters in view.
    std::pair<int, int> shown_{0, 0};
    bool clearing_ = false;
};

} // namespace tesselmo
