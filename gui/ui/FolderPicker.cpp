#include "ui/FolderPicker.h"

#include "ui/Accessibility.h"
#include "ui/ComponentAdapter.h"
#include "ui/EnterKey.h"
#include "ui/WindowStyle.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <sys/vfs.h>
#endif

namespace tesselmo::ui {

namespace {

#ifdef Q_OS_LINUX
// Link count two plus one per subfolder, as classic Unix file systems keep it (btrfs, FUSE do not).
bool CountsSubfolders(dev_t device, const QByteArray& path) {
    static QHash<dev_t, bool> known;
    if (const auto found = known.constFind(device); found != known.constEnd())
        return *found;
    struct statfs info {};
    bool counts = false;
    if (statfs(path.constData(), &info) == 0) {
        switch (static_cast<unsigned long>(info.f_type)) {
        case 0xEF53UL:     // ext2, ext3, ext4
        case 0x58465342UL: // xfs
        case 0x01021994UL: // tmpfs
        case 0xF2F52010UL: // f2fs
        case 0x2FC12FC1UL: // zfs
            counts = true;
            break;
        default:
            break;
        }
    }
    known.insert(device, counts);
    return counts;
}
#endif

// True only when one stat shows that the folder has no subfolders.
bool KnownToHaveNoSubfolders(const QString& folder) {
#ifdef Q_OS_LINUX
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    if (stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_nlink != 2)
        return false;
    return CountsSubfolders(info.st_dev, path);
#else
    Q_UNUSED(folder);
    return false;
#endif
}

// Leaves the expand arrow off folders known to hold no folder, listed or by their link count.
class FolderModel : public QFileSystemModel {
public:
    explicit FolderModel(QObject* parent) : QFileSystemModel(parent) {
        connect(this, &QFileSystemModel::directoryLoaded, this,
                [this](const QString& path) { listed_.insert(QDir::cleanPath(path)); });
    }

    // Hidden columns would still offer sizes, types and dates to a screen reader.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.column() > 0 ? 0 : 1;
    }

    bool hasChildren(const QModelIndex& parent) const override {
        if (!QFileSystemModel::hasChildren(parent))
            return false;
        if (!parent.isValid() || rowCount(parent) > 0)
            return true;
        const QString path = filePath(parent);
        if (listed_.contains(QDir::cleanPath(path)))
            return false;
        auto found = noSubfolders_.constFind(path);
        if (found == noSubfolders_.constEnd())
            found = noSubfolders_.insert(path, KnownToHaveNoSubfolders(path));
        return !*found;
    }

private:
    QSet<QString> listed_;
    mutable QHash<QString, bool> noSubfolders_;
};

} // namespace

FolderDialog::FolderDialog(const QString& text, QWidget* parent)
    : QDialog(parent), label_(new QLabel(text, this)), model_(new FolderModel(this)),
      tree_(new QTreeView(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setObjectName(QStringLiteral("FrmSelectFolder"));
    setWindowTitle(QStringLiteral("Select Folder"));
    setModal(true);
    ApplyWindowFont(*this);

    // Shown as given: without a name, no language file reaches it.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);

    QPushButton* ok = buttons_->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setText(QStringLiteral("OK"));
    QPushButton* cancel = buttons_->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setText(QStringLiteral("Cancel"));

    // Folders only, the hidden ones left out as a file manager does by default.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true);
    model_->setRootPath(QDir::rootPath());

    tree_->setModel(model_);
    tree_->setHeaderHidden(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setDragEnabled(false);
    tree_->setAcceptDrops(false);
    tree_->setSortingEnabled(true);
    tree_->sortByColumn(0, Qt::AscendingOrder);
    // The root is opened so its folders show at once; it is not selected.
    tree_->expand(model_->index(QDir::rootPath()));
    // A folder found empty when listed loses its arrow.
    connect(model_, &QFileSystemModel::directoryLoaded, tree_, [this](const QString& path) {
        if (model_->rowCount(model_->index(path)) == 0)
            tree_->doItemsLayout();
    });

    // Not a buddy, which would take an "&" in the text for an access key.
    NameAfter(*tree_, *label_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(tree_, 1);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FolderDialog::UpdateOk);
    UpdateOk();
    PressFocusedButtonsWithEnter(*this);

    tree_->setFocus();
    resize(340, 420);
}

std::optional<QString> FolderDialog::SelectedFolder() const {
    const QModelIndexList selected = tree_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    const QString path = model_->filePath(selected.front());
    if (path.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(path);
}

void FolderDialog::UpdateOk() {
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(SelectedFolder().has_value());
}

std::optional<QString> PickFolder(const QString& text, const Languages& lang, std::string_view language) {
    FolderDialog dialog(text);
    TranslateWindow(dialog, lang, language);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.SelectedFolder();
}

} // namespace tesselmo::ui
