#include "window/StatusLine.h"

#include "lang/StatusMessage.h"
#include "platform/Clock.h"
#include "window/AppContext.h"
#include "window/LabelFit.h"
#include "window/TextConv.h"

#include <QAccessible>
#include <QLabel>
#include <QLocale>
#include <QPalette>

namespace tesselmo::ui {

QString StatusMessage(const AppContext& context, std::string_view language, std::string_view separator,
                      const MessageDef& message) {
    return Q(ComposeStatus(context.clock(), context.timeSeparator, separator,
                           context.lang.GetMessageText(language, message.key, message.builtin)));
}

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

StatusLine::StatusLine(QLabel& label, Clock clock) : label_(&label), clock_(std::move(clock)) {
    label.setAccessibleName(AnnouncedName(label.text()));
}

bool StatusLine::DueAgain() const {
    return !lastAnnounced_ || clock_() - *lastAnnounced_ >= RepeatInterval;
}

void StatusLine::Announce(const QString& text) {
    const QString name = AnnouncedName(text);
    if (label_->accessibleName() == name) {
        QAccessibleEvent event(label_.data(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    } else {
        label_->setAccessibleName(name);
    }
    lastAnnounced_ = clock_();
}

void StatusLine::Write(const QString& text) {
    if (!label_)
        return;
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

void StatusLine::WriteProgress(const QString& text) {
    if (!label_)
        return;
    const bool first = !inProgress_;
    inProgress_ = true;
    SetLabelText(*label_, text);
    if (first || DueAgain())
        Announce(text);
}

std::string LocaleGroupSeparator() {
    const QLocale locale;
    if (locale.numberOptions().testFlag(QLocale::OmitGroupSeparator))
        return {};
    return locale.groupSeparator().toStdString();
}

} // namespace tesselmo::ui
