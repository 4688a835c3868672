#include "settings/AddTaskFrm.h"

#include "app/MainFrm.h"
#include "settings/IniHelper.h"
#include "ui/ComponentAdapter.h"
#include "ui/ErrorBox.h"
#include "ui/LabelFit.h"
#include "ui/TextConv.h"
#include "ui/WindowStyle.h"
#include "ui_AddTaskFrm.h"

#include <QMouseEvent>
#include <QShowEvent>

namespace tesselmo {

using ui::Q;
using ui::S;

namespace {

std::string SlotSection(int slot) {
    return "Task" + std::to_string(slot);
}

} // namespace

TFrmAddTask::TFrmAddTask(ui::AppContext& context, const TFrmMain& main, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TFrmAddTask>()), context_(context), main_(main) {
    ui_->setupUi(this);
    // Layout files drop texts made of blanks only; the status line starts with three.
    ui_->lblMsg->setText(QStringLiteral("   "));
    ui::ApplyWindowFont(*this);
    ui::KeepLabelsFitted(*this);
    ui::MakeFixedFrame(*this, false);
    setFixedSize(374, 225);
    ui_->cbFileType->setCurrentIndex(0);

    // Only a mouse click opens the folder picker; typing and moving in with the keyboard
    // do not.
    ui_->edFrom->installEventFilter(this);
    ui_->edTo->installEventFilter(this);

    auto on = [this](QPushButton* sender, void (TFrmAddTask::*handler)(QObject*)) {
        ui::ConnectGuarded(sender, &QPushButton::clicked, this,
                           [this, sender, handler] { (this->*handler)(sender); });
    };
    on(ui_->btnAddTask, &TFrmAddTask::btnAddTaskClick);
    on(ui_->btnClean, &TFrmAddTask::btnCleanClick);
}

TFrmAddTask::~TFrmAddTask() = default;

void TFrmAddTask::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ui::CentreOnFirstShow(*this);
    ui::RunGuarded([this] { FormShow(this); });
}

bool TFrmAddTask::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == ui_->edFrom || watched == ui_->edTo) && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* edit = static_cast<QLineEdit*>(watched);
        // A click is a press and a release of the left button inside the box.
        if (mouse->button() == Qt::LeftButton && edit->rect().contains(mouse->position().toPoint())) {
            // The box finishes its own handling of the release (ending a selection drag)
            // before the modal picker takes over.
            static_cast<QObject*>(edit)->event(event);
            ui::RunGuarded([&] {
                if (watched == ui_->edFrom)
                    edFromClick(watched);
                else
                    edToClick(watched);
            });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmAddTask::FormShow(QObject*) {
    DialogLanguage = main_.Language();
    ui::TranslateWindow(*this, context_.lang, DialogLanguage);
}

void TFrmAddTask::WriteStatus(std::string_view separator, const MessageDef& message) {
    ui::SetLabelText(*ui_->lblMsg, ui::StatusMessage(context_, DialogLanguage, separator, message));
}

void TFrmAddTask::PickFolderInto(QLineEdit& edit, const QString& title) {
    if (!context_.pickFolder)
        return;
    if (const std::optional<QString> folder = context_.pickFolder(title))
        edit.setText(*folder);
}

// The two titles are fixed texts that no language file changes.
void TFrmAddTask::edFromClick(QObject*) {
    PickFolderInto(*ui_->edFrom, QStringLiteral("选择源文件目录"));
}

void TFrmAddTask::edToClick(QObject*) {
    PickFolderInto(*ui_->edTo, QStringLiteral("选择目标目录"));
}

void TFrmAddTask::btnAddTaskClick(QObject*) {
    const std::string fileType = S(ui_->cbFileType->currentText());
    const std::string from = S(ui_->edFrom->text());
    const std::string to = S(ui_->edTo->text());
    if (fileType.empty())
        return WriteStatus(" ", msg::EmptyFile);
    if (from.empty())
        return WriteStatus(" ", msg::EmptyFrom);
    if (to.empty())
        return WriteStatus(" ", msg::EmptyTo);

    for (int slot = 1; slot <= SlotCount; ++slot) {
        const std::string section = SlotSection(slot);
        if (!ReadConfigString(section, "FileType", "").empty())
            continue;
        bool stored = WriteConfigString(section, "FileType", fileType);
        stored = WriteConfigString(section, "From", from) && stored;
        stored = WriteConfigString(section, "To", to) && stored;
        // The slot number stands outside the looked-up text, so no translation can lose it.
        if (stored)
            WriteStatus("  Task " + std::to_string(slot) + "  ", msg::SaveResultTask);
        else
            WriteStatus(" ", msg::SaveFailed);
        return;
    }
    WriteStatus(" ", msg::AddTaskTip);
}

void TFrmAddTask::btnCleanClick(QObject*) {
    bool allCleaned = true;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const std::string section = SlotSection(slot);
        for (const char* key : {"FileType", "From", "To"})
            allCleaned = WriteConfigString(section, key, "") && allCleaned;
        WriteStatus(" ", allCleaned ? msg::CleanResult : msg::CleanFailed);
    }
}

} // namespace tesselmo
