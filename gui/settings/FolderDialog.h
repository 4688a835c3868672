#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QString>

#include <optional>
#include <string_view>

class QAbstractItemModel;
class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace tesselmo {
class Languages;
}

namespace tesselmo::ui {

// A modal dialog in which the user chooses one folder of the file system: a fixed text
// above a tree of folders (no files), and OK and Cancel. The tree's top rows are the places
// the file system is entered from: on Linux the home folder, then the root; on Windows the
// Desktop, the user's folder, then each drive. There is
// no box for typing a path and no way to make, rename or move a folder from it. Nothing is
// selected when it opens, and OK stays disabled until a folder is.
//
// It is a window of the program like the others, set up as they are (WindowSetUp), but the
// user may resize it; its title and buttons take their texts from the language files under
// its own name (FrmSelectFolder) and those of its buttons (btnOK, btnCancel). The text
// above the tree is the caller's and is never translated.
class FolderDialog : public QDialog {
    Q_OBJECT

public:
    explicit FolderDialog(const QString& text, QWidget* parent = nullptr);

    // The selected folder's full path in the platform's own notation, or nothing.
    std::optional<QString> SelectedFolder() const;

    QTreeView* Tree() const { return tree_; }
    // The file-system model the tree's folders come from (the tree shows it through the places).
    QFileSystemModel* Model() const { return model_; }
    // The tree's row of folder, reached from the first place that holds it, once the
    // file-system model knows it; invalid otherwise.
    QModelIndex Shown(const QString& folder) const;

private:
    // The text above the tree, the tree and the buttons, laid out top to bottom.
    void MakeControls(const QString& text);
    void UpdateOk();

    QLabel* label_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QAbstractItemModel* places_ = nullptr;
    QTreeView* tree_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

// A drive's name as Explorer gives it: the volume's label and the drive ("Data (D:)"); for a
// drive without a label, the name the system gives it ("Local Disk (C:)"); the drive alone
// ("C:") when neither is known. Never with a blank before or after it. root is the drive's
// root folder ("C:/" or "C:\\"). DriveCaption makes the name from what the system said;
// DriveDisplayName asks the system, on Windows only (elsewhere it gives root unchanged).
QString DriveCaption(const QString& root, const QString& label, const QString& systemName);
QString DriveDisplayName(const QString& root);

// Shows a new FolderDialog with text above the tree, translated into language, owned by
// the application (no parent window), and gives the chosen folder, or nothing when the
// user cancels or closes it.
std::optional<QString> PickFolder(const QString& text, const Languages& lang, std::string_view language);

} // namespace tesselmo::ui
