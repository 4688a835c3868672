#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <functional>

class QDropEvent;
class QMimeData;

namespace tesselmo {

// The list's text box. A paste of a long text, by key, menu, middle click or drop from
// elsewhere, goes to takeLongPaste instead of into the document: Qt puts text in a paragraph
// at a time on the window's thread, which for tens of megabytes holds the window for a
// minute. It is handed over once the event that brought it has been handled, with the caret
// and selection where the text goes. Shorter texts, and text dragged within the list, go in
// as Qt puts them.
class ListEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    // From this many characters on a paste is long: Qt takes less in well under a tenth of
    // a second.
    static constexpr qsizetype LongPaste = 128 * 1024;

    explicit ListEdit(QWidget* parent = nullptr);

    std::function<void(const QString& text)> takeLongPaste;

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool dragWithin_ = false;
};

} // namespace tesselmo
