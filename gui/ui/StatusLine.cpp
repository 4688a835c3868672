#include "ui/StatusLine.h"

#include "lang/StatusMessage.h"
#include "ui/AppContext.h"
#include "ui/TextConv.h"

#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QRegularExpression>

namespace tesselmo::ui {

QString StatusMessage(const AppContext& context, std::string_view language, std::string_view separator,
                      const MessageDef& message) {
    return Q(ComposeStatus(context.clock(), context.timeSeparator, separator,
                           context.lang.GetMessageText(language, message.key, message.builtin)));
}

std::string LocaleTimeSeparator() {
    const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // The separator is whatever stands between the hour field and the minute field.
    const qsizetype hour = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    if (hour < 0)
        return ":";
    qsizetype i = hour;
    while (i < format.size() && (format[i] == u'h' || format[i] == u'H'))
        ++i;
    QString separator;
    while (i < format.size() && format[i] != u'm') {
        if (format[i] != u'\'')
            separator += format[i];
        ++i;
    }
    if (separator.isEmpty() || i >= format.size())
        return ":";
    return separator.toStdString();
}

void PaintRed(QLabel& label) {
    QPalette palette = label.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, QColor(255, 0, 0));
    label.setPalette(palette);
}

std::string LocaleGroupSeparator() {
    const QLocale locale;
    if (locale.numberOptions().testFlag(QLocale::OmitGroupSeparator))
        return {};
    return locale.groupSeparator().toStdString();
}

} // namespace tesselmo::ui
