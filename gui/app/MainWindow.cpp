#include "app/MainWindow.h"

#include "BuildSettings.h"
#include "about/AboutWindow.h"
#include "app/LineMarks.h"
#include "app/ListEdit.h"
#include "app/LongLineWrap.h"
#include "app/PreviewDocument.h"
#include "folders/FolderOps.h"
#include "input/DropView.h"
#include "input/FolderDrop.h"
#include "input/KeyPressFilter.h"
#include "input/LineSelect.h"
#include "input/LineWordKeys.h"
#include "input/MenuKey.h"
#include "lang/StatusMessage.h"
#include "naming/NameList.h"
#include "ui_MainWindow.h"
#include "window/Accessibility.h"
#include "window/EditMenus.h"
#include "window/ElidedLabel.h"
#include "window/ErrorBox.h"
#include "window/LabelText.h"
#include "window/LineTextEvents.h"
#include "window/MenuText.h"
#include "window/StatusLine.h"
#include "window/TextConv.h"
#include "window/WidgetWindow.h"
#include "window/WindowSetUp.h"
#include "window/WindowStyle.h"

#include <QCloseEvent>
#include <QColor>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tesselmo {

using ui::Q;
using ui::S;

template <typename Sender, typename Signal>
void MainWindow::Wire(Sender* sender, Signal signal, void (MainWindow::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { worker_.Admit([&] { ui::RunGuarded([&] { (this->*handler)(); }); }); });
}

MainWindow::MainWindow(ui::AppContext& context, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::MainWindow>()), context_(context) {
    ui::SetUpWindow(*this, *ui_, ui::WindowSetUp::MainWindow());
    ui::PaintRed(*ui_->lblMsg);
    // Layout files drop texts made of blanks only; the status line starts with four.
    ui::SetLabelText(*ui_->lblMsg, QStringLiteral("    "));
    status_.emplace(*ui_->lblMsg, context_);
    connect(&*status_, &ui::StatusLine::Shown, this, &MainWindow::StatusShown);
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowIcon(ui::ProgramIcon());
    // Unshown, as menus show no hints, but a language file may replace it.
    ui_->Home->setStatusTip(QString::fromUtf8(MakerSiteAddress));

    ui::OpenMenuOnF10(*this, *ui_->Language);

    auto* drop = new ui::FolderDrop(
        *this, [this] { return Busy(); },
        [this](const std::optional<QString>& folder) {
            ui::RunGuarded([&] {
                if (folder)
                    ChooseTarget(*folder);
                else
                    WriteStatus(msg::DropNotFolder, "  ");
            });
        });
    for (QWidget* box : {static_cast<QWidget*>(ui_->edPrefix), static_cast<QWidget*>(ui_->edPostfix),
                         static_cast<QWidget*>(ui_->edNumber), static_cast<QWidget*>(ui_->edStartingNumber),
                         ui_->memPreview->viewport()})
        drop->Watch(*box);
    ui_->lblDir->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->lblDir, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ui::RunGuarded([&] { ShowTargetMenu(at); }); });
    // The edit boxes', the list's and the scroll bars' menus speak the language in force.
    ui::UseTranslatedMenus(*this, [this](const MessageDef& message) { return MessageText(message); });
    // So does the error box's button, which is the picker's OK.
    ui::SetErrorBoxButtonText(
        [this] { return Q(context_.lang.GetTranslation(context_.Language(), "btnOK.Caption")); });
    ui::SelectLineOnTripleClick(*ui_->memPreview);
    ui::StopWordKeysAtLineEnds(*ui_->memPreview);
    ui::KeepViewOnDrop(*ui_->memPreview);
    ui::TellTextChangesAsLines(*ui_->memPreview);
    disposer_.HoldInputWhileDeleting(*ui_->memPreview->viewport());
    KeepNotedLineCounts(*ui_->memPreview);
    wordsWrap_ = ui_->memPreview->wordWrapMode();
    marks_ = new LineMarks(*ui_->memPreview);
    history_.emplace(
        nullptr,
        [this](QTextDocument& document, const ListHistory::Caret& caret) {
            ShowListDocument(document, caret);
        },
        [this](QTextDocument* document) { DisposeListDocument(*document); });
    ui_->memPreview->takeLongPaste = [this](const QString& text) {
        worker_.Admit([&] { ui::RunGuarded([&] { PasteLong(text); }); });
    };
    check_.emplace(
        *ui_->memPreview, *marks_, context_, [this] { return targetPrefix_; },
        [this] { return worker_.Busy(); }, [this] { return Messages(); });
    // A document of ours from the start, so whatever the user types in goes off this thread too.
    EmptyList();
    ui::OnKeyPress(*ui_->edNumber, this, &MainWindow::edNumberKeyPress);
    ui::OnKeyPress(*ui_->edStartingNumber, this, &MainWindow::edNumberKeyPress);

    Wire(ui_->cbKeepOnTop, &QCheckBox::clicked, &MainWindow::cbKeepOnTopClick);
    Wire(ui_->About, &QAction::triggered, &MainWindow::AboutClick);
    Wire(ui_->Home, &QAction::triggered, &MainWindow::HomeClick);
    Wire(ui_->btnPreview, &QPushButton::clicked, &MainWindow::btnPreviewClick);
    Wire(ui_->btnClearPreview, &QPushButton::clicked, &MainWindow::btnClearPreviewClick);
    Wire(ui_->btnBrowse, &QPushButton::clicked, &MainWindow::btnBrowseClick);
    Wire(ui_->btnCreateFolders, &QPushButton::clicked, &MainWindow::btnCreateFoldersClick);
    Wire(ui_->btnUndo, &QPushButton::clicked, &MainWindow::btnUndoClick);
    // Marks of failed lines hold only for the list they were made on.
    connect(ui_->memPreview, &QPlainTextEdit::textChanged, this, [this] {
        marks_->Clear();
        check_->ListChanged();
    });

    // A run the system gives no thread for leaves the window as it was.
    worker_.onRefused = [this] { WriteStatus(msg::RunRefused, "  "); };
    // No check while a command runs; each run's end checks the list anew.
    worker_.onRunning = [this](bool running) { running ? check_->Stop() : check_->CheckNow(); };

    ui::RunGuarded([this] {
        SwitchLanguage("English");
        FillLanguageMenu();
    });
}

MainWindow::~MainWindow() {
    ui::SetErrorBoxButtonText({});
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (worker_.PutOffClose()) {
        event->ignore();
        return;
    }
    check_->StopAndWait();
    QMainWindow::closeEvent(event);
}

std::string MainWindow::MessageText(const MessageDef& message) const {
    return context_.lang.GetMessageText(context_.Language(), message.key, message.builtin);
}

MessageLookup MainWindow::Messages() const {
    return context_.MessagesIn(context_.Language());
}

void MainWindow::WriteStatus(const MessageDef& message, std::string_view separator) {
    status_->Show(MessageStatus(separator, message, Messages()));
}

void MainWindow::DescribeControls() {
    status_->Refresh();
    ui::NameAfter(*ui_->edPrefix, *ui_->lblPrefix);
    ui::NameAfter(*ui_->edPostfix, *ui_->lblPostfix);
    ui::NameAfter(*ui_->edNumber, *ui_->lblNumber);
    ui::NameAfter(*ui_->edStartingNumber, *ui_->lblStartingNumber);
    ui::NameAfter(*ui_->memPreview, *ui_->gbPreview);
    // The whole chosen folder, even where the label cuts it short, is read as its description.
    ui::NameAfter(*ui_->lblDir, *ui_->gbCreateFoldersIn);
    ui_->lblDir->setAccessibleDescription(targetPrefix_ ? Q(*targetPrefix_) : ui_->lblDir->text());
    ui_->lblDir->SetToolTipNote(targetPrefix_ ? Q(MessageText(msg::OpenTargetHint)) : QString());
    const QString digitsOnly = Q(MessageText(msg::DigitsOnly));
    ui_->edNumber->setAccessibleDescription(digitsOnly);
    ui_->edStartingNumber->setAccessibleDescription(digitsOnly);
}

void MainWindow::Retranslate() {
    ui::TranslateWindow(*this, context_.lang, context_.Language());
    // Unlike a missing file, one too large to read is surely a mistake, so the user is told.
    if (context_.lang.FileState(context_.Language()) == LanguageFile::State::TooLarge)
        WriteStatus(msg::LanguageTooLarge, " ");
}

void MainWindow::FillLanguageMenu() {
    for (const std::string& name : context_.lang.GetLanguageList()) {
        auto* item = new QAction(this);
        ui::SetMenuCaption(*item, Q(name));
        ui_->Language->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] {
            worker_.Admit([&] { ui::RunGuarded([&] { SwitchLanguage(S(ui::MenuCaption(*item))); }); });
        });
    }
}

void MainWindow::SwitchLanguage(const std::string& language) {
    context_.SwitchLanguage(language);
    Retranslate();
    // A language's text for the label is for a window where no folder is chosen yet.
    if (targetPrefix_)
        ui::SetLabelText(*ui_->lblDir, Q(*targetPrefix_));
    DescribeControls();
    check_->Retranslate();
}

void MainWindow::cbKeepOnTopClick() {
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, ui_->cbKeepOnTop->isChecked());
    if (wasVisible)
        show();
}

void MainWindow::HomeClick() {
    if (!context_.OpenHomePage())
        WriteStatus(msg::HomeFailed, "  ");
}

void MainWindow::SetAboutWindow(AboutWindow* about) {
    aboutWindow_ = about;
    // The About window has no status line of its own.
    connect(about, &AboutWindow::HomePageFailed, this, [this] { WriteStatus(msg::HomeFailed, "  "); });
}

void MainWindow::AboutClick() {
    // Made when first needed, owned by this window so it stays above it with no taskbar entry.
    if (!aboutWindow_)
        SetAboutWindow(new AboutWindow(context_, this));
    aboutWindow_->show();
    aboutWindow_->raise();
    aboutWindow_->activateWindow();
}

void MainWindow::ShowListProgress(const PreviewProgress& progress, const MessageLookup& messages) {
    const std::size_t total = progress.total.load();
    if (total == 0)
        return;
    status_->ShowProgress(PreviewProgressStatus(progress.done.load(std::memory_order_relaxed), total,
                                                messages, context_.groupSeparator));
}

void MainWindow::btnPreviewClick() {
    const DocumentLook look = ListLook();
    QThread* const windowThread = thread();
    PreviewProgress progress;
    const MessageLookup messages = Messages();
    std::optional<PreviewBuild> build = worker_.Run(
        [prefix = S(ui_->edPrefix->text()), postfix = S(ui_->edPostfix->text()),
         count = S(ui_->edNumber->text()), start = S(ui_->edStartingNumber->text()),
         padZeros = ui_->cbPadZeros->isChecked(), &look, windowThread, &progress](std::stop_token stop) {
            return BuildPreview(prefix, postfix, count, start, padZeros, look, windowThread, stop, progress);
        },
        true, [&] { ShowListProgress(progress, messages); });
    if (!build)
        return;
    switch (build->kind) {
    case NameListResult::Kind::Message:
        WriteStatus(build->message, " ");
        return;
    case NameListResult::Kind::Refused:
        EmptyList();
        WriteStatus(build->message, " ");
        return;
    case NameListResult::Kind::ConversionFailure:
        EmptyList();
        // A preview that ends without a message of its own leaves the status line as it
        // found it, also when its progress was shown there meanwhile.
        status_->RestoreBeforeProgress();
        throw std::runtime_error(build->error);
    case NameListResult::Kind::Names:
        // Stopped: the list keeps what it held, maybe the user's own edits; half a preview is no use.
        if (build->stopped) {
            status_->Show(PreviewCancelStatus(build->done, build->total, messages, context_.groupSeparator));
            return;
        }
        // In one step, so the list never shows part of a preview or a mix of two.
        SetListDocument(std::move(build->document));
        status_->RestoreBeforeProgress();
        return;
    }
}

void MainWindow::SetListDocument(std::unique_ptr<QTextDocument> document) {
    QTextDocument* const previous = ui_->memPreview->document();
    // The list's own first document goes with the swap; every later one is ours.
    const bool ours = previous->parent() == ui_->memPreview;
    PutListDocument(*document.release());
    // The view would keep the old scroll position over the new document.
    ui_->memPreview->verticalScrollBar()->setValue(0);
    ui_->memPreview->horizontalScrollBar()->setValue(0);
    // Nothing to undo in a new list, so nothing of earlier lists is kept for it.
    history_->Forget(previous);
    if (ours)
        DisposeListDocument(*previous);
}

void MainWindow::PutListDocument(QTextDocument& document) {
    marks_->Clear();
    check_->ListChanged();
    document.setParent(ui_->memPreview);
    // The list gives a document it takes its own wrap mode and lays the first paragraphs out
    // at once, which at word ends would take minutes for a long line; so the list takes the
    // document's mode first. It would lay its document out anew for that, so it holds an
    // empty one meanwhile.
    const QTextOption::WrapMode wrap = document.defaultTextOption().wrapMode();
    if (ui_->memPreview->wordWrapMode() != wrap) {
        const std::unique_ptr<QTextDocument> empty = NewListDocument(DocumentLook(document));
        ui_->memPreview->setDocument(empty.get());
        ui_->memPreview->setWordWrapMode(wrap);
        ui_->memPreview->setDocument(&document);
    } else {
        ui_->memPreview->setDocument(&document);
    }
    ApplyNotedLineCounts(*ui_->memPreview);
    WrapLongLinesAnywhere(*ui_->memPreview);
}

void MainWindow::ShowListDocument(QTextDocument& document, const ListHistory::Caret& caret) {
    const int anchor = std::min(caret.anchor, document.characterCount() - 1);
    const int position = std::min(caret.position, document.characterCount() - 1);
    // An undo keeps the view where it stands, as Qt's own undo does, and then brings the
    // caret into it.
    const int standing = ui_->memPreview->verticalScrollBar()->value();
    const auto show = [&] {
        PutListDocument(document);
        QTextCursor cursor(&document);
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        ui_->memPreview->setTextCursor(cursor);
        if (caret.keepView)
            ui_->memPreview->verticalScrollBar()->setValue(standing);
        ui_->memPreview->ensureCursorVisible();
    };
    if (caret.keepView) {
        show();
        return;
    }
    // A long paste, or its redo, is shown as Qt shows a paste: from the view as it stands, its
    // long lines laid out a slice at a time (at once they took seconds).
    ui_->memPreview->LayOutLongLinesOf(document, position, show);
}

void MainWindow::DisposeListDocument(QTextDocument& document) {
    document.setParent(nullptr);
    disposer_.Dispose(&document);
}

void MainWindow::PasteLong(const QString& pasted) {
    QPlainTextEdit& list = *ui_->memPreview;
    const QTextCursor caret = list.textCursor();
    const int from = caret.selectionStart();
    const int to = caret.selectionEnd();
    QTextDocument& before = *list.document();
    DocumentLook look(before);
    QThread* const windowThread = thread();
    PreviewProgress progress;
    const MessageLookup messages = Messages();
    std::optional<PasteBuild> build = worker_.Run(
        [raw = before.toRawText(), from, to, &pasted, &look, windowThread,
         &progress](std::stop_token stop) mutable {
            return BuildPaste(std::move(raw), from, to, pasted, look, windowThread, stop, progress);
        },
        true, [&] { ShowListProgress(progress, messages); });
    if (!build)
        return;
    // Stopped, the list is as it was; a paste has no message of its own.
    status_->RestoreBeforeProgress();
    if (build->stopped || !build->document)
        return;
    QTextDocument& after = *build->document.release();
    const ListHistory::Caret done{build->caret, build->caret, false};
    ShowListDocument(after, done);
    // Undone, the caret stands where Qt's own undo of a paste puts it: past the text the
    // paste had replaced, but for a paste at the very start that does not begin with a line
    // end, which Qt's undo leaves at the start of the list's second paragraph (or its end).
    int undoneAt = to;
    if (from == 0 && to == 0 && !pasted.isEmpty() && !EndsParagraphWhenInserted(pasted.front()))
        undoneAt = std::min(before.firstBlock().length(), before.characterCount() - 1);
    history_->Replaced(before, after, {undoneAt, undoneAt, true}, done);
}

DocumentLook MainWindow::ListLook() const {
    DocumentLook look(*ui_->memPreview->document());
    // The document in the list may wrap anywhere for a long line it holds; a new one wraps
    // as the list does.
    look.option.setWrapMode(wordsWrap_);
    return look;
}

void MainWindow::EmptyList() {
    // Emptying a long document in place would hold up this thread.
    SetListDocument(NewListDocument(ListLook()));
}

void MainWindow::edNumberKeyPress(QChar& key) {
    if (NumberBoxTakes(key.unicode())) {
        status_->ShowUnstamped({});
        return;
    }
    key = QChar();
    status_->ShowUnstamped(MessageStatus({}, msg::InputDigits, Messages()));
}

void MainWindow::btnClearPreviewClick() {
    EmptyList();
}

void MainWindow::btnBrowseClick() {
    if (!context_.pickFolder)
        return;
    const std::optional<QString> folder = context_.pickFolder(QStringLiteral("Create Folders In ..."));
    // The picker is a window of its own; the keyboard comes back here, to Browse.
    activateWindow();
    if (!folder)
        return;
    ChooseTarget(*folder);
}

void MainWindow::ChooseTarget(const QString& folder) {
    targetPrefix_ = FolderPrefix(S(QDir::toNativeSeparators(folder)));
    ui::SetLabelText(*ui_->lblDir, Q(*targetPrefix_));
    DescribeControls();
    check_->CheckNow();
}

void MainWindow::ShowTargetMenu(const QPoint& at) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* open = menu->addAction(ui::EscapeAccessKeys(Q(MessageText(msg::OpenTargetItem))));
    open->setObjectName(QStringLiteral("OpenTarget"));
    open->setEnabled(targetPrefix_.has_value());
    connect(open, &QAction::triggered, this, [this] { ui::RunGuarded([this] { OpenTargetFolder(); }); });
    menu->popup(ui_->lblDir->mapToGlobal(at));
}

void MainWindow::OpenTargetFolder() {
    if (!targetPrefix_)
        return;
    if (!context_.openExternal || !context_.openExternal(Q(*targetPrefix_)))
        WriteStatus(msg::OpenTargetFailed, "  ");
}

void MainWindow::RunOnListedFolders(const ui::FolderOperation& operation, FolderCommand command) {
    if (!targetPrefix_) {
        WriteStatus(msg::SelectDir, "  ");
        return;
    }
    const std::string prefix = *targetPrefix_;
    // Only the raw text is taken here; making it readable for the core is the worker's, so a
    // list of tens of megabytes does not hold this thread for it.
    QString rawText = ui_->memPreview->document()->toRawText();
    // Written by the worker, read here by the ticks; 0 lines until the list is split.
    std::atomic<std::size_t> linesDone{0};
    std::atomic<std::size_t> lineCount{0};
    const MessageLookup messages = Messages();

    const std::optional<FolderOutcome> outcome = worker_.Run(
        [&](std::stop_token stop) {
            const std::string listText = ListTextOf(std::exchange(rawText, {}));
            const std::vector<std::string_view> lines = SplitListLines(listText);
            lineCount.store(lines.size());
            return operation(
                prefix, lines, [&](std::size_t count) { linesDone.store(count, std::memory_order_relaxed); },
                stop);
        },
        true,
        [&] {
            const std::size_t total = lineCount.load();
            if (total == 0)
                return;
            status_->ShowProgress(FolderProgressStatus(command, linesDone.load(std::memory_order_relaxed),
                                                       total, messages, context_.groupSeparator));
        });
    if (!outcome)
        return;
    status_->Show(FolderOutcomeStatus(command, *outcome, messages, context_.groupSeparator));
    MarkFailedLines(outcome->failures);
}

void MainWindow::MarkFailedLines(const std::vector<FailedLine>& failures) {
    std::vector<std::size_t> lines;
    lines.reserve(failures.size());
    for (const FailedLine& failure : failures)
        lines.push_back(failure.index);
    marks_->Set(LineMarks::Kind::Run, std::move(lines));
}

void MainWindow::btnCreateFoldersClick() {
    RunOnListedFolders(context_.createFolders, FolderCommand::Create);
}

void MainWindow::btnUndoClick() {
    RunOnListedFolders(context_.removeFolders, FolderCommand::Undo);
}

} // namespace tesselmo
