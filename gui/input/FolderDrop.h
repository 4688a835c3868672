#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace tesselmo::ui {

// The path that a list of addresses as drags carry it (text/uri-list: one address a line,
// lines starting with '#' are comments) names when it holds exactly one address and that
// address is a file URL of an absolute path. A file URL names this machine when its host is
// empty or "localhost" as written, in any case of its letters; any other host is a server,
// whose share Windows reaches as \\server\share\..., while elsewhere such a URL names
// nothing. Escapes in the path are decoded; the path keeps forward slashes, and whether
// anything is there is not looked at.
std::optional<QString> LocalPathOfUriList(QByteArrayView uriList);

// The folder that dropped data names: the path its address list names (LocalPathOfUriList)
// with a folder there (a link to a folder counts as the folder), as an absolute, clean path
// in the platform's own notation. Nothing for a file, several items, a web address, mere
// text or a path where nothing is.
std::optional<QString> DroppedFolder(const QMimeData& data);

// Lets a window take what a file manager drags onto it. Any drag is let in, so that a drop
// that is refused can be told; onDrop then gets DroppedFolder of it, and the drop is
// accepted only for a folder. While closed() holds, nothing is let in and nothing dropped.
// Text boxes handed to Watch keep their own drops of text, but a drag of files or folders
// over them is the window's.
class FolderDrop : public QObject {
public:
    FolderDrop(QWidget& window, std::function<bool()> closed,
               std::function<void(const std::optional<QString>&)> onDrop);

    void Watch(QWidget& textBox);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> closed_;
    std::function<void(const std::optional<QString>&)> onDrop_;
    QWidget& window_;
};

} // namespace tesselmo::ui
