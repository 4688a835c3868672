#include "window/EditMenus.h"

#include "window/MenuText.h"
#include "window/TextConv.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>
#include <utility>

namespace tesselmo::ui {

namespace {

QString Text(const MessageLookup& text, const MessageDef& message) {
    return Q(text(message));
}

// An item's caption as plain text, its shortcut after a tab, and the desktop theme's icon
// where it has one, as Qt's own items carry them.
QAction* AddItem(QMenu& menu, const MessageLookup& text, const MessageDef& caption,
                 std::optional<QKeySequence::StandardKey> key, const char* icon, bool enabled) {
    QString shown = EscapeAccessKeys(Text(text, caption));
    if (key && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus)) {
        const QString shortcut = ShortcutText(*key, text);
        if (!shortcut.isEmpty())
            shown += u'\t' + shortcut;
    }
    QAction* item = menu.addAction(shown);
    item->setObjectName(QString::fromLatin1(icon));
    if (const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon)); !themed.isNull())
        item->setIcon(themed);
    item->setEnabled(enabled);
    return item;
}

QMenu* NewMenu(QWidget& owner) {
    auto* menu = new QMenu(&owner);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

// Reaches the protected style option of a scroll bar, which "Scroll here" measures by.
struct ScrollBarOption : QScrollBar {
    using QScrollBar::initStyleOption;
};

// The value a scroll bar takes with its slider at a point of its groove, as its own menu
// computes it.
int ValueAt(const QScrollBar& bar, QPoint at) {
    QStyleOptionSlider option;
    (bar.*&ScrollBarOption::initStyleOption)(&option);
    const QRect groove =
        bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar);
    const QRect slider =
        bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    int low = 0, high = 0, pos = 0;
    if (bar.orientation() == Qt::Horizontal) {
        low = groove.x();
        high = groove.right() - slider.width() + 1;
        pos = at.x();
        if (bar.layoutDirection() == Qt::RightToLeft)
            option.upsideDown = !option.upsideDown;
    } else {
        low = groove.y();
        high = groove.bottom() - slider.height() + 1;
        pos = at.y();
    }
    return QStyle::sliderValueFromPosition(bar.minimum(), bar.maximum(), pos - low, high - low,
                                           option.upsideDown);
}

// What a window's menus are looked up with; a child of the window, found from its controls.
class MenuTexts : public QObject {
public:
    MenuTexts(QWidget& window, MessageLookup text) : QObject(&window), text_(std::move(text)) {}
    const MessageLookup& Text() const { return text_; }

    // The lookup of the nearest window above widget that has one; popups count as within
    // the control they open from.
    static MenuTexts* For(QWidget* widget) {
        for (; widget; widget = widget->parentWidget()) {
            if (MenuTexts* texts = Of(*widget))
                return texts;
        }
        return nullptr;
    }

    // The window's own lookup, if it has one. Without a meta-object of its own, the class is
    // told apart by its type, not by Qt's casts.
    static MenuTexts* Of(const QWidget& window) {
        for (QObject* child : window.children()) {
            if (auto* texts = dynamic_cast<MenuTexts*>(child))
                return texts;
        }
        return nullptr;
    }

private:
    MessageLookup text_;
};

// Takes the right-click menus of every control of the program's windows, once for all of
// them: the controls of a window and of the popups it opens need not be known in advance.
class MenuFilter : public QObject {
public:
    explicit MenuFilter(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        QWidget* control = widget;
        // A list's mouse menu arrives at its viewport, its keyboard one at the list itself.
        auto* list = qobject_cast<QPlainTextEdit*>(widget);
        if (!list && widget->parentWidget()) {
            list = qobject_cast<QPlainTextEdit*>(widget->parentWidget());
            if (list && list->viewport() == widget)
                control = list;
            else
                list = nullptr;
        }
        auto* edit = list ? nullptr : qobject_cast<QLineEdit*>(widget);
        // An editable combo box's box shows no menu itself: the combo box shows the box's.
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
            edit = combo->lineEdit();
        auto* bar = list || edit ? nullptr : qobject_cast<QScrollBar*>(widget);
        if (!list && !edit && !bar)
            return false;
        // Where Qt would show no menu of its own, none is shown here either.
        if (!control->isEnabled() || control->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        if (bar && !bar->style()->styleHint(QStyle::SH_ScrollBar_ContextMenu, nullptr, bar))
            return false;
        const MenuTexts* texts = MenuTexts::For(control);
        if (!texts)
            return false;
        QMenu* menu = list   ? EditMenu(*list, texts->Text())
                      : edit ? EditMenu(*edit, texts->Text())
                             : ScrollBarMenu(*bar, menuEvent->pos(), texts->Text());
        menu->popup(menuEvent->globalPos());
        menuEvent->accept();
        return true;
    }
};

} // namespace

void UseTranslatedMenus(QWidget& window, MessageLookup text) {
    static QPointer<MenuFilter> filter;
    if (!filter)
        filter = new MenuFilter(qApp);
    delete MenuTexts::Of(window);
    new MenuTexts(window, std::move(text));
}

QString ShortcutText(QKeySequence::StandardKey key, const MessageLookup& text) {
    const QKeySequence sequence(key);
    QStringList steps;
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        // Qt's order on every platform but the Mac: Meta, Ctrl, Alt, Shift, then the key.
        QStringList parts;
        if (modifiers & Qt::MetaModifier)
            parts << QKeySequence(Qt::Key_Meta).toString(QKeySequence::NativeText);
        if (modifiers & Qt::ControlModifier)
            parts << Text(text, msg::KeyCtrl);
        if (modifiers & Qt::AltModifier)
            parts << QKeySequence(Qt::Key_Alt).toString(QKeySequence::NativeText);
        if (modifiers & Qt::ShiftModifier)
            parts << Text(text, msg::KeyShift);
        parts << QKeySequence(combination.key()).toString(QKeySequence::NativeText);
        steps << parts.join(u'+');
    }
    return steps.join(QStringLiteral(", "));
}

namespace {

// What the items of an edit box's menu may do now.
struct EditItems {
    bool editable = false;
    bool selectable = false;
    bool undo = false;
    bool redo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool remove = false;
    bool selectAll = false;
};

// The items of an edit box's menu, in the order every such menu has them. Both kinds of box
// have slots of the same names; deleting the selection alone is for each box to say.
template <class Box, class RemoveSelection>
void AddEditItems(QMenu& menu, const MessageLookup& text, Box& box, const EditItems& can,
                  RemoveSelection removeSelection) {
    if (can.editable) {
        QObject::connect(AddItem(menu, text, msg::EditUndo, QKeySequence::Undo, "edit-undo", can.undo),
                         &QAction::triggered, &box, &Box::undo);
        QObject::connect(AddItem(menu, text, msg::EditRedo, QKeySequence::Redo, "edit-redo", can.redo),
                         &QAction::triggered, &box, &Box::redo);
        menu.addSeparator();
        QObject::connect(AddItem(menu, text, msg::EditCut, QKeySequence::Cut, "edit-cut", can.cut),
                         &QAction::triggered, &box, &Box::cut);
    }
    if (can.selectable)
        QObject::connect(AddItem(menu, text, msg::EditCopy, QKeySequence::Copy, "edit-copy", can.copy),
                         &QAction::triggered, &box, &Box::copy);
    if (can.editable) {
        QObject::connect(AddItem(menu, text, msg::EditPaste, QKeySequence::Paste, "edit-paste", can.paste),
                         &QAction::triggered, &box, &Box::paste);
        QObject::connect(AddItem(menu, text, msg::EditDelete, std::nullopt, "edit-delete", can.remove),
                         &QAction::triggered, &box, removeSelection);
    }
    if (can.selectable) {
        menu.addSeparator();
        QObject::connect(AddItem(menu, text, msg::EditSelectAll, QKeySequence::SelectAll, "edit-select-all",
                                 can.selectAll),
                         &QAction::triggered, &box, &Box::selectAll);
    }
}

} // namespace

QMenu* EditMenu(QLineEdit& edit, const MessageLookup& text) {
    QMenu* menu = NewMenu(edit);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const bool selected = edit.hasSelectedText();
    const bool shown = edit.echoMode() == QLineEdit::Normal;
    EditItems can;
    can.editable = !edit.isReadOnly();
    can.selectable = true;
    can.undo = edit.isUndoAvailable();
    can.redo = edit.isRedoAvailable();
    can.cut = selected && shown;
    can.copy = selected && shown;
    can.paste = can.editable && !QGuiApplication::clipboard()->text().isEmpty();
    can.remove = selected;
    can.selectAll = !edit.text().isEmpty() && edit.selectedText().size() != edit.text().size();
    // Deletes the selection alone: enabled only with one, so del() does just that.
    AddEditItems(*menu, text, edit, can, [&edit] {
        if (edit.hasSelectedText())
            edit.del();
    });
    return menu;
}

QMenu* EditMenu(QPlainTextEdit& edit, const MessageLookup& text) {
    QMenu* menu = NewMenu(edit);
    const Qt::TextInteractionFlags flags = edit.textInteractionFlags();
    const QTextDocument& document = *edit.document();
    const bool selected = edit.textCursor().hasSelection();
    EditItems can;
    can.editable = flags & Qt::TextEditable;
    can.selectable = flags & (Qt::TextEditable | Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    can.undo = document.isUndoAvailable();
    can.redo = document.isRedoAvailable();
    can.cut = selected;
    can.copy = selected;
    can.paste = can.editable && edit.canPaste();
    can.remove = selected;
    can.selectAll = !document.isEmpty();
    AddEditItems(*menu, text, edit, can, [&edit] {
        QTextCursor cursor = edit.textCursor();
        cursor.removeSelectedText();
        edit.setTextCursor(cursor);
    });
    return menu;
}

QMenu* ScrollBarMenu(QScrollBar& bar, QPoint at, const MessageLookup& text) {
    QMenu* menu = NewMenu(bar);
    const bool horizontal = bar.orientation() == Qt::Horizontal;
    const auto add = [&](const MessageDef& caption, auto act) {
        QObject::connect(menu->addAction(EscapeAccessKeys(Text(text, caption))), &QAction::triggered, &bar,
                         act);
    };
    const auto step = [&bar](QAbstractSlider::SliderAction action) {
        return [&bar, action] { bar.triggerAction(action); };
    };
    const int here = ValueAt(bar, at);
    add(msg::ScrollHere, [&bar, here] { bar.setValue(here); });
    menu->addSeparator();
    add(horizontal ? msg::ScrollLeftEdge : msg::ScrollTop, step(QAbstractSlider::SliderToMinimum));
    add(horizontal ? msg::ScrollRightEdge : msg::ScrollBottom, step(QAbstractSlider::SliderToMaximum));
    menu->addSeparator();
    add(horizontal ? msg::ScrollPageLeft : msg::ScrollPageUp, step(QAbstractSlider::SliderPageStepSub));
    add(horizontal ? msg::ScrollPageRight : msg::ScrollPageDown, step(QAbstractSlider::SliderPageStepAdd));
    menu->addSeparator();
    add(horizontal ? msg::ScrollLeft : msg::ScrollUp, step(QAbstractSlider::SliderSingleStepSub));
    add(horizontal ? msg::ScrollRight : msg::ScrollDown, step(QAbstractSlider::SliderSingleStepAdd));
    return menu;
}

} // namespace tesselmo::ui
