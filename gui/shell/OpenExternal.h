#pragma once

#include <QString>

namespace tesselmo {

// Hands a document path or a web address to the desktop's default handler for it, as if the
// user had opened it there. False when the desktop could not: no handler for the target, or
// a target that is no address and no path.
bool OpenExternal(const QString& target);

} // namespace tesselmo
