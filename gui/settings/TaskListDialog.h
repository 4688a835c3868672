#pragma once

#include "lang/Messages.h"
#include "window/AppContext.h"
#include "window/StatusLine.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Ui {
class TaskListDialog;
}

class QLineEdit;

namespace tesselmo {

// Keeps up to twenty tasks (a file type, a source and a target folder) in the slots
// Task1 to Task20 of the settings file.
class TaskListDialog : public QWidget {
    Q_OBJECT

public:
    explicit TaskListDialog(ui::AppContext& context, QWidget* parent = nullptr);
    ~TaskListDialog() override;

    // Translates the dialog into the language in force, which its messages then use.
    void Retranslate();
    void edFromClick();
    void edToClick();
    void btnAddTaskClick();
    void btnCleanClick();

private:
    void WriteStatus(std::string_view separator, const MessageDef& message);
    void PickFolderInto(QLineEdit& edit, const QString& title);
    // The boxes are named after the labels beside them, in the language shown.
    void NameControls();

    std::unique_ptr<Ui::TaskListDialog> ui_;
    ui::AppContext& context_;
    std::optional<ui::StatusLine> status_;

    // The language the dialog was last shown in; its messages are looked up in it.
    std::string language_;
};

} // namespace tesselmo
