/*
 * Keeps a window's inputs as they were when the lock was made, and gives them back when it goes.
 * The constructor records texts, checks and undo depths and watches for changes, which the
 * TakeBack methods reverse. Close goes further and disables what can be operated, remembering what
 * it touched. The destructor ends the watches, reverses leftover edits and lifts only what this
 * lock imposed.
 */
#include "run/RunLock.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>

namespace tesselmo::ui {

namespace {

bool Acts(const QWidget& widget) {
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QPlainTextEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget);
}

} // namespace

RunLock::RunLock(QWidget& window) : window_(window) {
    // Qt's own inner edit of a combo or spin box is closed with its box.
    for (QLineEdit* edit : window_.findChildren<QLineEdit*>()) {
        if (edit->isReadOnly() || qobject_cast<QComboBox*>(edit->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        const QString text = edit->text();
        watches_.push_back(
            connect(edit, &QLineEdit::textChanged, this, [this, edit, text] { TakeBackText(*edit, text); }));
    }
    for (QAbstractButton* box : window_.findChildren<QAbstractButton*>()) {
        if (!box->isCheckable())
            continue;
        const bool checked = box->isChecked();
        watches_.push_back(connect(box, &QAbstractButton::toggled, this,
                                   [this, box, checked] { TakeBackCheck(*box, checked); }));
    }
    for (QPlainTextEdit* list : window_.findChildren<QPlainTextEdit*>()) {
        QTextDocument* document = list->document();
        // Lists skipped here stay out of readOnlyLists_, so the destructor does not make a
        // read-only one editable.
        if (list->isReadOnly() || !document->isUndoRedoEnabled())
            continue;
        // Replacing the whole text would leave nothing to undo; read-only refuses that alone.
        list->setReadOnly(true);
        readOnlyLists_.emplace_back(list);
        // Undo steps are not merged across an unmodified state, so what is typed before
        // the run stays one step of its own.
        documents_.push_back({document, document->availableUndoSteps(), document->isModified()});
        document->setModified(false);
        // Queued, so the undo runs after the change that raised the signal is finished, not inside
        // it.
        watches_.push_back(connect(document, &QTextDocument::contentsChanged, this, [this, document] {
            QMetaObject::invokeMethod(
                this, [this, document] { TakeBackEdits(*document); }, Qt::QueuedConnection);
        }));
    }
}

RunLock::~RunLock() {
    // Off first: the undos below would otherwise set off the watches again.
    for (const QMetaObject::Connection& watch : watches_)
        disconnect(watch);
    for (const Held& held : documents_) {
        if (held.document) {
            // A queued take-back may not have run yet, so it is done here directly.
            TakeBackEdits(*held.document);
            held.document->setModified(held.wasModified);
        }
    }
    for (const QPointer<QPlainTextEdit>& list : readOnlyLists_) {
        if (list)
            list->setReadOnly(false);
    }
    for (const QPointer<QAction>& action : disabledActions_) {
        if (action)
            action->setEnabled(true);
    }
    for (const QPointer<QWidget>& widget : disabledWidgets_) {
        if (widget)
            widget->setEnabled(true);
    }
    // Comes after the enabling, since a disabled widget cannot take the focus.
    if (focus_ && focus_->isEnabled() && focus_->isVisible())
        focus_->setFocus(Qt::OtherFocusReason);
}

void RunLock::Close() {
    if (closed_)
        return;
    closed_ = true;
    // Read before the loop below, as disabling the focused widget moves the focus away.
    focus_ = window_.focusWidget();
    for (QWidget* widget : window_.findChildren<QWidget*>()) {
        // What is disabled already is not recorded, so the destructor leaves it alone; that
        // includes a child of a widget disabled earlier in this loop, which comes back with its
        // parent.
        if (widget->isWindow() || !widget->isEnabled() || !Acts(*widget))
            continue;
        widget->setEnabled(false);
        disabledWidgets_.emplace_back(widget);
    }
    for (QAction* action : window_.findChildren<QAction*>()) {
        if (!action->isEnabled())
            continue;
        action->setEnabled(false);
        disabledActions_.emplace_back(action);
    }
}

void RunLock::TakeBackText(QLineEdit& edit, const QString& text) {
    if (restoring_ || edit.text() == text)
        return;
    // setText raises textChanged itself, and the flag makes that nested call return.
    restoring_ = true;
    edit.setText(text);
    restoring_ = false;
}

void RunLock::TakeBackCheck(QAbstractButton& box, bool checked) {
    if (restoring_ || box.isChecked() == checked)
        return;
    // In an exclusive group setChecked can toggle another button, whose watch then finds the flag
    // set and leaves it.
    restoring_ = true;
    box.setChecked(checked);
    restoring_ = false;
}

void RunLock::TakeBackEdits(QTextDocument& document) {
    for (const Held& held : documents_) {
        if (held.document != &document)
            continue;
        // With 3 steps recorded and 5 now, two undos run; a further queued call finds 3 and does
        // nothing.
        while (document.availableUndoSteps() > held.undoSteps)
            document.undo();
    }
}

} // namespace tesselmo::ui
