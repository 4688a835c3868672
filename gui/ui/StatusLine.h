#pragma once

#include "lang/Messages.h"

#include <QString>

#include <string>
#include <string_view>

class QLabel;

namespace tesselmo::ui {

struct AppContext;

// A status message as a window writes it: the time stamp, the message's separator and its
// text looked up in the given language.
QString StatusMessage(const AppContext& context, std::string_view language, std::string_view separator,
                      const MessageDef& message);

// The separator the user's locale puts between hours and minutes, or ":" if it gives none.
std::string LocaleTimeSeparator();

// The separator the user's locale puts between groups of digits (possibly none).
std::string LocaleGroupSeparator();

// Status lines, and the few labels that must catch the eye, are written in red in every
// state of their window.
void PaintRed(QLabel& label);

} // namespace tesselmo::ui
