// The floor of the start-up benchmark: a bare Qt window with a few widgets of the kinds the
// main window has, built and linked the same way as the program, that shows and waits.

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Language"))->addAction(QStringLiteral("English"));
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* names = new QGroupBox(QStringLiteral("Names"), central);
    auto* grid = new QGridLayout(names);
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("Label %1").arg(row), names), row, 0);
        grid->addWidget(new QLineEdit(names), row, 1);
    }
    grid->addWidget(new QCheckBox(QStringLiteral("Pad"), names), 4, 0);
    layout->addWidget(names);
    auto* list = new QPlainTextEdit(central);
    list->setPlaceholderText(QStringLiteral("Names"));
    layout->addWidget(list);
    for (const char* text : {"Preview", "Clear", "Browse", "Create", "Undo"})
        layout->addWidget(new QPushButton(QString::fromLatin1(text), central));
    layout->addWidget(new QLabel(QStringLiteral("    "), central));
    window.setCentralWidget(central);
    window.show();
    return app.exec();
}
