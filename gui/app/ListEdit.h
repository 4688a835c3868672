#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <functional>

class QDropEvent;
class QMimeData;

namespace tesselmo {

// The list's text box. A paste of many lines, by key, menu, middle click or drop from
// elsewhere, goes to takeLongPaste instead of into the document: Qt puts text in a paragraph
// at a time on the window's thread, which for tens of megabytes of names holds the window for
// a minute. It is handed over once the event that brought it has been handled, with the caret
// and selection where the text goes. Fewer lines, however long, and text dragged within the
// list go in as Qt puts them (a paste that holds a line too long to wrap at words has the
// list wrap anywhere first): what a few long lines cost is Qt's layout of those in view,
// which a document put in whole costs no less.
class ListEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    // A paste is long from this many characters and line ends on: Qt takes fewer lines in
    // about a tenth of a second.
    static constexpr qsizetype LongPaste = 128 * 1024;
    static constexpr qsizetype LongPasteLines = 8192;

    explicit ListEdit(QWidget* parent = nullptr);

    std::function<void(const QString& text)> takeLongPaste;

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool dragWithin_ = false;
};

} // namespace tesselmo
