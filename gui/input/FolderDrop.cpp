#include "input/FolderDrop.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tesselmo::ui {

namespace {

// The one address of a list, its comments and blank lines left out; nothing when the list
// holds none or several.
std::optional<QByteArrayView> OnlyAddress(QByteArrayView list) {
    // Some senders end the list with a null.
    while (list.endsWith('\0'))
        list.chop(1);
    std::optional<QByteArrayView> only;
    while (!list.isEmpty()) {
        const qsizetype end = list.indexOf('\n');
        const QByteArrayView line = (end < 0 ? list : list.first(end)).trimmed();
        list = end < 0 ? QByteArrayView() : list.sliced(end + 1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (only)
            return std::nullopt;
        only = line;
    }
    return only;
}

// The host of a file URL as it is written, between "//" and the path. The parser's host has
// been through the folding of international names, after which a host written with a long s
// or in full-width letters would pass for localhost.
QByteArrayView WrittenHost(QByteArrayView fileUrl) {
    QByteArrayView rest = fileUrl.sliced(fileUrl.indexOf(':') + 1);
    if (!rest.startsWith("//"))
        return {};
    rest = rest.sliced(2);
    const qsizetype end = rest.indexOf('/');
    return end < 0 ? rest : rest.first(end);
}

bool IsDragOrDrop(QEvent::Type type) {
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

} // namespace

std::optional<QString> LocalPathOfUriList(QByteArrayView uriList) {
    const std::optional<QByteArrayView> address = OnlyAddress(uriList);
    if (!address)
        return std::nullopt;
    const QUrl url = QUrl::fromEncoded(address->toByteArray());
    if (!url.isValid() || url.scheme() != QLatin1String("file") || url.port() != -1 ||
        !url.userInfo().isEmpty())
        return std::nullopt;
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(u'/'))
        return std::nullopt;
    const QByteArrayView host = WrittenHost(*address);
    if (host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0) {
#ifdef _WIN32
        // "/C:/Users" is the drive's path C:/Users.
        if (path.size() > 2 && path.at(2) == u':')
            path.remove(0, 1);
#endif
    } else {
#ifdef _WIN32
        if (url.host().isEmpty())
            return std::nullopt;
        path = QStringLiteral("//") + url.host() + path;
#else
        return std::nullopt;
#endif
    }
    if (!QDir::isAbsolutePath(path))
        return std::nullopt;
    return path;
}

std::optional<QString> DroppedFolder(const QMimeData& data) {
    if (!data.hasUrls())
        return std::nullopt;
    // The list as it came: the toolkit's own reading of it takes comment lines for addresses.
    const std::optional<QString> path = LocalPathOfUriList(data.data(QStringLiteral("text/uri-list")));
    if (!path)
        return std::nullopt;
    const QFileInfo info(*path);
    if (!info.isDir())
        return std::nullopt;
    return QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
}

FolderDrop::FolderDrop(QWidget& window, std::function<bool()> closed,
                       std::function<void(const std::optional<QString>&)> onDrop)
    : QObject(&window), closed_(std::move(closed)), onDrop_(std::move(onDrop)), window_(window) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

void FolderDrop::Watch(QWidget& textBox) {
    textBox.installEventFilter(this);
}

bool FolderDrop::eventFilter(QObject* watched, QEvent* event) {
    if (!IsDragOrDrop(event->type()))
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    // A text box takes a drag of text as it always does.
    if (watched != &window_ && !drop->mimeData()->hasUrls())
        return false;
    if (closed_()) {
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    }
    // Never a move: the file manager must leave what it dragged where it is.
    const Qt::DropAction action =
        drop->possibleActions().testFlag(Qt::LinkAction) ? Qt::LinkAction : Qt::CopyAction;
    if (event->type() != QEvent::Drop) {
        drop->setDropAction(action);
        drop->accept();
        return true;
    }
    const std::optional<QString> folder = DroppedFolder(*drop->mimeData());
    if (folder) {
        drop->setDropAction(action);
        drop->accept();
    } else {
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
    }
    onDrop_(folder);
    return true;
}

} // namespace tesselmo::ui
