#include "window/StatusLine.h"

#include "lang/StatusMessage.h"
#include "platform/Clock.h"
#include "window/AppContext.h"
#include "window/LabelText.h"
#include "window/TextConv.h"

#include <QAccessible>
#include <QLabel>
#include <QLocale>
#include <QPalette>

#include <utility>

namespace tesselmo::ui {

std::string LocaleTimeSeparator() {
    return TimeSeparatorOf(QLocale().timeFormat(QLocale::ShortFormat).toStdString());
}

void PaintRed(QLabel& label) {
    QPalette palette = label.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, QColor(255, 0, 0));
    label.setPalette(palette);
}

namespace {

bool SaysNothing(const QString& text) {
    return text.trimmed().isEmpty();
}

QString AnnouncedName(const QString& text) {
    // An empty name would let Qt raise its own event on every change of the text.
    return SaysNothing(text) ? QStringLiteral(" ") : text;
}

} // namespace

StatusLine::StatusLine(QLabel& label, const AppContext& context) : label_(&label), context_(context) {
    label.setAccessibleName(AnnouncedName(label.text()));
}

QString StatusLine::Stamped(std::string_view text) const {
    return Q(FormatTimeStamp(context_.clock(), context_.timeSeparator)) + Q(text);
}

void StatusLine::Show(const StatusMessage& message) {
    if (label_)
        WriteMessage(Stamped(message.text), Q(message.details));
}

void StatusLine::ShowUnstamped(const StatusMessage& message) {
    if (label_)
        WriteMessage(Q(message.text), Q(message.details));
}

void StatusLine::WriteMessage(const QString& text, const QString& details) {
    SetDetails(details.isEmpty() ? QString() : PlainTextAsHtml(details), details);
    Write(text);
    emit Shown(text, false);
}

void StatusLine::ShowProgress(std::string_view text) {
    if (!label_)
        return;
    const bool first = !inProgress_;
    if (first)
        beforeProgress_ = {label_->text(), label_->toolTip(), label_->accessibleDescription()};
    inProgress_ = true;
    const QString shown = Stamped(text);
    SetDetails({}, {});
    SetLabelText(*label_, shown);
    if (first || DueAgain())
        Announce(shown);
    emit Shown(shown, true);
}

void StatusLine::RestoreBeforeProgress() {
    if (!label_ || !inProgress_)
        return;
    const Snapshot before = std::exchange(beforeProgress_, {});
    Write(before.text);
    label_->setToolTip(before.toolTip);
    label_->setAccessibleDescription(before.description);
    emit Shown(before.text, false);
}

void StatusLine::SetDetails(const QString& toolTip, const QString& description) {
    // Without details of its own, a line that has none either keeps its tooltip, which may
    // be the translation's.
    if (description.isEmpty() && label_->accessibleDescription().isEmpty())
        return;
    label_->setToolTip(toolTip);
    label_->setAccessibleDescription(description);
}

bool StatusLine::DueAgain() const {
    return !lastAnnounced_ || context_.monotonic() - *lastAnnounced_ >= RepeatInterval;
}

void StatusLine::Announce(const QString& text) {
    const QString name = AnnouncedName(text);
    if (label_->accessibleName() == name) {
        QAccessibleEvent event(label_.data(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    } else {
        label_->setAccessibleName(name);
    }
    lastAnnounced_ = context_.monotonic();
}

void StatusLine::Write(const QString& text) {
    const QString previous = label_->text();
    const bool wasProgress = inProgress_;
    inProgress_ = false;
    SetLabelText(*label_, text);
    if (SaysNothing(text) && SaysNothing(previous))
        return;
    if (text == previous && !wasProgress && !DueAgain())
        return;
    Announce(text);
}

void StatusLine::Refresh() {
    if (!label_)
        return;
    inProgress_ = false;
    if (label_->accessibleName() != AnnouncedName(label_->text()))
        Announce(label_->text());
}

std::string LocaleGroupSeparator() {
    const QLocale locale;
    if (locale.numberOptions().testFlag(QLocale::OmitGroupSeparator))
        return {};
    return locale.groupSeparator().toStdString();
}

} // namespace tesselmo::ui
