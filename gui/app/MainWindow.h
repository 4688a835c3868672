#pragma once

#include "app/ListCheck.h"
#include "app/ListHistory.h"
#include "folders/FolderOps.h"
#include "lang/Messages.h"
#include "lang/StatusMessage.h"
#include "run/ListDisposer.h"
#include "run/WorkerRun.h"
#include "window/AppContext.h"
#include "window/StatusLine.h"

#include <QMainWindow>
#include <QPointer>
#include <QTextOption>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QTextDocument;

namespace tesselmo {
class AboutWindow;
class LineMarks;
struct DocumentLook;
struct PreviewProgress;
} // namespace tesselmo

namespace Ui {
class MainWindow;
}

namespace tesselmo {

// The main window: every command of the program is given from here. Handlers read the
// controls, hand the work to the core and write the outcome into the status line.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(ui::AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The About window that the About command shows, whose failures to open the home page
    // this window's status line reports. Without one, the first About makes its own.
    void SetAboutWindow(AboutWindow* about);

    // The language in force, as the application context holds it.
    const std::string& Language() const { return context_.Language(); }

    // Translates every window text into the language and makes it the one in force.
    void SwitchLanguage(const std::string& language);
    void cbKeepOnTopClick();
    void HomeClick();
    void AboutClick();
    void btnPreviewClick();
    // Sees each typed character before the box does; setting key to a null character
    // discards it.
    void edNumberKeyPress(QChar& key);
    void btnClearPreviewClick();
    void btnBrowseClick();
    void btnCreateFoldersClick();
    void btnUndoClick();

    // True while Create, Undo or a Preview runs on the worker thread.
    bool Busy() const { return worker_.Busy(); }

    // The check of the list against the target.
    ListCheck& Check() { return *check_; }
    // The marks of failed lines in the list.
    const LineMarks& Marks() const { return *marks_; }

    // For an end of the program that the system will not wait for: stops a run in hand
    // after the lines in hand and waits until they are done.
    void FinishRunNow() { worker_.FinishNow(); }

signals:
    // Every text written into the status line, as it is written; progress tells the
    // updates of a run in progress from the messages.
    void StatusShown(const QString& text, bool progress);

protected:
    // Closing while a run is in hand stops it, waits for it and then closes.
    void closeEvent(QCloseEvent* event) override;

private:
    // A message that stands alone, after its separator, in the language in force.
    void WriteStatus(const MessageDef& message, std::string_view separator);
    // Accessible names and descriptions that follow the shown texts: call after every
    // change of the language or of the target label.
    void DescribeControls();
    // Makes folder the target, as a confirmed Browse does; a dropped folder comes here too.
    void ChooseTarget(const QString& folder);
    // The target label's context menu, at a point of the label: open the target folder in
    // the file manager, while there is one.
    void ShowTargetMenu(const QPoint& at);
    // Hands the target folder to the desktop's file manager; says so when it cannot.
    void OpenTargetFolder();
    // One item in the Language menu per language file, each switching to its language.
    void FillLanguageMenu();
    std::string MessageText(const MessageDef& message) const;
    // Every message's text in the language in force, as the core composes the status line from them.
    MessageLookup Messages() const;
    // Translates the window into the language in force, and says so when its file is refused.
    void Retranslate();
    // Create and Undo: the refusal without a target folder, the operation over the list's
    // lines on the worker thread with its progress shown, and the end message: done, the
    // count of failed lines, or how far it got when it was stopped.
    void RunOnListedFolders(const ui::FolderOperation& operation, FolderCommand command);
    // Marks the failed lines that an outcome kept in the list, until the list changes.
    void MarkFailedLines(const std::vector<FailedLine>& failures);
    // Connects a control's signal to a handler that runs guarded, when the worker admits it.
    template <typename Sender, typename Signal>
    void Wire(Sender* sender, Signal signal, void (MainWindow::*handler)());
    // Puts a document into the list in one step, the list at its top; the one it held
    // before is deleted off this thread.
    void SetListDocument(std::unique_ptr<QTextDocument> document);
    // Puts a document into the list as it is, the marks and the check of the one before gone.
    void PutListDocument(QTextDocument& document);
    // The same, with the caret and the view of a step of the list's history.
    void ShowListDocument(QTextDocument& document, const ListHistory::Caret& caret);
    // Deletes a document that is out of the list off this thread.
    void DisposeListDocument(QTextDocument& document);
    // A long paste in place of the selection, built off this thread as a preview is and put
    // into the list in one step, undone and redone in one; Escape stops it.
    void PasteLong(const QString& pasted);
    // How far a Preview or a long paste has come, in the status line.
    void ShowListProgress(const PreviewProgress& progress, const MessageLookup& messages);
    // The look of a new document for the list.
    DocumentLook ListLook() const;
    // Empties the list as Clear Preview does: no text, nothing to undo.
    void EmptyList();

    std::unique_ptr<Ui::MainWindow> ui_;
    std::optional<ui::StatusLine> status_;
    ui::AppContext& context_;
    QPointer<AboutWindow> aboutWindow_;

    // The chosen target folder with its separator appended, as every folder path of Create
    // and Undo starts; nothing until a Browse is confirmed. It is kept apart from the caption
    // of lblDir, which a language file may change.
    std::optional<std::string> targetPrefix_;
    // How the list wraps a document without long lines.
    QTextOption::WrapMode wordsWrap_ = QTextOption::WrapAtWordBoundaryOrAnywhere;
    // The failed lines' marks in the list, owned by the list.
    LineMarks* marks_ = nullptr;

    ui::ListDisposer disposer_{context_.startThread};
    // Replacements of the whole list that undo and redo; gone before the documents it keeps.
    std::optional<ListHistory> history_;
    // The list checked against the target while it is edited.
    std::optional<ListCheck> check_;
    // Declared last, so that a run still in hand ends before anything it may use goes.
    ui::WorkerRun worker_{*this, context_.monotonic, context_.startThread};
};

} // namespace tesselmo
