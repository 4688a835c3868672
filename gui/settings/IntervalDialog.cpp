#include "settings/IntervalDialog.h"

#include "settings/SettingsRules.h"
#include "ui_IntervalDialog.h"
#include "window/EditMenus.h"
#include "window/ErrorBox.h"
#include "window/LabelText.h"
#include "window/StatusLine.h"
#include "window/TextConv.h"
#include "window/WidgetWindow.h"
#include "window/WindowSetUp.h"

#include <QComboBox>

namespace tesselmo {

using ui::S;

namespace {

void FillNumbers(QComboBox& list, int last) {
    QStringList entries;
    for (int n = 0; n <= last; ++n)
        entries << QString::asprintf("%2.2d", n);
    list.addItems(entries);
    // Adding entries selects the first; only the stored interval decides the selection.
    list.setCurrentIndex(-1);
}

// An entry's position is its number; one outside the list selects nothing.
void SelectNumber(QComboBox& list, std::int32_t number) {
    list.setCurrentIndex(number >= 0 && number < list.count() ? static_cast<int>(number) : -1);
}

// The selected entry, or the empty text when nothing is selected.
std::string SelectedText(const QComboBox& list) {
    return list.currentIndex() < 0 ? std::string() : S(list.itemText(list.currentIndex()));
}

} // namespace

IntervalDialog::IntervalDialog(ui::AppContext& context, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::IntervalDialog>()), context_(context) {
    ui::SetUpWindow(*this, *ui_, ui::WindowSetUp::Dialog({223, 116}, [this] { Retranslate(); }));
    // Layout files drop texts made of blanks only; the status line starts with three.
    ui::SetLabelText(*ui_->lblMsg, QStringLiteral("   "));
    for (QLabel* label : {ui_->Label1, ui_->Label2, ui_->lblMsg})
        ui::PaintRed(*label);
    status_.emplace(*ui_->lblMsg, context_);
    // Its menus speak the language it was last shown in, as its messages do.
    ui::UseTranslatedMenus(*this, [this](const MessageDef& message) {
        return context_.lang.GetMessageText(language_, message.key, message.builtin);
    });

    ui::ConnectGuarded(ui_->btnSave, &QPushButton::clicked, this, &IntervalDialog::btnSaveClick);

    // An error here is shown and creation goes on, as for any window's creation step.
    ui::RunGuarded([this] { ShowStoredInterval(); });
}

IntervalDialog::~IntervalDialog() = default;

void IntervalDialog::ShowStoredInterval() {
    FillNumbers(*ui_->cbHour, 48);
    FillNumbers(*ui_->cbMinute, 59);
    FillNumbers(*ui_->cbSecond, 59);
    // A value that does not convert ends the step here: nothing is selected.
    const StoredInterval interval = ReadInterval(context_.settingsFolder);
    SelectNumber(*ui_->cbHour, interval.hour);
    SelectNumber(*ui_->cbMinute, interval.minute);
    SelectNumber(*ui_->cbSecond, interval.second);
}

void IntervalDialog::Retranslate() {
    language_ = context_.Language();
    ui::TranslateWindow(*this, context_.lang, language_);
    status_->Refresh();
}

void IntervalDialog::btnSaveClick() {
    const MessageDef message = SaveInterval(context_.settingsFolder, SelectedText(*ui_->cbHour),
                                            SelectedText(*ui_->cbMinute), SelectedText(*ui_->cbSecond));
    status_->Show(MessageStatus("  ", message, context_.MessagesIn(language_)));
}

} // namespace tesselmo
