#pragma once

#include "folders/FolderOps.h"
#include "lang/Messages.h"
#include "ui/AppContext.h"
#include "ui/StatusLine.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Ui {
class TFrmMain;
}

namespace tesselmo {

// The main window: every command of the program is given from here. Handlers read the
// controls, hand the work to the core and write the outcome into the status line.
class TFrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFrmMain(ui::AppContext& context, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // The About window that the About command shows; set by the program entry once the
    // window exists.
    void SetAboutWindow(QWidget* about) { aboutWindow_ = about; }

    // The language in force; it lives in the application context, where the other windows
    // read it.
    const std::string& Language() const { return CurrentLanguage; }

    void InitLangSelection();
    void MyClick(QObject* sender);
    void cbKeepOnTopClick(QObject* sender);
    void HomeClick(QObject* sender);
    void AboutClick(QObject* sender);
    void FormCreate(QObject* sender);
    void btnPreviewClick(QObject* sender);
    // Sees each typed character before the box does; setting key to a null character
    // discards it.
    void edNumberKeyPress(QObject* sender, QChar& key);
    void btnClearPreviewClick(QObject* sender);
    void btnBrowseClick(QObject* sender);
    void btnCreateFoldersClick(QObject* sender);
    void btnUndoClick(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Time stamp, the separator, and the message's text in the language in force.
    void WriteStatus(const MessageDef& message, std::string_view separator);
    // Every write of the status line goes through here, so that each message is also told
    // to assistive technology.
    void ShowStatus(const QString& text);
    // Accessible names and descriptions that follow the shown texts: call after every
    // change of the language or of the target label.
    void DescribeControls();
    void OpenMenuByKeyboard();
    std::string MessageText(const MessageDef& message) const;
    // Translates the window into CurrentLanguage, and says so when its file is refused.
    void TranslateToCurrentLanguage();
    // Passes each typed character of a number box through edNumberKeyPress; true when any
    // was discarded, so the box must not see the text.
    bool FilterTyped(QObject* box, const QString& text);
    // Create and Undo: the refusal without a target folder, the operation over the list's
    // lines under the busy cursor, and the end message, or the count of failed lines.
    void RunOnListedFolders(FolderOutcome (*operation)(std::string_view, std::string_view),
                            const MessageDef& done, const MessageDef& failed);

    std::unique_ptr<Ui::TFrmMain> ui_;
    std::optional<ui::StatusLine> status_;
    ui::AppContext& context_;
    QWidget* aboutWindow_ = nullptr;

    // The language in force, held in the application context for the other windows; this
    // window is its only writer.
    std::string& CurrentLanguage;

    // The chosen target folder with its separator appended, as every folder path of Create
    // and Undo starts; nothing until a Browse is confirmed. It is kept apart from the caption
    // of lblDir, which a language file may change.
    std::optional<std::string> targetPrefix_;
};

} // namespace tesselmo
