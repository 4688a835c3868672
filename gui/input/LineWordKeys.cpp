/*
 * Takes over word moves, word deletes and deletion to the line's end where a line separator should
 * stop them. The filter looks a key press up in a table, Target works out where the caret should
 * stop, and Take applies it. Whenever Target has no answer, the press goes on to the box
 * unchanged.
 */
#include "input/LineWordKeys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <algorithm>
#include <optional>

namespace tesselmo::ui {

namespace {

// Word tries the box's move first and steps in only if that overshoots the line; LineEnd goes
// straight to the next separator.
enum class Reach { Word, LineEnd };

struct WordKey {
    QKeySequence::StandardKey key;
    QTextCursor::MoveOperation op; // as the box moves for the key
    bool forward;
    bool deletes;
    QTextCursor::MoveMode mode;
    Reach reach;
};

constexpr WordKey WordKeys[] = {
    {QKeySequence::MoveToNextWord, QTextCursor::WordRight, true, false, QTextCursor::MoveAnchor, Reach::Word},
    {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, false, false, QTextCursor::MoveAnchor,
     Reach::Word},
    {QKeySequence::SelectNextWord, QTextCursor::WordRight, true, false, QTextCursor::KeepAnchor, Reach::Word},
    {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, false, false, QTextCursor::KeepAnchor,
     Reach::Word},
    {QKeySequence::DeleteEndOfWord, QTextCursor::NextWord, true, true, QTextCursor::KeepAnchor, Reach::Word},
    {QKeySequence::DeleteStartOfWord, QTextCursor::PreviousWord, false, true, QTextCursor::KeepAnchor,
     Reach::Word},
    {QKeySequence::DeleteEndOfLine, QTextCursor::EndOfBlock, true, true, QTextCursor::KeepAnchor,
     Reach::LineEnd},
};

class LineWordKeyFilter : public QObject {
public:
    explicit LineWordKeyFilter(QPlainTextEdit& box) : QObject(&box), box_(box) {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        for (const WordKey& word : WordKeys) {
            if (key->matches(word.key))
                return Take(word, *key);
        }
        return false;
    }

private:
    // Where the key takes the caret in a box of one paragraph a line; none where the box's
    // own handling gets there too.
    std::optional<int> Target(const WordKey& word, const QTextCursor& cursor) const {
        // Cursor positions count over the whole document, separator indexes within the block's
        // text; base converts between them. With base 10 and the text ab, separator, cd, the
        // separator has index 2 and position 12.
        const QTextBlock block = cursor.block();
        const QString text = block.text();
        const int base = block.position();
        const int at = cursor.position() - base;
        if (word.forward) {
            const qsizetype end = text.indexOf(QChar::LineSeparator, at);
            if (end < 0)
                return std::nullopt;
            if (word.reach == Reach::LineEnd)
                return base + static_cast<int>(end);
            // The caret stands at the line's end: from 12 the target is 13, the start of cd.
            if (end == at)
                return base + at + 1;
            // The box's move is tried on a copy, so the real caret stays put; a result no further
            // than the separator means the box needs no help.
            QTextCursor own = cursor;
            own.setVisualNavigation(true);
            own.movePosition(word.op, word.mode);
            if (own.position() <= base + end)
                return std::nullopt;
            return base + static_cast<int>(end);
        }
        // A start index of -1 would search from the text's last character, so a caret at 0 must
        // not search at all.
        const qsizetype separator = at == 0 ? -1 : text.lastIndexOf(QChar::LineSeparator, at - 1);
        if (separator < 0)
            return std::nullopt;
        const int start = base + static_cast<int>(separator) + 1;
        // From 13, the start of cd, the key goes back over the separator to 12.
        if (base + at == start)
            return start - 1;
        QTextCursor own = cursor;
        own.setVisualNavigation(true);
        own.movePosition(word.op, word.mode);
        if (own.position() >= start)
            return std::nullopt;
        return start;
    }

    bool Take(const WordKey& word, QKeyEvent& key) {
        if (word.deletes && box_.isReadOnly())
            return false;
        QTextCursor cursor = box_.textCursor();
        // Words are deleted only where nothing is selected; the selection goes otherwise.
        if (word.reach == Reach::Word && word.deletes && cursor.hasSelection())
            return false;
        const std::optional<int> target = Target(word, cursor);
        if (!target)
            return false;
        key.accept();
        // For a delete the mode keeps the anchor, so this selects exactly what removeSelectedText
        // then takes out.
        cursor.setPosition(*target, word.mode);
        if (word.deletes) {
            // One edit, undone and redone as the box's own.
            cursor.removeSelectedText();
        }
        box_.setTextCursor(cursor);
        // As the box does after every key that selects.
        QClipboard* clipboard = QGuiApplication::clipboard();
        // After a delete nothing is selected, so the clipboard is left alone then.
        if (cursor.hasSelection() && clipboard->supportsSelection())
            clipboard->setText(cursor.selection().toPlainText(), QClipboard::Selection);
        return true;
    }

    QPlainTextEdit& box_;
};

} // namespace

void StopWordKeysAtLineEnds(QPlainTextEdit& box) {
    new LineWordKeyFilter(box);
}

} // namespace tesselmo::ui
