#include "window/ErrorBox.h"

#include "window/TextConv.h"

#include <QApplication>
#include <QMessageBox>

namespace tesselmo::ui {

namespace {

ErrorBoxHandler& Handler() {
    static ErrorBoxHandler handler;
    return handler;
}

} // namespace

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
    box.exec();
}

} // namespace tesselmo::ui
