/*
 * Composes status messages from the context's clock and language lookup, reads separators from
 * Qt's default locale and recolours labels, keeping nothing between calls.
 */
#include "ui/StatusLine.h"

#include "lang/StatusMessage.h"
#include "platform/Clock.h"
#include "ui/AppContext.h"
#include "ui/TextConv.h"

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
    // A palette holds separate colours for each group, so setting one alone would lose the red
    // when the window's state changes.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, QColor(255, 0, 0));
    label.setPalette(palette);
}

std::string LocaleGroupSeparator() {
    const QLocale locale;
    // groupSeparator() still gives the locale's character when grouping is switched off, so the
    // option is tested first.
    if (locale.numberOptions().testFlag(QLocale::OmitGroupSeparator))
        return {};
    return locale.groupSeparator().toStdString();
}

} // namespace tesselmo::ui
