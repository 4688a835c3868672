// The floor of the start-up benchmark: a bare Qt window, built and linked the same way as the
// program, that shows and waits. It has as many widgets of each kind as the main window, in the
// same fonts (an 11-pixel Tahoma or its stand-in, the group captions bold, the menus in the
// desktop's font), since a second face costs a Qt window its loading and its glyphs whoever
// asks for it; none of the program's own work (texts, icon, settings) is done.

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QGroupBox* BoldGroup(const char* title, QWidget* parent) {
    auto* group = new QGroupBox(QString::fromLatin1(title), parent);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    return group;
}

// Inside a bold group the controls are plain again, as in the program.
template <typename Widget> Widget* Plain(Widget* widget) {
    QFont plain = widget->font();
    plain.setBold(false);
    widget->setFont(plain);
    return widget;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);

    QMainWindow window;
    window.setFont(font);
    QMenu* languages = window.menuBar()->addMenu(QStringLiteral("Language"));
    languages->addAction(QStringLiteral("English"));
    window.menuBar()->addAction(QStringLiteral("About"));
    window.menuBar()->addAction(QStringLiteral("Home"));

    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* hidden = new QCheckBox(QStringLiteral("Keep On Top"), central);
    hidden->setVisible(false);

    auto* names = BoldGroup("Folder Name", central);
    auto* grid = new QGridLayout(names);
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(Plain(new QLabel(QStringLiteral("Label %1").arg(row), names)), row, 0);
        grid->addWidget(Plain(new QLineEdit(names)), row, 1);
    }
    grid->addWidget(Plain(new QCheckBox(QStringLiteral("Pad Zeros"), names)), 4, 0);
    grid->addWidget(Plain(new QPushButton(QStringLiteral("Preview"), names)), 4, 1);
    grid->addWidget(Plain(new QPushButton(QStringLiteral("Clear Preview"), names)), 5, 1);
    layout->addWidget(names);

    auto* preview = BoldGroup("Preview", central);
    auto* list = Plain(new QPlainTextEdit(preview));
    list->setPlaceholderText(QStringLiteral("Names"));
    (new QVBoxLayout(preview))->addWidget(list);
    layout->addWidget(preview);

    auto* target = BoldGroup("Create Folders In", central);
    auto* targetLayout = new QVBoxLayout(target);
    targetLayout->addWidget(Plain(new QLabel(QStringLiteral("Not Selected Yet"), target)));
    targetLayout->addWidget(Plain(new QPushButton(QStringLiteral("Browse"), target)));
    layout->addWidget(target);

    layout->addWidget(new QLabel(QStringLiteral("    "), central));
    for (const char* text : {"Undo", "Create Folder(s)"})
        layout->addWidget(new QPushButton(QString::fromLatin1(text), central));
    window.setCentralWidget(central);
    window.show();
    return app.exec();
}
