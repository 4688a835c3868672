#include "app/MainWindow.h"

#include "BuildSettings.h"
#include "folders/FolderOps.h"
#include "naming/NameList.h"
#include "ui/Accessibility.h"
#include "ui/BusyCursor.h"
#include "ui/ComponentAdapter.h"
#include "ui/ErrorBox.h"
#include "ui/InputGate.h"
#include "ui/LabelFit.h"
#include "ui/MenuText.h"
#include "ui/StatusLine.h"
#include "ui/TextConv.h"
#include "ui/WindowStyle.h"
#include "ui_MainWindow.h"

#include "lang/StatusMessage.h"

#ifdef __linux__
#include <pthread.h>
#endif

#include <QCloseEvent>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tesselmo {

using ui::Q;
using ui::S;

MainWindow::MainWindow(ui::AppContext& context, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::MainWindow>()), context_(context),
      language_(context.currentLanguage) {
    ui_->setupUi(this);
    ui::PaintRed(*ui_->lblMsg);
    // Layout files drop texts made of blanks only; the status line starts with four.
    ui_->lblMsg->setText(QStringLiteral("    "));
    status_.emplace(*ui_->lblMsg);
    ui::ApplyWindowFont(*this);
    ui::KeepLabelsFitted(*this);
    ui::MakeFixedFrame(*this, true);
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowIcon(ui::ProgramIcon());
    // The menus show no hints; the item keeps the maker's address as its hint all the same,
    // where a language file may replace it.
    ui_->Home->setStatusTip(QString::fromUtf8(MakerSiteAddress));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // F10 opens the first menu, as on other desktops. It does what a tap of Alt does (the
    // menu bar takes the keyboard, so Left and Right lead along it and Enter runs About or
    // Home) and then opens the menu. The captions keep no access keys.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] { OpenMenuByKeyboard(); });

    ui_->edNumber->installEventFilter(this);
    ui_->edStartingNumber->installEventFilter(this);

    ui::ConnectGuarded(ui_->cbKeepOnTop, &QCheckBox::clicked, this, &MainWindow::cbKeepOnTopClick);
    ui::ConnectGuarded(ui_->About, &QAction::triggered, this, &MainWindow::AboutClick);
    ui::ConnectGuarded(ui_->Home, &QAction::triggered, this, &MainWindow::HomeClick);
    ui::ConnectGuarded(ui_->btnPreview, &QPushButton::clicked, this, &MainWindow::btnPreviewClick);
    ui::ConnectGuarded(ui_->btnClearPreview, &QPushButton::clicked, this, &MainWindow::btnClearPreviewClick);
    ui::ConnectGuarded(ui_->btnBrowse, &QPushButton::clicked, this, &MainWindow::btnBrowseClick);
    ui::ConnectGuarded(ui_->btnCreateFolders, &QPushButton::clicked, this,
                       &MainWindow::btnCreateFoldersClick);
    ui::ConnectGuarded(ui_->btnUndo, &QPushButton::clicked, this, &MainWindow::btnUndoClick);

    context_.mainStatus = [this](const MessageDef& message, std::string_view separator) {
        WriteStatus(message, separator);
    };

    ui::RunGuarded([this] {
        SwitchLanguage("English");
        FillLanguageMenu();
    });
}

namespace {

// What the system shows for the window's worker threads (in ps, top or a debugger).
void NameThisThread(const char* name) {
#ifdef __linux__
    pthread_setname_np(pthread_self(), name);
#else
    (void)name;
#endif
}

} // namespace

void MainWindow::DisposeOffThread(QTextDocument* document) {
    // Nothing on this thread uses it any more: the list has let go of it, and without a
    // thread it takes no events, so it may be deleted from any one.
    document->setParent(nullptr);
    document->moveToThread(nullptr);
    if (disposer_.joinable())
        disposer_.join();
    disposer_ = std::jthread([document] {
        NameThisThread(WorkerThreadName);
        delete document;
    });
}

MainWindow::~MainWindow() {
    context_.mainStatus = nullptr;
    // Never the case from the event loop, which leaves a run only once it has ended; but
    // a window destroyed mid-run must not leave its worker behind.
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (busy_) {
        closePending_ = true;
        worker_.request_stop();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Qt has no call that puts the menu bar into its keyboard mode; a tap of Alt does, so F10
// taps it.
void MainWindow::OpenMenuByKeyboard() {
    QWidget* target = focusWidget() ? focusWidget() : this;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
    if (menuBar()->hasFocus()) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(menuBar(), &down);
    } else {
        // A style without Alt navigation: the menu opens all the same.
        menuBar()->setActiveAction(ui_->Language->menuAction());
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ui::CentreOnFirstShow(*this);
}

std::string MainWindow::MessageText(const MessageDef& message) const {
    return context_.lang.GetMessageText(language_, message.key, message.builtin);
}

void MainWindow::WriteStatus(const MessageDef& message, std::string_view separator) {
    ShowStatus(ui::StatusMessage(context_, language_, separator, message));
}

void MainWindow::ShowStatus(const QString& text, bool progress) {
    if (progress)
        status_->WriteProgress(text);
    else
        status_->Write(text);
    emit StatusShown(text, progress);
}

void MainWindow::DescribeControls() {
    status_->Refresh();
    ui::NameAfter(*ui_->edPrefix, *ui_->lblPrefix);
    ui::NameAfter(*ui_->edPostfix, *ui_->lblPostfix);
    ui::NameAfter(*ui_->edNumber, *ui_->lblNumber);
    ui::NameAfter(*ui_->edStartingNumber, *ui_->lblStartingNumber);
    ui::NameAfter(*ui_->memPreview, ui_->gbPreview->title());
    // The target label is named by its group; the chosen folder, whole even where the label
    // has no room for it, is its description, so a reader says both.
    ui::NameAfter(*ui_->lblDir, ui_->gbCreateFoldersIn->title());
    ui_->lblDir->setAccessibleDescription(targetPrefix_ ? Q(*targetPrefix_) : ui_->lblDir->text());
    const QString digitsOnly = Q(MessageText(msg::DigitsOnly));
    ui_->edNumber->setAccessibleDescription(digitsOnly);
    ui_->edStartingNumber->setAccessibleDescription(digitsOnly);
}

void MainWindow::Retranslate() {
    ui::TranslateWindow(*this, context_.lang, language_);
    // A file too large to read translates nothing, like a missing one; unlike a missing one
    // it is surely a mistake, so the user is told.
    if (context_.lang.FileState(language_) == LanguageFile::State::TooLarge)
        WriteStatus(msg::LanguageTooLarge, " ");
}

namespace {

// A run that ends sooner shows no progress at all, so short runs do not flicker.
constexpr std::chrono::milliseconds ProgressDelay{200};
// Ten updates a second: smooth enough to watch, far too few to cost anything.
constexpr std::chrono::milliseconds TickInterval{100};

// What the worker hands back: its result, or what it threw.
template <typename Result> struct WorkerResult {
    std::optional<Result> value;
    std::exception_ptr error;
};

} // namespace

template <typename Work>
auto MainWindow::RunOnWorker(Work work, bool cancellable, const std::function<void()>& tick)
    -> std::optional<std::invoke_result_t<Work&, std::stop_token>> {
    using Result = std::invoke_result_t<Work&, std::stop_token>;
    if (busy_)
        return std::nullopt;

    std::optional<WorkerResult<Result>> handedBack;
    {
        ui::BusyCursor busy;
        ui::InputGate gate(*this, [this, cancellable] {
            if (cancellable)
                worker_.request_stop();
        });
        QEventLoop loop;
        // Receives the worker's result on this thread; it outlives the worker.
        QObject receiver;
        QTimer ticker;
        ticker.setInterval(TickInterval);
        if (tick) {
            connect(&ticker, &QTimer::timeout, &receiver, tick);
            ticker.start();
        }
        busy_ = true;
        worker_ = std::jthread([&](std::stop_token stop) {
            NameThisThread(WorkerThreadName);
            auto result = std::make_shared<WorkerResult<Result>>();
            try {
                result->value.emplace(work(stop));
            } catch (...) {
                result->error = std::current_exception();
            }
            QMetaObject::invokeMethod(
                &receiver,
                [&handedBack, &loop, result] {
                    handedBack = std::move(*result);
                    loop.quit();
                },
                Qt::QueuedConnection);
        });
        loop.exec();
        // The loop also ends when the application quits; the run is then stopped, and its
        // result, already on its way, is taken in here.
        if (!handedBack)
            worker_.request_stop();
        worker_.join();
        QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
        worker_ = std::jthread();
        busy_ = false;
    }
    if (closePending_) {
        closePending_ = false;
        // After the outcome has been written, whatever it is.
        QTimer::singleShot(0, this, [this] { close(); });
    }
    if (handedBack->error)
        std::rethrow_exception(handedBack->error);
    return std::move(handedBack->value);
}

void MainWindow::FillLanguageMenu() {
    for (const std::string& name : context_.lang.GetLanguageList()) {
        auto* item = new QAction(this);
        ui::SetMenuCaption(*item, Q(name));
        ui_->Language->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, item] { ui::RunGuarded([&] { SwitchLanguage(S(ui::MenuCaption(*item))); }); });
    }
}

void MainWindow::SwitchLanguage(const std::string& language) {
    language_ = language;
    Retranslate();
    // A language's text for the label is for a window where no folder is chosen yet; once
    // one is, the label keeps showing it, so it never says other than where folders go.
    if (targetPrefix_)
        ui::SetLabelText(*ui_->lblDir, Q(*targetPrefix_));
    DescribeControls();
}

void MainWindow::cbKeepOnTopClick() {
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, ui_->cbKeepOnTop->isChecked());
    if (wasVisible)
        show();
}

void MainWindow::HomeClick() {
    context_.OpenHomePage();
}

void MainWindow::AboutClick() {
    if (!aboutWindow_)
        return;
    aboutWindow_->show();
    aboutWindow_->raise();
    aboutWindow_->activateWindow();
}

namespace {

// A preview as the worker builds it: what BuildNameList decided, and for a list of names
// the list's whole document, ready to be shown.
struct PreviewBuild {
    NameListResult::Kind kind = NameListResult::Kind::Names;
    MessageDef message;
    std::string error;
    std::unique_ptr<QTextDocument> document;
};

// The settings of the list's own document that a new document must share, so the list
// looks and behaves as before once it holds the new one.
struct DocumentLook {
    explicit DocumentLook(const QTextDocument& document)
        : font(document.defaultFont()), option(document.defaultTextOption()),
          margin(document.documentMargin()), designMetrics(document.useDesignMetrics()),
          undoRedo(document.isUndoRedoEnabled()) {}

    QFont font;
    QTextOption option;
    qreal margin;
    bool designMetrics;
    bool undoRedo;
};

// An empty document for the list, made on the calling thread.
std::unique_ptr<QTextDocument> NewListDocument(const DocumentLook& look) {
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setDefaultFont(look.font);
    document->setDefaultTextOption(look.option);
    document->setDocumentMargin(look.margin);
    document->setUseDesignMetrics(look.designMetrics);
    document->setUndoRedoEnabled(look.undoRedo);
    return document;
}

// Runs on the worker thread: the names, their text and the document that holds it. The
// document is handed over to target, the window's thread, when it is done.
PreviewBuild BuildPreview(const std::string& prefix, const std::string& postfix, const std::string& count,
                          const std::string& start, bool padZeros, const DocumentLook& look,
                          QThread* target) {
    PreviewBuild build;
    QString text;
    {
        NameListResult names = BuildNameList(prefix, postfix, count, start, padZeros);
        build.kind = names.kind;
        build.message = names.message;
        build.error = std::move(names.error);
        if (names.kind != NameListResult::Kind::Names)
            return build;
        text = Q(names.Text());
    }
    std::unique_ptr<QTextDocument> document = NewListDocument(look);
    // One call with the whole text: appending line by line costs ten times as much.
    document->setPlainText(text);
    document->setModified(false);
    // The list lays out every line afresh when it takes a document, and makes each line's
    // layout object then if none is there: by far the largest share of that work, done
    // here instead.
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        block.layout();
    document->moveToThread(target);
    build.document = std::move(document);
    return build;
}

} // namespace

void MainWindow::btnPreviewClick() {
    const DocumentLook look(*ui_->memPreview->document());
    QThread* const windowThread = thread();
    std::optional<PreviewBuild> build = RunOnWorker(
        [prefix = S(ui_->edPrefix->text()), postfix = S(ui_->edPostfix->text()),
         count = S(ui_->edNumber->text()), start = S(ui_->edStartingNumber->text()),
         padZeros = ui_->cbPadZeros->isChecked(), &look, windowThread](std::stop_token) {
            return BuildPreview(prefix, postfix, count, start, padZeros, look, windowThread);
        },
        false, {});
    if (!build)
        return;
    switch (build->kind) {
    case NameListResult::Kind::Message:
        WriteStatus(build->message, " ");
        return;
    case NameListResult::Kind::ConversionFailure:
        EmptyList();
        throw std::runtime_error(build->error);
    case NameListResult::Kind::Names:
        // The finished document goes in in one step: the list never shows part of it, nor
        // a mix of two previews.
        SetListDocument(std::move(build->document));
        return;
    }
}

void MainWindow::SetListDocument(std::unique_ptr<QTextDocument> document) {
    const QPointer<QTextDocument> previous = ui_->memPreview->document();
    document->setParent(ui_->memPreview);
    ui_->memPreview->setDocument(document.release());
    // The view keeps the old scroll position over the new document; a new list starts at
    // its top.
    ui_->memPreview->verticalScrollBar()->setValue(0);
    ui_->memPreview->horizontalScrollBar()->setValue(0);
    // The list's first document belongs to it and went with the swap; later ones are ours,
    // and taking a long one apart is left to another thread.
    if (previous && previous->parent() == ui_->memPreview)
        DisposeOffThread(previous.data());
}

void MainWindow::EmptyList() {
    // A fresh empty document rather than emptying the one in place, which for a long list
    // would hold up this thread.
    SetListDocument(NewListDocument(DocumentLook(*ui_->memPreview->document())));
}

void MainWindow::edNumberKeyPress(QChar& key) {
    if (key == QChar(8) || (key >= u'0' && key <= u'9')) {
        ShowStatus(QString());
        return;
    }
    key = QChar();
    ShowStatus(Q(MessageText(msg::InputDigits)));
}

void MainWindow::btnClearPreviewClick() {
    EmptyList();
}

namespace {

// The list's text with every character the user sees. toPlainText would turn no-break
// spaces into blanks; the raw text keeps them and marks line ends as paragraph or line
// separators, which become line breaks here.
std::string ListText(const QPlainTextEdit& list) {
    QString text = list.document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return S(text);
}

// The characters a key press types into a number box, as its filter must see them.
// A combination with Ctrl types the control character of its key: Ctrl with a letter or
// one of @ [ \ ] ^ _ gives codes 0 to 31, Ctrl+Backspace gives DEL (127), Ctrl+Enter a
// line feed and Ctrl+Space a blank; every other one types nothing. So the edit shortcuts
// that are typed characters (undo, cut, copy, paste, select all, and Ctrl+Backspace, which
// would delete the number) are refused like any character that is no digit, whatever
// the platform puts into the event. Keys that only move the caret or the focus, or delete
// (Delete, Ctrl+Delete, Shift+Delete, Shift+Insert, Ctrl+Insert), type nothing and reach
// the box unfiltered.
QString TypedText(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete)
        return {};
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Ctrl together with Alt is how some keyboards type their third level (AltGr).
    if (!modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::AltModifier))
        return event.text();
    if (key >= Qt::Key_At && key <= Qt::Key_Underscore)
        return QString(QChar(key - Qt::Key_At));
    switch (key) {
    case Qt::Key_Backspace:
        return QString(QChar(127));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(u'\n'));
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return {};
    }
}

} // namespace

void MainWindow::btnBrowseClick() {
    if (!context_.pickFolder)
        return;
    const std::optional<QString> folder = context_.pickFolder(QStringLiteral("Create Folders In ..."));
    // The picker is a window of its own; the keyboard comes back here, to Browse.
    activateWindow();
    if (!folder)
        return;
    targetPrefix_ = FolderPrefix(S(*folder));
    ui::SetLabelText(*ui_->lblDir, Q(*targetPrefix_));
    DescribeControls();
}

void MainWindow::RunOnListedFolders(const ui::FolderOperation& operation, const MessageDef& done,
                                    const MessageDef& failed, const MessageDef& progress) {
    if (busy_)
        return;
    if (!targetPrefix_) {
        WriteStatus(msg::SelectDir, "  ");
        return;
    }
    const std::string prefix = *targetPrefix_;
    const std::string listText = ListText(*ui_->memPreview);
    // Written by the worker, read here by the ticks; 0 lines until the list is split.
    std::atomic<std::size_t> linesDone{0};
    std::atomic<std::size_t> lineCount{0};
    const auto started = context_.monotonic();
    const std::string progressText = MessageText(progress);

    const std::optional<FolderOutcome> outcome = RunOnWorker(
        [&](std::stop_token stop) {
            const std::vector<std::string_view> lines = SplitListLines(listText);
            lineCount.store(lines.size());
            return operation(
                prefix, lines, [&](std::size_t count) { linesDone.store(count, std::memory_order_relaxed); },
                stop);
        },
        true,
        [&] {
            const std::size_t total = lineCount.load();
            if (total == 0 || context_.monotonic() - started < ProgressDelay)
                return;
            const std::string figures =
                ProgressCount(linesDone.load(std::memory_order_relaxed), total, context_.groupSeparator);
            ShowStatus(Q(ComposeStatus(context_.clock(), context_.timeSeparator, "  " + figures + " ",
                                       progressText)),
                       true);
        });
    if (!outcome)
        return;
    if (outcome->Stopped())
        WriteStatus(msg::CancelledFolders,
                    "  " + MessageText(msg::CancelledAfter) + " " +
                        ProgressCount(outcome->done, outcome->total, context_.groupSeparator) + " ");
    // Failed lines outrank kept folders: they are what the user has to look into, while a
    // folder kept because it holds something is Undo doing its job.
    else if (outcome->failed > 0)
        WriteStatus(failed, "  " + FailureCount(*outcome) + " ");
    else if (outcome->kept > 0)
        WriteStatus(msg::DeleteKept, "  " + KeptCount(*outcome) + " ");
    else
        WriteStatus(done, "  ");
}

void MainWindow::btnCreateFoldersClick() {
    RunOnListedFolders(context_.createFolders, msg::CreateResult, msg::CreateFailed, msg::CreateProgress);
}

void MainWindow::btnUndoClick() {
    RunOnListedFolders(context_.removeFolders, msg::DeleteResult, msg::DeleteFailed, msg::DeleteProgress);
}

bool MainWindow::FilterTyped(const QString& text) {
    bool discard = false;
    ui::RunGuarded([&] {
        for (QChar c : text) {
            edNumberKeyPress(c);
            if (c.isNull())
                discard = true;
        }
    });
    return discard;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui_->edNumber && watched != ui_->edStartingNumber)
        return QMainWindow::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const QString text = TypedText(*static_cast<QKeyEvent*>(event));
        if (text.isEmpty())
            return false;
        return FilterTyped(text);
    }
    if (event->type() == QEvent::InputMethod) {
        // Text committed by an input method is typed text as well.
        auto* imEvent = static_cast<QInputMethodEvent*>(event);
        const QString text = imEvent->commitString();
        return FilterTyped(text);
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tesselmo
