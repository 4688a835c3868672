#include "ui/AppContext.h"

#include "lang/StatusMessage.h"
#include "platform/Clock.h"
#include "ui/TextConv.h"

#include <QLocale>

namespace tesselmo::ui {

QString StatusMessage(const AppContext& context, std::string_view language, std::string_view separator,
                      const MessageDef& message) {
    return Q(ComposeStatus(context.clock(), context.timeSeparator, separator,
                           context.lang.GetMessageText(language, message.key, message.builtin)));
}

std::string LocaleTimeSeparator() {
    return TimeSeparatorOf(QLocale().timeFormat(QLocale::ShortFormat).toStdString());
}

} // namespace tesselmo::ui
