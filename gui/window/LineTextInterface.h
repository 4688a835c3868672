#pragma once

#include <QAccessibleWidget>

class QPlainTextEdit;
class QTextCursor;

namespace tesselmo::ui {

// What assistive technology reads of a plain text box: its text as the user sees it, with a
// line break wherever a line ends, as "\n", also where lines share a paragraph joined by
// line separators (Qt's own interface hands those over raw). Such a separator and "\n" are
// one character each, so every offset stays. Words, sentences and paragraphs are found as
// in a box of one paragraph a line: none runs across a line end.
class LineTextInterface : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit LineTextInterface(QPlainTextEdit* box);

    // Text of the box's document as read out: "\n" for each paragraph end and line separator.
    static QString WithLineBreaks(QString text);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QPlainTextEdit* Box() const;
    QTextCursor CursorAt(int offset) const;
    int Clamped(int offset) const;
    QPair<int, int> Boundaries(int offset, QAccessible::TextBoundaryType boundaryType) const;
};

} // namespace tesselmo::ui
