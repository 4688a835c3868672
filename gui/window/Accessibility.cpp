/*
 * Registers a factory that Qt asks when a widget first needs an accessible interface. It gives
 * marked windows and plain containers an interface whose child list is filtered at every query,
 * gives text boxes a LineTextInterface, and returns null otherwise so that Qt goes on to its own.
 * The mark is a dynamic property on the window, read only when the factory is asked. Accessible
 * names take another path: they are set directly on the controls.
 */
#include "window/Accessibility.h"

#include "window/LineTextInterface.h"
#include "window/MenuText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVariant>
#include <QWidget>

namespace tesselmo::ui {

namespace {

const char* const DialogProperty = "tesselmoDialog";

// Qt's own interface for a widget, leaving out children hidden on purpose and all under them.
class ShownChildrenInterface : public QAccessibleWidget {
public:
    ShownChildrenInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = Children();
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(Children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    // Built afresh at each call because visibility can change; childCount, child and indexOfChild
    // all go through it, so their indexes agree. With three children and the second hidden,
    // child(1) gives the third.
    QList<QAccessibleInterface*> Children() const {
        QList<QAccessibleInterface*> shown;
        // Such as a scroll bar's holder when the bar is switched off.
        if (!widget()->isWindow() && !widget()->isVisibleTo(widget()->window()))
            return shown;
        const int count = QAccessibleWidget::childCount();
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (!child)
                continue;
            // isVisibleTo disregards whether the container itself is on screen, so children of a
            // window not yet shown still count. A child whose object is no widget is kept.
            const auto* childWidget = qobject_cast<const QWidget*>(child->object());
            if (childWidget && !childWidget->isWindow() && !childWidget->isVisibleTo(widget()))
                continue;
            shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Qt asks once per class of the ancestry; only the first decides, so its own interfaces stay.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (widget->isWindow() && widget->property(DialogProperty).toBool())
        return new ShownChildrenInterface(widget, QAccessible::Dialog);
    // Subclasses that lack Q_OBJECT report the name QWidget too, so they are also handled here.
    if (className == QLatin1String("QWidget") && !widget->isWindow())
        return new ShownChildrenInterface(widget, QAccessible::Client);
    if (qobject_cast<QPlainTextEdit*>(widget))
        return new LineTextInterface(static_cast<QPlainTextEdit*>(widget));
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    QAccessible::installFactory(Factory);
}

void MarkAsDialog(QWidget& window) {
    window.setProperty(DialogProperty, true);
}

void NameAfter(QWidget& control, const QString& text) {
    control.setAccessibleName(text);
}

void NameAfter(QWidget& control, const QLabel& label) {
    NameAfter(control, label.text());
}

void NameAfter(QWidget& control, const QGroupBox& group) {
    NameAfter(control, UnescapeAccessKeys(group.title()));
}

} // namespace tesselmo::ui
