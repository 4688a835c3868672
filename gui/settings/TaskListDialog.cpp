#include "settings/TaskListDialog.h"

#include "input/ClickFilter.h"
#include "lang/StatusMessage.h"
#include "settings/SettingsRules.h"
#include "ui_TaskListDialog.h"
#include "window/Accessibility.h"
#include "window/EditMenus.h"
#include "window/ErrorBox.h"
#include "window/LabelText.h"
#include "window/StatusLine.h"
#include "window/TextConv.h"
#include "window/WidgetWindow.h"
#include "window/WindowSetUp.h"

namespace tesselmo {

using ui::S;

TaskListDialog::TaskListDialog(ui::AppContext& context, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TaskListDialog>()), context_(context) {
    ui::SetUpWindow(*this, *ui_, ui::WindowSetUp::Dialog({374, 225}, [this] { Retranslate(); }));
    // Layout files drop texts made of blanks only; the status line starts with three.
    ui::SetLabelText(*ui_->lblMsg, QStringLiteral("   "));
    ui::PaintRed(*ui_->lblMsg);
    ui_->cbFileType->setCurrentIndex(0);
    status_.emplace(*ui_->lblMsg, context_);
    NameControls();
    // Its menus speak the language it was last shown in, as its messages do.
    ui::UseTranslatedMenus(*this, [this](const MessageDef& message) {
        return context_.lang.GetMessageText(language_, message.key, message.builtin);
    });

    // Only a mouse click opens the picker, never typing or moving in by keyboard.
    ui::OnClick(*ui_->edFrom, this, &TaskListDialog::edFromClick);
    ui::OnClick(*ui_->edTo, this, &TaskListDialog::edToClick);
    ui::ConnectGuarded(ui_->btnAddTask, &QPushButton::clicked, this, &TaskListDialog::btnAddTaskClick);
    ui::ConnectGuarded(ui_->btnClean, &QPushButton::clicked, this, &TaskListDialog::btnCleanClick);
}

TaskListDialog::~TaskListDialog() = default;

void TaskListDialog::Retranslate() {
    // Kept so that later messages match the labels on screen, even if the context's language
    // changes while the window stays open.
    language_ = context_.Language();
    ui::TranslateWindow(*this, context_.lang, language_);
    // The boxes' names are copies of the label texts, so they are taken again once the labels are
    // translated.
    NameControls();
}

void TaskListDialog::NameControls() {
    status_->Refresh();
    ui::NameAfter(*ui_->cbFileType, *ui_->lblFileType);
    ui::NameAfter(*ui_->edFrom, *ui_->lblFrom);
    ui::NameAfter(*ui_->edTo, *ui_->lblTo);
}

void TaskListDialog::WriteStatus(std::string_view separator, const MessageDef& message) {
    status_->Show(MessageStatus(separator, message, context_.MessagesIn(language_)));
}

void TaskListDialog::PickFolderInto(QLineEdit& edit, const QString& title) {
    // With no picker set a click does nothing; a picker that returns no folder leaves the box's
    // text as it was.
    if (!context_.pickFolder)
        return;
    if (const std::optional<QString> folder = context_.pickFolder(title))
        edit.setText(*folder);
}

// The two titles are fixed texts that no language file changes.
void TaskListDialog::edFromClick() {
    PickFolderInto(*ui_->edFrom, QStringLiteral("选择源文件目录"));
}

void TaskListDialog::edToClick() {
    PickFolderInto(*ui_->edTo, QStringLiteral("选择目标目录"));
}

void TaskListDialog::btnAddTaskClick() {
    // The texts go in as they stand, empty ones too; the result brings both the slot and the
    // message to show.
    const AddTaskResult result = AddTask(context_.settingsFolder, S(ui_->cbFileType->currentText()),
                                         S(ui_->edFrom->text()), S(ui_->edTo->text()));
    WriteStatus(TaskSlotSeparator(result.slot), result.message);
}

void TaskListDialog::btnCleanClick() {
    WriteStatus(" ", CleanAllTasks(context_.settingsFolder));
}

} // namespace tesselmo
