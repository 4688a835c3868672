#include "window/WidgetWindow.h"

#include "window/LabelText.h"
#include "window/MenuText.h"
#include "window/TextConv.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

namespace tesselmo::ui {

namespace {

// A tooltip that looks like markup would be shown as rich text; a hint is plain text. A
// reader would take the escaped form for the description, so that is the hint itself.
void SetPlainHint(QWidget& widget, const QString& hint) {
    widget.setToolTip(Qt::mightBeRichText(hint) ? PlainTextAsHtml(hint) : hint);
    widget.setAccessibleDescription(hint);
}

// Where a control that shows no hint keeps the one it was given.
const char* const UnshownHintProperty = "tesselmoHint";

// A window title drops "[*]", the place of the modified marker; "[*][*]" shows "[*]".
QString EscapeTitle(const QString& title) {
    QString escaped = title;
    escaped.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return escaped;
}

class WidgetComponent : public TranslatableComponent {
public:
    explicit WidgetComponent(QWidget* widget) : widget_(widget) {}

    std::string Name() const override { return widget_ ? S(widget_->objectName()) : std::string(); }

    ComponentKind Kind() const override {
        QWidget* w = widget_;
        if (!w || w->property("componentKind").toString() == QLatin1String("image"))
            return ComponentKind::Other;
        if (qobject_cast<QCheckBox*>(w))
            return ComponentKind::CheckBox;
        if (qobject_cast<QRadioButton*>(w))
            return ComponentKind::RadioButton;
        if (qobject_cast<QPushButton*>(w))
            return ComponentKind::PushButton;
        if (qobject_cast<QGroupBox*>(w))
            return ComponentKind::GroupBox;
        if (qobject_cast<QLabel*>(w))
            return ComponentKind::Label;
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            return ComponentKind::Memo;
        return ComponentKind::Other;
    }

    // Buttons and group boxes take "&" as an access-key marker; labels are plain text.
    void SetCaption(const std::string& caption) override {
        QWidget* w = widget_;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(EscapeAccessKeys(Q(caption)));
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            group->setTitle(EscapeAccessKeys(Q(caption)));
        else if (auto* label = qobject_cast<QLabel*>(w))
            SetLabelText(*label, Q(caption));
    }

    // Only the preview list shows its hint; push buttons keep theirs unseen, as menu items do.
    void SetHint(const std::string& hint) override {
        if (!widget_)
            return;
        if (ShowsHint())
            SetPlainHint(*widget_, Q(hint));
        else
            widget_->setProperty(UnshownHintProperty, Q(hint));
    }

private:
    bool ShowsHint() const { return Kind() == ComponentKind::Memo; }

    QPointer<QWidget> widget_;
};

class ActionComponent : public TranslatableComponent {
public:
    ActionComponent(QAction* action, QString name) : action_(action), name_(std::move(name)) {}

    std::string Name() const override { return S(name_); }
    ComponentKind Kind() const override { return ComponentKind::MenuItem; }
    void SetCaption(const std::string& caption) override {
        if (action_)
            SetMenuCaption(*action_, Q(caption));
    }
    // The program's menus display no hints; the hint is kept on the item all the same.
    void SetHint(const std::string& hint) override {
        if (action_)
            action_->setStatusTip(Q(hint));
    }

private:
    QPointer<QAction> action_;
    QString name_;
};

// A submenu's item is its menu action, named after the menu.
QString ActionName(QAction* action) {
    if (QMenu* menu = action->menu())
        return menu->objectName();
    return action->objectName();
}

bool IsInternal(const QObject* object) {
    return object->objectName().startsWith(QLatin1String("qt_"));
}

void CollectMenu(const QList<QAction*>& actions, std::vector<std::unique_ptr<TranslatableComponent>>& named,
                 std::vector<QAction*>& unnamed) {
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        const QString name = ActionName(action);
        if (name.isEmpty())
            unnamed.push_back(action);
        else
            named.push_back(std::make_unique<ActionComponent>(action, name));
        if (QMenu* menu = action->menu())
            CollectMenu(menu->actions(), named, unnamed);
    }
}

void CollectMenuBar(QMenuBar& bar, std::vector<std::unique_ptr<TranslatableComponent>>& components,
                    std::vector<QAction*>& unnamedActions) {
    components.push_back(std::make_unique<WidgetComponent>(&bar));
    CollectMenu(bar.actions(), components, unnamedActions);
}

void CollectWidgets(QWidget& parent, const QWidget* skip,
                    std::vector<std::unique_ptr<TranslatableComponent>>& components,
                    std::vector<QAction*>& unnamedActions) {
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == skip || widget->isWindow() || IsInternal(widget) ||
            qobject_cast<QMenu*>(widget))
            continue;
        if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            CollectMenuBar(*bar, components, unnamedActions);
            continue;
        }
        // A plain container (a main window's central widget) is no component; what it holds is.
        const bool plainContainer = widget->metaObject() == &QWidget::staticMetaObject;
        if (!plainContainer && !widget->objectName().isEmpty())
            components.push_back(std::make_unique<WidgetComponent>(widget));
        // Controls keep Qt's inner widgets as children; only containers hold components.
        if (plainContainer || qobject_cast<QGroupBox*>(widget) || qobject_cast<QDialogButtonBox*>(widget) ||
            (qobject_cast<QFrame*>(widget) && !qobject_cast<QAbstractScrollArea*>(widget) &&
             !qobject_cast<QLabel*>(widget)))
            CollectWidgets(*widget, skip, components, unnamedActions);
    }
}

} // namespace

WidgetWindow::WidgetWindow(QWidget& window) : window_(window) {
    std::vector<QAction*> unnamed;
    // A main window's menu bar comes first, as it is declared before the controls.
    QMenuBar* bar = nullptr;
    if (auto* mainWindow = qobject_cast<QMainWindow*>(&window_))
        bar = qobject_cast<QMenuBar*>(mainWindow->menuWidget());
    if (bar)
        CollectMenuBar(*bar, components_, unnamed);
    CollectWidgets(window_, bar, components_, unnamed);
    for (QAction* action : unnamed)
        components_.push_back(std::make_unique<ActionComponent>(action, QString()));
}

WidgetWindow::~WidgetWindow() = default;

std::string WidgetWindow::Name() const {
    return S(window_.objectName());
}
void WidgetWindow::SetCaption(const std::string& caption) {
    window_.setWindowTitle(EscapeTitle(Q(caption)));
}
std::size_t WidgetWindow::ComponentCount() const {
    return components_.size();
}
TranslatableComponent& WidgetWindow::Component(std::size_t index) {
    return *components_.at(index);
}

QString UnshownHint(const QWidget& control) {
    return control.property(UnshownHintProperty).toString();
}

void TranslateWindow(QWidget& window, const Languages& lang, std::string_view language) {
    WidgetWindow adapter(window);
    TranslateForm(adapter, lang, language);
}

} // namespace tesselmo::ui
