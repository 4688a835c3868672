#include "app/MainFrm.h"

#include "BuildSettings.h"
#include "folders/FolderOps.h"
#include "naming/NameList.h"
#include "ui/Accessibility.h"
#include "ui/BusyCursor.h"
#include "ui/ComponentAdapter.h"
#include "ui/ErrorBox.h"
#include "ui/LabelFit.h"
#include "ui/MenuText.h"
#include "ui/StatusLine.h"
#include "ui/TextConv.h"
#include "ui/WindowStyle.h"
#include "ui_MainFrm.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QShowEvent>
#include <QTextDocument>

#include <stdexcept>

namespace tesselmo {

using ui::Q;
using ui::S;

TFrmMain::TFrmMain(ui::AppContext& context, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TFrmMain>()), context_(context),
      CurrentLanguage(context.currentLanguage) {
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

    ui::ConnectGuarded(ui_->cbKeepOnTop, &QCheckBox::clicked, this, &TFrmMain::cbKeepOnTopClick);
    ui::ConnectGuarded(ui_->About, &QAction::triggered, this, &TFrmMain::AboutClick);
    ui::ConnectGuarded(ui_->Home, &QAction::triggered, this, &TFrmMain::HomeClick);
    ui::ConnectGuarded(ui_->btnPreview, &QPushButton::clicked, this, &TFrmMain::btnPreviewClick);
    ui::ConnectGuarded(ui_->btnClearPreview, &QPushButton::clicked, this, &TFrmMain::btnClearPreviewClick);
    ui::ConnectGuarded(ui_->btnBrowse, &QPushButton::clicked, this, &TFrmMain::btnBrowseClick);
    ui::ConnectGuarded(ui_->btnCreateFolders, &QPushButton::clicked, this, &TFrmMain::btnCreateFoldersClick);
    ui::ConnectGuarded(ui_->btnUndo, &QPushButton::clicked, this, &TFrmMain::btnUndoClick);

    context_.mainStatus = [this](const MessageDef& message, std::string_view separator) {
        WriteStatus(message, separator);
    };

    ui::RunGuarded([this] { FormCreate(this); });
}

TFrmMain::~TFrmMain() {
    context_.mainStatus = nullptr;
}

// Qt has no call that puts the menu bar into its keyboard mode; a tap of Alt does, so F10
// taps it.
void TFrmMain::OpenMenuByKeyboard() {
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

void TFrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ui::CentreOnFirstShow(*this);
}

std::string TFrmMain::MessageText(const MessageDef& message) const {
    return context_.lang.GetMessageText(CurrentLanguage, message.key, message.builtin);
}

void TFrmMain::WriteStatus(const MessageDef& message, std::string_view separator) {
    ShowStatus(ui::StatusMessage(context_, CurrentLanguage, separator, message));
}

void TFrmMain::ShowStatus(const QString& text) {
    status_->Write(text);
}

void TFrmMain::DescribeControls() {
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

void TFrmMain::TranslateToCurrentLanguage() {
    ui::TranslateWindow(*this, context_.lang, CurrentLanguage);
    // A file too large to read translates nothing, like a missing one; unlike a missing one
    // it is surely a mistake, so the user is told.
    if (context_.lang.FileState(CurrentLanguage) == LanguageFile::State::TooLarge)
        WriteStatus(msg::LanguageTooLarge, " ");
}

void TFrmMain::FormCreate(QObject*) {
    InitLangSelection();
}

void TFrmMain::InitLangSelection() {
    CurrentLanguage = "English";
    TranslateToCurrentLanguage();
    DescribeControls();
    for (const std::string& name : context_.lang.GetLanguageList()) {
        auto* item = new QAction(this);
        ui::SetMenuCaption(*item, Q(name));
        ui_->Language->addAction(item);
        ui::ConnectGuarded(item, &QAction::triggered, this, &TFrmMain::MyClick);
    }
}

void TFrmMain::MyClick(QObject* sender) {
    auto* item = qobject_cast<QAction*>(sender);
    if (!item)
        return;
    CurrentLanguage = S(ui::MenuCaption(*item));
    TranslateToCurrentLanguage();
    // A language's text for the label is for a window where no folder is chosen yet; once
    // one is, the label keeps showing it, so it never says other than where folders go.
    if (targetPrefix_)
        ui::SetLabelText(*ui_->lblDir, Q(*targetPrefix_));
    DescribeControls();
}

void TFrmMain::cbKeepOnTopClick(QObject*) {
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, ui_->cbKeepOnTop->isChecked());
    if (wasVisible)
        show();
}

void TFrmMain::HomeClick(QObject*) {
    context_.OpenHomePage();
}

void TFrmMain::AboutClick(QObject*) {
    if (!aboutWindow_)
        return;
    aboutWindow_->show();
    aboutWindow_->raise();
    aboutWindow_->activateWindow();
}

void TFrmMain::btnPreviewClick(QObject*) {
    const NameListResult result =
        BuildNameList(S(ui_->edPrefix->text()), S(ui_->edPostfix->text()), S(ui_->edNumber->text()),
                      S(ui_->edStartingNumber->text()), ui_->cbPadZeros->isChecked());
    switch (result.kind) {
    case NameListResult::Kind::Message:
        WriteStatus(result.message, " ");
        return;
    case NameListResult::Kind::ConversionFailure:
        ui_->memPreview->clear();
        throw std::runtime_error(result.error);
    case NameListResult::Kind::Names:
        // One call with the whole text: appending line by line costs ten times as much.
        ui_->memPreview->setPlainText(Q(result.Text()));
        return;
    }
}

void TFrmMain::edNumberKeyPress(QObject*, QChar& key) {
    if (key == QChar(8) || (key >= u'0' && key <= u'9')) {
        ShowStatus(QString());
        return;
    }
    key = QChar();
    ShowStatus(Q(MessageText(msg::InputDigits)));
}

void TFrmMain::btnClearPreviewClick(QObject*) {
    ui_->memPreview->clear();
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

void TFrmMain::btnBrowseClick(QObject*) {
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

void TFrmMain::RunOnListedFolders(FolderOutcome (*operation)(std::string_view, std::string_view),
                                  const MessageDef& done, const MessageDef& failed) {
    if (!targetPrefix_) {
        WriteStatus(msg::SelectDir, "  ");
        return;
    }
    FolderOutcome outcome;
    {
        ui::BusyCursor busy;
        outcome = operation(*targetPrefix_, ListText(*ui_->memPreview));
    }
    // Failed lines outrank kept folders: they are what the user has to look into, while a
    // folder kept because it holds something is Undo doing its job.
    if (outcome.failed > 0)
        WriteStatus(failed, "  " + FailureCount(outcome) + " ");
    else if (outcome.kept > 0)
        WriteStatus(msg::DeleteKept, "  " + KeptCount(outcome) + " ");
    else
        WriteStatus(done, "  ");
}

void TFrmMain::btnCreateFoldersClick(QObject*) {
    RunOnListedFolders(CreateListedFolders, msg::CreateResult, msg::CreateFailed);
}

void TFrmMain::btnUndoClick(QObject*) {
    RunOnListedFolders(RemoveListedFolders, msg::DeleteResult, msg::DeleteFailed);
}

bool TFrmMain::FilterTyped(QObject* box, const QString& text) {
    bool discard = false;
    ui::RunGuarded([&] {
        for (QChar c : text) {
            edNumberKeyPress(box, c);
            if (c.isNull())
                discard = true;
        }
    });
    return discard;
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui_->edNumber && watched != ui_->edStartingNumber)
        return QMainWindow::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const QString text = TypedText(*static_cast<QKeyEvent*>(event));
        if (text.isEmpty())
            return false;
        return FilterTyped(watched, text);
    }
    if (event->type() == QEvent::InputMethod) {
        // Text committed by an input method is typed text as well.
        auto* imEvent = static_cast<QInputMethodEvent*>(event);
        const QString text = imEvent->commitString();
        return FilterTyped(watched, text);
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tesselmo
