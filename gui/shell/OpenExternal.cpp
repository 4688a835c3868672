#include "shell/OpenExternal.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace tesselmo {

bool OpenExternal(const QString& target) {
    // Anything but a web address is a local path, relative to the current directory.
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace tesselmo
