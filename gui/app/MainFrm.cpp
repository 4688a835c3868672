#include "app/MainFrm.h"

#include "BuildSettings.h"
#include "folders/FolderOps.h"
#include "naming/NameList.h"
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
#include <QPlainTextEdit>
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
    ui::ApplyWindowFont(*this);
    ui::KeepLabelsFitted(*this);
    ui::MakeFixedFrame(*this, true);
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowIcon(ui::ProgramIcon());
    // The menus show no hints; the item keeps the maker's address as its hint all the same,
    // where a language file may replace it.
    ui_->Home->setStatusTip(QString::fromUtf8(MakerSiteAddress));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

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

    ui::RunGuarded([this] { FormCreate(this); });
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ui::CentreOnFirstShow(*this);
}

std::string TFrmMain::MessageText(const MessageDef& message) const {
    return context_.lang.GetMessageText(CurrentLanguage, message.key, message.builtin);
}

void TFrmMain::WriteStatus(const MessageDef& message, std::string_view separator) {
    ui::SetLabelText(*ui_->lblMsg, ui::StatusMessage(context_, CurrentLanguage, separator, message));
}

void TFrmMain::FormCreate(QObject*) {
    InitLangSelection();
}

void TFrmMain::InitLangSelection() {
    CurrentLanguage = "English";
    ui::TranslateWindow(*this, context_.lang, CurrentLanguage);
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
    ui::TranslateWindow(*this, context_.lang, CurrentLanguage);
    // A language's text for the label is for a window where no folder is chosen yet; once
    // one is, the label keeps showing it, so it never says other than where folders go.
    if (targetPrefix_)
        ui::SetLabelText(*ui_->lblDir, Q(*targetPrefix_));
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
        ui::SetLabelText(*ui_->lblMsg, QString());
        return;
    }
    key = QChar();
    ui::SetLabelText(*ui_->lblMsg, Q(MessageText(msg::InputDigits)));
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
    if (!folder)
        return;
    targetPrefix_ = FolderPrefix(S(*folder));
    ui::SetLabelText(*ui_->lblDir, Q(*targetPrefix_));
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
    if (outcome.failed == 0)
        WriteStatus(done, "  ");
    else
        WriteStatus(failed, "  " + FailureCount(outcome) + " ");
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
