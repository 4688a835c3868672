#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QAbstractButton;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class QTextDocument;
class QWidget;

namespace tesselmo::ui {

// Closes a window to every way in while a run is in hand, so that neither the mouse, the
// keyboard, a drop nor an assistive technology's Press or text reaches the program:
// - from the start, text that anything sets into an edit box or the window's plain-text
//   lists, and a check box's check, are taken back, since Qt's accessibility interfaces
//   edit text even in a disabled box;
// - on Close (which the run calls once it has gone on long enough to be seen, so that a run
//   that ends sooner does not make the window blink), every control that acts (buttons,
//   check boxes, edit boxes, lists, combo boxes) and every menu item is disabled and looks
//   it; labels and the status line stay as they are.
// When it ends, everything it closed is open again and the keyboard focus is where it was;
// what was disabled before stays so. Input before Close is left to InputGate.
class RunLock : public QObject {
public:
    explicit RunLock(QWidget& window);
    ~RunLock() override;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // Disables the controls and menu items; once is enough.
    void Close();
    // True once the controls have been disabled.
    bool Closed() const { return closed_; }

private:
    void TakeBackText(QLineEdit& edit, const QString& text);
    void TakeBackCheck(QAbstractButton& box, bool checked);
    void TakeBackEdits(QTextDocument& document);

    QWidget& window_;
    bool closed_ = false;
    std::vector<QPointer<QWidget>> disabledWidgets_;
    std::vector<QPointer<QAction>> disabledActions_;
    std::vector<QPointer<QPlainTextEdit>> readOnlyLists_;
    QPointer<QWidget> focus_;
    struct Held {
        QPointer<QTextDocument> document;
        int undoSteps;
        bool wasModified;
    };
    std::vector<Held> documents_;
    std::vector<QMetaObject::Connection> watches_;
    bool restoring_ = false;
};

} // namespace tesselmo::ui
