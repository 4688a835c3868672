#pragma once

#include "window/AppContext.h"

#include <QWidget>

#include <memory>

namespace Ui {
class AboutWindow;
}

namespace tesselmo {

// The About window: logo, product name, version, date and licence, shown modeless. It is
// created once, hidden, and lives for the whole run; closing it only hides it, and each
// showing translates it anew into the language in force at that moment. It never
// keeps the program running: closing the main window ends the program with it open.
class AboutWindow : public QWidget {
    Q_OBJECT

public:
    AboutWindow(ui::AppContext& context, QWidget* parent = nullptr);
    ~AboutWindow() override;

    // Translates the window into the language in force; done at each showing.
    void Retranslate();
    void imgLogoClick();

signals:
    // The logo was clicked and the home page could not be opened; the main window says so.
    void HomePageFailed();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape closes the window, as it does any dialog-like window of the desktop.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The logo drawn for the pixel ratio of the screen the window is on.
    void UpdateLogo();

    std::unique_ptr<Ui::AboutWindow> ui_;
    ui::AppContext& context_;
    bool screenWatched_ = false;
};

} // namespace tesselmo
