#pragma once

#include <QString>

namespace tesselmo {

// Hands a document path or a web address to the desktop's default handler for it, as if the
// user had opened it there. Whether anything opened is not reported: a desktop without a
// handler for the target simply shows nothing.
void ShellOpen(const QString& target);

} // namespace tesselmo
