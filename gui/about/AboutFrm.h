#pragma once

#include "ui/AppContext.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TFrmAbout;
}

namespace tesselmo {

// The About window: logo, product name, version, date and licence, shown modeless. It is
// created once, hidden, and lives for the whole run; closing it only hides it, and each
// showing translates it anew into the language in force at that moment. It never
// keeps the program running: closing the main window ends the program with it open.
class TFrmAbout : public QWidget {
    Q_OBJECT

public:
    TFrmAbout(ui::AppContext& context, QWidget* parent = nullptr);
    ~TFrmAbout() override;

    void FormShow(QObject* sender);
    void imgLogoClick(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Labels take the size of their text, as they had in the layout.
    void FitLabels();
    // The logo drawn for the pixel ratio of the screen the window is on.
    void UpdateLogo();

    std::unique_ptr<Ui::TFrmAbout> ui_;
    ui::AppContext& context_;
    bool screenWatched_ = false;
};

} // namespace tesselmo
