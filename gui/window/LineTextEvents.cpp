#include "window/LineTextEvents.h"

#include "window/LineTextInterface.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace tesselmo::ui {

namespace {

class TextChangeEvents : public QObject {
public:
    explicit TextChangeEvents(QPlainTextEdit& box) : QObject(&box), box_(box) {
        for (QObject* child : box.children()) {
            if (child->inherits("QWidgetTextControl"))
                control_ = child;
        }
        Follow();
        // The box's control says textChanged while it takes a new document, before it connects
        // its own report of changes to it, so this one is connected first and runs first.
        connect(&box, &QPlainTextEdit::textChanged, this, [this] {
            if (box_.document() != document_)
                Follow();
        });
    }

private:
    void Follow() {
        if (document_)
            disconnect(document_, &QTextDocument::contentsChange, this, &TextChangeEvents::Changed);
        document_ = box_.document();
        connect(document_, &QTextDocument::contentsChange, this, &TextChangeEvents::Changed);
        SilenceControl();
    }

    // The control connects its report again whenever it is given text (setPlainText) or a
    // document, so it is taken off again at each change, before it would run.
    void SilenceControl() {
        if (control_ && document_)
            disconnect(document_, &QTextDocument::contentsChange, control_, nullptr);
    }

    void Changed(int from, int removed, int added) {
        SilenceControl();
        // Qt delivers no accessibility event while it is inactive, and copying the changed text
        // out of a long list costs: only while someone listens.
        if (!QAccessible::isActive())
            return;
        const QTextDocument& document = *document_;
        QTextCursor inserted(document_);
        inserted.setPosition(from);
        // A new document reports one character more than it holds.
        inserted.setPosition(std::min(document.characterCount() - 1, from + added), QTextCursor::KeepAnchor);
        const QString text = LineTextInterface::WithLineBreaks(inserted.selectedText());
        // The removed text is gone by now; its length is what a reader needs to keep count.
        const QString gone(removed, u' ');
        if (removed == 0) {
            QAccessibleTextInsertEvent event(&box_, from, text);
            QAccessible::updateAccessibility(&event);
        } else if (added == 0) {
            QAccessibleTextRemoveEvent event(&box_, from, gone);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(&box_, from, gone, text);
            QAccessible::updateAccessibility(&event);
        }
    }

    QPlainTextEdit& box_;
    QPointer<QTextDocument> document_;
    QObject* control_ = nullptr;
};

} // namespace

void TellTextChangesAsLines(QPlainTextEdit& box) {
    new TextChangeEvents(box);
}

} // namespace tesselmo::ui
