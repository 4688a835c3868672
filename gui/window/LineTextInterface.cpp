#include "window/LineTextInterface.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace tesselmo::ui {

QString LineTextInterface::WithLineBreaks(QString text) {
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

LineTextInterface::LineTextInterface(QPlainTextEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

QPlainTextEdit* LineTextInterface::Box() const {
    return static_cast<QPlainTextEdit*>(widget());
}

void* LineTextInterface::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString LineTextInterface::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return Box()->toPlainText();
    return QAccessibleWidget::text(type);
}

void LineTextInterface::setText(QAccessible::Text type, const QString& text) {
    if (type != QAccessible::Value) {
        QAccessibleWidget::setText(type, text);
        return;
    }
    if (!Box()->isReadOnly())
        Box()->setPlainText(text);
}

QAccessible::State LineTextInterface::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    if (Box()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    return state;
}

int LineTextInterface::Clamped(int offset) const {
    return std::clamp(offset, 0, characterCount());
}

QTextCursor LineTextInterface::CursorAt(int offset) const {
    QTextCursor cursor(Box()->document());
    cursor.setPosition(Clamped(offset));
    return cursor;
}

void LineTextInterface::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = Box()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int LineTextInterface::selectionCount() const {
    return Box()->textCursor().hasSelection() ? 1 : 0;
}

void LineTextInterface::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineTextInterface::removeSelection(int selectionIndex) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = Box()->textCursor();
    cursor.clearSelection();
    Box()->setTextCursor(cursor);
}

void LineTextInterface::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = CursorAt(startOffset);
    cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
    Box()->setTextCursor(cursor);
}

int LineTextInterface::cursorPosition() const {
    return Box()->textCursor().position();
}

void LineTextInterface::setCursorPosition(int position) {
    Box()->setTextCursor(CursorAt(position));
}

QString LineTextInterface::text(int startOffset, int endOffset) const {
    QTextCursor cursor = CursorAt(startOffset);
    cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
    return WithLineBreaks(cursor.selectedText());
}

QPair<int, int> LineTextInterface::Boundaries(int offset, QAccessible::TextBoundaryType boundaryType) const {
    const QTextCursor cursor = CursorAt(offset);
    const bool withinLine = boundaryType == QAccessible::WordBoundary ||
                            boundaryType == QAccessible::SentenceBoundary ||
                            boundaryType == QAccessible::ParagraphBoundary;
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    if (!withinLine || !text.contains(QChar::LineSeparator))
        return QAccessible::qAccessibleTextBoundaryHelper(cursor, boundaryType);
    // The line as a paragraph of its own, found in a document that holds just that line.
    const int at = cursor.position() - block.position();
    const qsizetype separator = at == 0 ? -1 : text.lastIndexOf(QChar::LineSeparator, at - 1);
    const int start = static_cast<int>(separator + 1);
    qsizetype end = text.indexOf(QChar::LineSeparator, at);
    if (end < 0)
        end = text.size();
    const int base = block.position() + start;
    if (boundaryType == QAccessible::ParagraphBoundary)
        return {base, block.position() + static_cast<int>(end)};
    QTextDocument line(text.mid(start, end - start));
    QTextCursor inLine(&line);
    inLine.setPosition(at - start);
    const QPair<int, int> found = QAccessible::qAccessibleTextBoundaryHelper(inLine, boundaryType);
    return {base + found.first, base + found.second};
}

QString LineTextInterface::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    const QPair<int, int> at = Boundaries(offset, boundaryType);
    const QPair<int, int> before = Boundaries(std::max(0, at.first - 1), boundaryType);
    *startOffset = before.first;
    *endOffset = before.second;
    return text(before.first, before.second);
}

QString LineTextInterface::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    const QPair<int, int> at = Boundaries(offset, boundaryType);
    const QPair<int, int> after = Boundaries(at.second, boundaryType);
    *startOffset = after.first;
    *endOffset = after.second;
    return text(after.first, after.second);
}

QString LineTextInterface::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    const QPair<int, int> at = Boundaries(offset, boundaryType);
    *startOffset = at.first;
    *endOffset = at.second;
    return text(at.first, at.second);
}

int LineTextInterface::characterCount() const {
    return Box()->document()->characterCount() - 1;
}

QRect LineTextInterface::characterRect(int offset) const {
    if (offset < 0 || offset >= characterCount())
        return {};
    const QTextCursor cursor = CursorAt(offset);
    QRect at = Box()->cursorRect(cursor);
    const QString character = text(offset, offset + 1);
    at.setWidth(character == u"\n" ? 0 : Box()->fontMetrics().horizontalAdvance(character));
    return QRect(Box()->viewport()->mapToGlobal(at.topLeft()), at.size());
}

int LineTextInterface::offsetAtPoint(const QPoint& point) const {
    const QPoint at = Box()->viewport()->mapFromGlobal(point);
    if (!Box()->viewport()->rect().contains(at))
        return -1;
    return Box()->cursorForPosition(at).position();
}

void LineTextInterface::scrollToSubstring(int /*startIndex*/, int /*endIndex*/) {
    // As Qt's own interface for this box: the view stays where the user has it.
}

QString LineTextInterface::attributes(int offset, int* startOffset, int* endOffset) const {
    // One plain text: every character is in the box's font.
    if (offset == -2)
        offset = cursorPosition();
    const int count = characterCount();
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    const QFont font = Box()->document()->defaultFont();
    QString family = font.family();
    for (const QChar special : {u'\\', u':', u',', u'=', u';', u'"'})
        family.replace(special, QStringLiteral("\\") + special);
    QString result = QStringLiteral("font-family:\"%1\";").arg(family);
    if (font.pointSize() > 0)
        result += QStringLiteral("font-size:%1pt;").arg(font.pointSize());
    result += QStringLiteral("font-style:%1;")
                  .arg(font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    result += QStringLiteral("font-weight:%1;")
                  .arg(font.weight() > QFont::Normal ? QStringLiteral("bold") : QStringLiteral("normal"));
    return result;
}

void LineTextInterface::deleteText(int startOffset, int endOffset) {
    QTextCursor cursor = CursorAt(startOffset);
    cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void LineTextInterface::insertText(int offset, const QString& text) {
    CursorAt(offset).insertText(text);
}

void LineTextInterface::replaceText(int startOffset, int endOffset, const QString& text) {
    QTextCursor cursor = CursorAt(startOffset);
    cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertText(text);
}

} // namespace tesselmo::ui
