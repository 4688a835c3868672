#include "input/FolderDrop.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tesselmo::ui {

std::optional<QString> DroppedFolder(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QFileInfo info(urls.front().toLocalFile());
    if (!info.isAbsolute() || !info.isDir())
        return std::nullopt;
    return QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
}

namespace {

bool IsDragOrDrop(QEvent::Type type) {
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

} // namespace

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
