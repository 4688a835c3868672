#pragma once

#include "lang/StatusMessage.h"

#include <QKeySequence>
#include <QPoint>
#include <QString>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QWidget;

namespace tesselmo::ui {

// The right-click menus of a window's edit boxes (a combo box's own included), of its text
// lists and of every scroll bar in it, in place of Qt's own, whose texts are English and
// reach no language file: the same items in the same order, enabled as Qt enables them and
// doing what Qt's do, with their texts and the names of their shortcuts' keys from text.
// Each menu is made when it opens, so it speaks the language in force at that moment; a
// window that follows a language switch at once has menus that do too. The lookup stays with
// the window: the controls in it, and the popups that open from them (a combo box's list),
// take it. A control set to show no menu, or a custom one, keeps its own choice.
void UseTranslatedMenus(QWidget& window, MessageLookup text);

// The menus themselves, each owned by its control and deleted when it closes; shown with
// popup(). The Unicode control characters that Qt offers for right-to-left input are left
// out, as no language of the program is written so.
QMenu* EditMenu(QLineEdit& edit, const MessageLookup& text);
QMenu* EditMenu(QPlainTextEdit& edit, const MessageLookup& text);
// at is the point of the bar that "Scroll here" scrolls to, in the bar's own coordinates.
QMenu* ScrollBarMenu(QScrollBar& bar, QPoint at, const MessageLookup& text);

// The first binding of a standard key as the platform writes it (Qt's native text: "Ctrl+Z"),
// with the names of Ctrl and Shift from text, as a menu shows it after a tab; empty when the
// platform has no binding for the key.
QString ShortcutText(QKeySequence::StandardKey key, const MessageLookup& text);

} // namespace tesselmo::ui
