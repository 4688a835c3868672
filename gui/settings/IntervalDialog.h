#pragma once

#include "window/AppContext.h"
#include "window/StatusLine.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace Ui {
class IntervalDialog;
}

namespace tesselmo {

// Picks an interval as hours, minutes and seconds and keeps it in the settings file. Its
// creation fills the lists and selects the stored interval; a stored value that is not a
// number is shown in the error box and leaves every list without a selection.
class IntervalDialog : public QWidget {
    Q_OBJECT

public:
    explicit IntervalDialog(ui::AppContext& context, QWidget* parent = nullptr);
    ~IntervalDialog() override;

    // Fills the three lists and selects the stored interval in them.
    void ShowStoredInterval();
    // Translates the dialog into the language in force, which its messages then use.
    void Retranslate();
    void btnSaveClick();

private:
    std::unique_ptr<Ui::IntervalDialog> ui_;
    ui::AppContext& context_;
    std::optional<ui::StatusLine> status_;

    // The language the dialog was last shown in; its messages are looked up in it.
    std::string language_;
};

} // namespace tesselmo
