/*
 * Binds message lookup to one language and opens the home page.
 */
#include "window/AppContext.h"

#include "BuildSettings.h"

#include <utility>

namespace tesselmo::ui {

MessageLookup AppContext::MessagesIn(std::string language) const {
    // Keeps a pointer to this context, which must outlive the lookup; a later SwitchLanguage
    // leaves its language unchanged.
    return [this, language = std::move(language)](const MessageDef& message) {
        return lang.GetMessageText(language, message.key, message.builtin);
    };
}

bool AppContext::OpenHomePage() const {
    return openExternal && openExternal(QString::fromUtf8(HomePageAddress));
}

} // namespace tesselmo::ui
