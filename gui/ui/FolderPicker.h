#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace tesselmo::ui {

// A modal dialog in which the user chooses one folder of the file system: a fixed text
// above a tree of folders (no files) from the file-system root, and OK and Cancel. There is
// no box for typing a path and no way to make, rename or move a folder from it. Nothing is
// selected when it opens, and OK stays disabled until a folder is.
class FolderDialog : public QDialog {
    Q_OBJECT

public:
    explicit FolderDialog(const QString& text, QWidget* parent = nullptr);

    // The selected folder's full path in the platform's own notation, or nothing.
    std::optional<QString> SelectedFolder() const;

    QTreeView* Tree() const { return tree_; }
    QFileSystemModel* Model() const { return model_; }

private:
    void UpdateOk();

    QLabel* label_;
    QFileSystemModel* model_;
    QTreeView* tree_;
    QDialogButtonBox* buttons_;
};

// Shows a new FolderDialog with text above the tree, owned by the application (no parent
// window), and gives the chosen folder, or nothing when the user cancels or closes it.
std::optional<QString> PickFolder(const QString& text);

} // namespace tesselmo::ui
