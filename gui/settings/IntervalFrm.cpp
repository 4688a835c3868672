#include "settings/IntervalFrm.h"

#include "app/MainFrm.h"
#include "lang/Messages.h"
#include "naming/IntConversion.h"
#include "settings/IniHelper.h"
#include "ui/ComponentAdapter.h"
#include "ui/ErrorBox.h"
#include "ui/LabelFit.h"
#include "ui/TextConv.h"
#include "ui/WindowStyle.h"
#include "ui_IntervalFrm.h"

#include <QComboBox>
#include <QShowEvent>

#include <cstdio>

namespace tesselmo {

using ui::Q;
using ui::S;

namespace {

constexpr std::string_view Section = "Interval";

void FillNumbers(QComboBox& list, int last) {
    QStringList entries;
    for (int n = 0; n <= last; ++n)
        entries << QString::asprintf("%2.2d", n);
    list.addItems(entries);
    // Adding entries selects the first one; what is selected is decided only by the
    // stored interval.
    list.setCurrentIndex(-1);
}

// An entry's position equals its number, so the number selects it; one outside the
// list selects nothing.
void SelectNumber(QComboBox& list, std::int32_t number) {
    list.setCurrentIndex(number >= 0 && number < list.count() ? static_cast<int>(number) : -1);
}

// The selected entry without blanks and control characters at its ends; the empty text
// when nothing is selected.
std::string SelectedText(const QComboBox& list) {
    if (list.currentIndex() < 0)
        return {};
    QString text = list.itemText(list.currentIndex());
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return S(text.mid(begin, end - begin));
}

} // namespace

TFrmInterval::TFrmInterval(ui::AppContext& context, const TFrmMain& main, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TFrmInterval>()), context_(context), main_(main) {
    ui_->setupUi(this);
    // Layout files drop texts made of blanks only; the status line starts with three.
    ui_->lblMsg->setText(QStringLiteral("   "));
    ui::ApplyWindowFont(*this);
    ui::KeepLabelsFitted(*this);
    ui::MakeFixedFrame(*this, false);
    setFixedSize(223, 116);

    ui::ConnectGuarded(ui_->btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(ui_->btnSave); });

    // An error here is shown and creation goes on, as for any window's creation step.
    ui::RunGuarded([this] { FormCreate(this); });
}

TFrmInterval::~TFrmInterval() = default;

void TFrmInterval::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ui::CentreOnFirstShow(*this);
    ui::RunGuarded([this] { FormShow(this); });
}

void TFrmInterval::FormCreate(QObject*) {
    FillNumbers(*ui_->cbHour, 48);
    FillNumbers(*ui_->cbMinute, 59);
    FillNumbers(*ui_->cbSecond, 59);
    // A value that does not convert ends the step here: nothing is selected.
    const std::int32_t hour = StrToInt(ReadConfigString(Section, "Hour", "00"));
    const std::int32_t minute = StrToInt(ReadConfigString(Section, "Minute", "10"));
    const std::int32_t second = StrToInt(ReadConfigString(Section, "Second", "00"));
    SelectNumber(*ui_->cbHour, hour);
    SelectNumber(*ui_->cbMinute, minute);
    SelectNumber(*ui_->cbSecond, second);
}

void TFrmInterval::FormShow(QObject*) {
    DialogLanguage = main_.Language();
    ui::TranslateWindow(*this, context_.lang, DialogLanguage);
}

void TFrmInterval::btnSaveClick(QObject*) {
    bool stored = WriteConfigString(Section, "Hour", SelectedText(*ui_->cbHour));
    stored = WriteConfigString(Section, "Minute", SelectedText(*ui_->cbMinute)) && stored;
    stored = WriteConfigString(Section, "Second", SelectedText(*ui_->cbSecond)) && stored;
    const MessageDef& message = stored ? msg::SaveResultInterval : msg::SaveFailed;
    ui::SetLabelText(*ui_->lblMsg, ui::StatusMessage(context_, DialogLanguage, "  ", message));
}

} // namespace tesselmo
