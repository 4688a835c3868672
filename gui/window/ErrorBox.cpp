#include "window/ErrorBox.h"

#include "window/MenuText.h"
#include "window/TextConv.h"
#include "window/WindowStyle.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tesselmo::ui {

namespace {

ErrorBoxHandler& Handler() {
    static ErrorBoxHandler handler;
    return handler;
}

std::function<QString()>& ButtonText() {
    static std::function<QString()> text;
    return text;
}

} // namespace

void SetErrorBoxButtonText(std::function<QString()> text) {
    ButtonText() = std::move(text);
}

void SetErrorBoxHandler(ErrorBoxHandler handler) {
    Handler() = std::move(handler);
}

QString WithPeriod(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ShowErrorBox(const QString& message) {
    // The application's title, which the application object takes from the program file.
    const QString title = QCoreApplication::applicationName();
    const QString text = WithPeriod(message);
    if (Handler()) {
        Handler()(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    ApplyWindowFont(box);
    // Qt's own text for the button is English whatever the language in force.
    const QString buttonText = ButtonText() ? ButtonText()() : QString();
    box.button(QMessageBox::Ok)
        ->setText(buttonText.isEmpty() ? QStringLiteral("OK") : EscapeAccessKeys(buttonText));
    box.exec();
}

} // namespace tesselmo::ui
