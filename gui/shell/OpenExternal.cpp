#include "shell/OpenExternal.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace tesselmo {

bool OpenExternal(const QString& target) {
    // A web address is opened as it is; anything else is a local path, relative ones taken
    // from the current directory.
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace tesselmo
