#include "ui/FolderPicker.h"

#include "ui/Accessibility.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tesselmo::ui {

namespace {

// The file-system model with its name column alone. The tree shows no other; a view that
// only hid them would still offer sizes, types and dates to a screen reader, cell by cell.
class FolderModel : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.column() > 0 ? 0 : 1;
    }
};

} // namespace

FolderDialog::FolderDialog(const QString& text, QWidget* parent)
    : QDialog(parent), label_(new QLabel(text, this)), model_(new FolderModel(this)),
      tree_(new QTreeView(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(tr("Select Folder"));
    setModal(true);

    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);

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

    // The tree is named by the text above it; a buddy would take an "&" in it as an
    // access key.
    NameAfter(*tree_, *label_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(tree_, 1);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FolderDialog::UpdateOk);
    UpdateOk();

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

std::optional<QString> PickFolder(const QString& text) {
    FolderDialog dialog(text);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.SelectedFolder();
}

} // namespace tesselmo::ui
