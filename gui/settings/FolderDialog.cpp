/*
 * Lets the user choose a folder from a tree that starts at a few familiar places. PickFolder
 * builds and translates the dialog, runs it until it is closed and returns the chosen path, or
 * nothing on Cancel. The tree stands on two stacked models: the lower one lists the file system
 * and decides which folders get an expand arrow, the upper one shows those folders again under
 * each place that holds them. Row, sort and data changes below are passed up for each such place,
 * and the selected row is mapped back down to get its path.
 */
#include "settings/FolderDialog.h"

#include "lang/Languages.h"
#include "window/Accessibility.h"
#include "window/EditMenus.h"
#include "window/WidgetWindow.h"
#include "window/WindowSetUp.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <sys/vfs.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
// shellapi.h needs what windows.h defines.
#include <shellapi.h>
#endif

namespace tesselmo::ui {

namespace {

#ifdef Q_OS_LINUX
// Link count two plus one per subfolder, as classic Unix file systems keep it (btrfs, FUSE do not).
bool CountsSubfolders(dev_t device, const QByteArray& path) {
    // Filled once per device and shared by all dialogs without a lock, so calls have to stay on
    // one thread. A failed statfs is remembered as false too.
    static QHash<dev_t, bool> known;
    if (const auto found = known.constFind(device); found != known.constEnd())
        return *found;
    struct statfs info {};
    bool counts = false;
    if (statfs(path.constData(), &info) == 0) {
        // Where the field is a signed 32-bit number, the f2fs value would be negative; made
        // unsigned, it matches its case label.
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
    // The two links are the folder's name in its parent and its own "."; each subfolder's ".."
    // adds one, so a count of 3 means one subfolder. A failed stat or any other count proves
    // nothing here and gives false, which keeps the arrow.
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
        // Paths are cleaned here and again at the lookup in hasChildren, so that two spellings of
        // one folder, say with a trailing slash, give the same key.
        connect(this, &QFileSystemModel::directoryLoaded, this,
                [this](const QString& path) { listed_.insert(QDir::cleanPath(path)); });
    }

    // Hidden columns would still offer sizes, types and dates to a screen reader.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.column() > 0 ? 0 : 1;
    }

#ifdef Q_OS_WIN
    // Qt names a drive by its label alone, which leaves " (C:)" for a drive without one.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        // In the source model only the drives have no parent. Other roles, such as the icon, still
        // come from the base class.
        if (role == Qt::DisplayRole && index.isValid() && index.column() == 0 && !index.parent().isValid()) {
            const QString root = filePath(index);
            auto found = driveNames_.constFind(root);
            if (found == driveNames_.constEnd())
                found = driveNames_.insert(root, DriveDisplayName(root));
            return *found;
        }
        return QFileSystemModel::data(index, role);
    }
#endif

    // Goes from the surest answer to the weakest: rows already read mean yes, a finished listing
    // without rows means no, and only a folder not yet listed is judged by its link count. In
    // doubt the arrow stays, since a folder without one could not be opened to see what it holds.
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
    // Folders whose listing has finished. For a folder not in here, a row count of zero may only
    // mean that it has not been read yet.
    QSet<QString> listed_;
    // Keeps the link-count answers, so that the view's repeated questions do not each cost a stat;
    // mutable because hasChildren is const.
    mutable QHash<QString, bool> noSubfolders_;
    // Asked once per drive while the dialog is open: each answer may wait on the drive.
    mutable QHash<QString, QString> driveNames_;
};

// The places at the top (home and the root; on Windows the Desktop, the user's folder and
// the drives), each leading into the folders of one file-system model. A folder can sit
// under two places (home lies under the root), so an index names the place it was reached
// from together with the source folder holding it.
class PlacesModel : public QAbstractItemModel {
public:
    PlacesModel(QFileSystemModel* source, const QStringList& places, QObject* parent)
        : QAbstractItemModel(parent), source_(source) {
        for (const QString& place : places) {
            // A place that does not exist is left out, and so is a repeated one: with the home
            // folder at "/", home and root become a single place. No row signals are sent for
            // places, so they are added only here, before a view is attached.
            const QModelIndex index = source_->index(place);
            if (index.isValid() && !places_.contains(index))
                places_.append(QPersistentModelIndex(index));
        }
        // One change in the source is a change under each place that holds the folder: on Linux a
        // new folder in home appears both below home and below the root.
        connect(source_, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    BeginForEachImage(parent,
                                      [&](const QModelIndex& image) { beginInsertRows(image, first, last); });
                });
        connect(source_, &QAbstractItemModel::rowsInserted, this,
                [this] { EndForEachImage([this] { endInsertRows(); }); });
        connect(source_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex& parent, int first, int last) {
                    BeginForEachImage(parent,
                                      [&](const QModelIndex& image) { beginRemoveRows(image, first, last); });
                });
        connect(source_, &QAbstractItemModel::rowsRemoved, this,
                [this] { EndForEachImage([this] { endRemoveRows(); }); });
        connect(source_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                    for (int place = 0; place < places_.size(); ++place) {
                        if (!Within(topLeft.parent(), place))
                            continue;
                        // This model has one column, so both corners of the range are brought to
                        // column 0.
                        const QModelIndex right = source_->index(bottomRight.row(), 0, bottomRight.parent());
                        emit dataChanged(FromSource(topLeft.siblingAtColumn(0), place),
                                         FromSource(right, place), roles);
                    }
                    // The loop above reaches rows below a place, not the place's own top row. A
                    // drive, for instance, has no parent in the source, so its changes get through
                    // only here.
                    for (int place = 0; place < places_.size(); ++place) {
                        const QModelIndex top = places_[place];
                        if (top.parent() == topLeft.parent() && top.row() >= topLeft.row() &&
                            top.row() <= bottomRight.row())
                            emit dataChanged(index(place, 0), index(place, 0), roles);
                    }
                });
        connect(source_, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
            // Sent first, so that views can store their persistent indexes before the list of them
            // is taken below.
            emit layoutAboutToBeChanged();
            laidOut_.clear();
            for (const QModelIndex& shown : persistentIndexList())
                laidOut_.append({shown, PlaceOf(shown), QPersistentModelIndex(ToSource(shown))});
        });
        connect(source_, &QAbstractItemModel::layoutChanged, this, [this] {
            // The source has moved its own persistent indexes by now, while ours still hold the
            // old rows. If a folder went from row 3 to row 0, shown says 3 and source says 0, and
            // the pair carries the selection and the open branches along. A folder that has gone
            // maps to an empty index.
            QModelIndexList from, to;
            for (const LaidOut& item : std::as_const(laidOut_)) {
                from.append(item.shown);
                to.append(item.source.isValid() ? FromSource(item.source, item.place) : QModelIndex());
            }
            laidOut_.clear();
            changePersistentIndexList(from, to);
            emit layoutChanged();
        });
        connect(source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source_, &QAbstractItemModel::modelReset, this, [this] {
            // Ids given out before the reset mean nothing after it. They must go before
            // endResetModel, when views start asking for new indexes.
            images_.clear();
            ids_.clear();
            endResetModel();
        });
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override {
        if (row < 0 || column != 0)
            return {};
        if (!parent.isValid())
            return row < places_.size() ? createIndex(row, column, quintptr{0}) : QModelIndex();
        // The id stored in an index names the folder that holds the row, not the row itself; 0 is
        // kept for the places at the top.
        const QModelIndex folder = ToSource(parent);
        if (row >= source_->rowCount(folder))
            return {};
        return createIndex(row, column, ImageId(PlaceOf(parent), folder));
    }

    QModelIndex parent(const QModelIndex& child) const override {
        if (!child.isValid() || child.internalId() == 0)
            return {};
        // The image is already the parent folder, so it only has to be turned back into an index
        // of this model; for a place's own folder that is a top row.
        const Image& image = images_[child.internalId() - 1];
        return FromSource(image.folder, image.place);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        if (!parent.isValid())
            return static_cast<int>(places_.size());
        return parent.column() == 0 ? source_->rowCount(ToSource(parent)) : 0;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.column() > 0 ? 0 : 1;
    }
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override {
        // Asks the source rather than counting rows, so that FolderModel's rule for the arrow
        // holds here too.
        return !parent.isValid() ? !places_.isEmpty() : source_->hasChildren(ToSource(parent));
    }
    bool canFetchMore(const QModelIndex& parent) const override {
        return parent.isValid() && source_->canFetchMore(ToSource(parent));
    }
    void fetchMore(const QModelIndex& parent) override {
        if (parent.isValid())
            source_->fetchMore(ToSource(parent));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return source_->data(ToSource(index), role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return source_->flags(ToSource(index)) &
               ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEditable);
    }
    // Sorting happens in the source, and its layout signals bring the new order to each place. The
    // places themselves keep the order in which Places gives them.
    void sort(int column, Qt::SortOrder order) override { source_->sort(column, order); }

    // Rows are neither filtered nor reordered here, so below the top the row number is the same in
    // both models. The index must be empty or come from this model, since its id is used unchecked
    // to look up the image.
    QModelIndex ToSource(const QModelIndex& index) const {
        if (!index.isValid())
            return {};
        if (index.internalId() == 0)
            return places_.value(index.row());
        return source_->index(index.row(), index.column(), images_[index.internalId() - 1].folder);
    }

    // The folder as reached from the first place holding it.
    QModelIndex FromSource(const QModelIndex& folder) const {
        // The order of the places decides: on Linux home comes before the root, so a folder in
        // home is found under home. The result is empty when no place holds the folder.
        for (int place = 0; place < places_.size(); ++place)
            if (folder == places_[place] || Within(folder.parent(), place))
                return FromSource(folder, place);
        return {};
    }

private:
    struct Image {
        int place;
        // Persistent, so that it still points to the same folder after rows are inserted, removed
        // or sorted around it.
        QPersistentModelIndex folder;
    };
    // What is remembered of one index across a change of layout: the index as shown, its place,
    // and the source index that follows the folder.
    struct LaidOut {
        QPersistentModelIndex shown;
        int place;
        QPersistentModelIndex source;
    };

    // Needs a valid index; an empty one would give row -1 as its place.
    int PlaceOf(const QModelIndex& index) const {
        return index.internalId() == 0 ? index.row() : images_[index.internalId() - 1].place;
    }

    // True when folder is the place's own folder or lies below it.
    bool Within(QModelIndex folder, int place) const {
        for (; folder.isValid(); folder = folder.parent())
            if (folder == places_[place])
                return true;
        return false;
    }

    // The folder must be the place's own or lie below it, which callers check with Within or know
    // from the index they started from.
    QModelIndex FromSource(const QModelIndex& folder, int place) const {
        if (!folder.isValid())
            return {};
        if (folder == places_[place])
            return createIndex(place, 0, quintptr{0});
        return createIndex(folder.row(), 0, ImageId(place, folder.parent()));
    }

    // Gives the number for a place and folder pair, one above its position in images_: the first
    // image gets 1 and is read as images_[0]. Entries stay until the model is reset, because
    // indexes already handed out refer to them by number.
    quintptr ImageId(int place, const QModelIndex& folder) const {
        const auto key = std::make_pair(place, folder.internalPointer());
        if (const auto found = ids_.constFind(key); found != ids_.constEnd()) {
            Image& image = images_[*found - 1];
            // A folder that went away may leave its node's address to a new one.
            if (image.folder != folder)
                image.folder = QPersistentModelIndex(folder);
            return *found;
        }
        images_.push_back({place, QPersistentModelIndex(folder)});
        ids_.insert(key, images_.size());
        return images_.size();
    }

    // Announces a change once per place and notes how often, so that EndForEachImage closes just
    // as many. A new folder in home on Linux gives two begins, the note 2, then two ends. A count
    // of 0 is noted as well, or the matching end would take the count of another change.
    template <typename Begin> void BeginForEachImage(const QModelIndex& parent, Begin begin) {
        int begun = 0;
        for (int place = 0; place < places_.size(); ++place) {
            if (Within(parent, place)) {
                begin(FromSource(parent, place));
                ++begun;
            }
        }
        begun_.push_back(begun);
    }
    template <typename End> void EndForEachImage(End end) {
        if (begun_.empty())
            return;
        for (int i = begun_.back(); i > 0; --i)
            end();
        begun_.pop_back();
    }

    QFileSystemModel* source_;
    QList<QPersistentModelIndex> places_;
    mutable std::vector<Image> images_;
    mutable QHash<std::pair<int, void*>, quintptr> ids_;
    // A stack, so that each end is paired with the latest begin still open.
    std::vector<int> begun_;
    QList<LaidOut> laidOut_;
};

// The order counts twice: it is the order of the top rows, and FromSource takes the first place
// that holds a folder.
QStringList Places() {
#ifdef Q_OS_WIN
    QStringList places{QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), QDir::homePath()};
    for (const QFileInfo& drive : QDir::drives())
        places.append(drive.absoluteFilePath());
    return places;
#else
    return {QDir::homePath(), QDir::rootPath()};
#endif
}

} // namespace

// Prefers the label, then the system's name, then the bare drive. For "C:/", the label "Data"
// gives "Data (C:)"; without a label, "Local Disk (C:)" is taken as it is, and " (C:)" is passed
// over for "C:".
QString DriveCaption(const QString& root, const QString& label, const QString& systemName) {
    QString drive = root;
    while (drive.endsWith(u'/') || drive.endsWith(u'\\'))
        drive.chop(1);
    const QString labelText = label.trimmed();
    // Both texts go in through one call of arg, so a label that itself contains "%2" is not filled
    // in.
    if (!labelText.isEmpty())
        return QStringLiteral("%1 (%2)").arg(labelText, drive);
    const QString named = systemName.simplified();
    // A name that is only the drive in brackets says no more than the drive does.
    if (!named.isEmpty() && named != u'(' + drive + u')')
        return named;
    return drive;
}

QString DriveDisplayName(const QString& root) {
#ifdef Q_OS_WIN
    // GetVolumeInformationW wants the root with its closing backslash, so the path is passed with
    // native separators and not shortened.
    const std::wstring path = QDir::toNativeSeparators(root).toStdWString();
    // A drive without its medium (an empty card reader) must not bring up the system's
    // "insert a disk" box.
    DWORD previousMode = 0;
    const bool quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    wchar_t label[MAX_PATH + 1] = {};
    // On failure the label is emptied, and DriveCaption goes on to the system's name.
    if (!GetVolumeInformationW(path.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
        label[0] = L'\0';
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME))
        info.szDisplayName[0] = L'\0';
    // The error mode belongs to the thread and outlasts this call, so it is put back, but only if
    // the old one was obtained.
    if (quiet)
        SetThreadErrorMode(previousMode, nullptr);
    return DriveCaption(root, QString::fromWCharArray(label), QString::fromWCharArray(info.szDisplayName));
#else
    return root;
#endif
}

FolderDialog::FolderDialog(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSelectFolder"));
    setWindowTitle(QStringLiteral("Select Folder"));
    setModal(true);
    SetUpWindowMadeBy(
        *this, [&] { MakeControls(text); }, WindowSetUp::ResizableDialog());
    // The tree is created in MakeControls, which must have run by now.
    tree_->setFocus();
    resize(340, 420);
}

void FolderDialog::MakeControls(const QString& text) {
    label_ = new QLabel(text, this);
    model_ = new FolderModel(this);
    tree_ = new QTreeView(this);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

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
    // The whole file system, each folder listed off the window's thread when first opened.
    model_->setRootPath(QString());
    // Comes after the filter and the root path are set, because the constructor looks up its
    // places in the source at once.
    places_ = new PlacesModel(model_, Places(), this);

    tree_->setModel(places_);
    tree_->setHeaderHidden(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setDragEnabled(false);
    tree_->setAcceptDrops(false);
    tree_->setSortingEnabled(true);
    // With the header hidden the user cannot click another order, so this one stays.
    tree_->sortByColumn(0, Qt::AscendingOrder);
    // A folder found empty when listed loses its arrow.
    connect(model_, &QFileSystemModel::directoryLoaded, tree_, [this](const QString& path) {
        // An empty folder brings no row signal, so the tree would keep its earlier answer about
        // the arrow. FolderModel connected to this signal first and has already noted the folder
        // as listed when the new layout asks hasChildren.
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
    // Has to follow setModel, which gives the tree the selection model used here.
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FolderDialog::UpdateOk);
    // Nothing is selected at the start, so OK begins disabled.
    UpdateOk();
}

std::optional<QString> FolderDialog::SelectedFolder() const {
    const QModelIndexList selected = tree_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    // The tree's indexes belong to the upper model, so the row is mapped to the source before its
    // path is asked for. The cast holds because MakeControls stores a PlacesModel in places_.
    const QString path = model_->filePath(static_cast<PlacesModel*>(places_)->ToSource(selected.front()));
    if (path.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(path);
}

void FolderDialog::UpdateOk() {
    // Uses the same test as the result, so OK is enabled only while there is a folder to return.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(SelectedFolder().has_value());
}

QModelIndex FolderDialog::Shown(const QString& folder) const {
    // Empty when the path is not found or lies under none of the places; otherwise the index under
    // the first place that holds it.
    return static_cast<PlacesModel*>(places_)->FromSource(model_->index(folder));
}

// Blocks until the dialog is closed. The menu texts are looked up through lang and language while
// it is open, so both must stay valid for the whole call.
std::optional<QString> PickFolder(const QString& text, const Languages& lang, std::string_view language) {
    FolderDialog dialog(text);
    TranslateWindow(dialog, lang, language);
    // The tree's scroll bars have menus of their own.
    UseTranslatedMenus(dialog, [&lang, language](const MessageDef& message) {
        return lang.GetMessageText(language, message.key, message.builtin);
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.SelectedFolder();
}

} // namespace tesselmo::ui
