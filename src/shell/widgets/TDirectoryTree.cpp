#include "shell/widgets/TDirectoryTree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "foundation/FileFunctions.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QString withDelimiter(const QString &folder)
{
    return Durvan::SetPathDelimiter(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), true);
}
} // namespace

// Keeps the folders on the way down to the root folder and everything within it; nothing else.
class DirectoryTreeRoot final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setRoot(const QString &root)
    {
        if (root == m_root)
            return;
        m_root = root;
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (m_root.isEmpty())
            return true;
        const auto *files = static_cast<const QFileSystemModel *>(sourceModel());
        const QString path = withDelimiter(files->filePath(files->index(row, 0, parent)));
        return m_root.startsWith(path) || path.startsWith(m_root);
    }

private:
    QString m_root;
};

// A folder's name is read from its start: at the row's right end in a right-to-left tree. Once
// the tree scrolls sideways, towards a deep folder or by the user's hand, the rows of the folders
// above it begin beyond the bar, and the bar would show a name's middle ("شه مشتری…"). Each name is
// drawn within what shows of its row instead: from the bar's edge, shortened at its end; the
// tooltip still gives it whole.
class FolderNameDelegate final : public QStyledItemDelegate
{
public:
    explicit FolderNameDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shown(option);
        shown.rect = option.rect.intersected(m_view->viewport()->rect());
        if (!shown.rect.isEmpty())
            QStyledItemDelegate::paint(painter, shown, index);
    }

private:
    QAbstractItemView *m_view;
};

TDirectoryTree::TDirectoryTree(QWidget *parent) : QTreeView(parent)
{
    setItemDelegate(new FolderNameDelegate(this));
    header()->hide();
    setFrameShape(QFrame::NoFrame);
    setUniformRowHeights(true);
    // A deep folder's name is not cut short: the names column is as wide as its widest name, and
    // the tree scrolls sideways when that is wider than the bar.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void TDirectoryTree::showEvent(QShowEvent *event)
{
    ensureModel();
    QTreeView::showEvent(event);
}

void TDirectoryTree::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    // A sideways scroll moves what was drawn and paints only the strip it uncovers; the names
    // held at the bar's edge do not move with it and are drawn again where they are.
    if (dx != 0)
        viewport()->update();
}

bool TDirectoryTree::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_model)
    {
        // However narrow the bar, the whole name of the folder under the pointer can be read.
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (!index.isValid())
        {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QToolTip::showText(help->globalPos(), m_model->fileName(m_branch->mapToSource(index)), viewport(),
                           visualRect(index));
        return true;
    }
    return QTreeView::viewportEvent(event);
}

void TDirectoryTree::ensureModel()
{
    // The disk is read when the tree is first shown or moved to a folder: the files tab is not
    // where the program starts, and reading the top folders takes a thread and a share of the start.
    if (m_model)
        return;
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setReadOnly(true);
    m_model->setRootPath(QDir::rootPath());
    m_branch = new DirectoryTreeRoot(this);
    m_branch->setSourceModel(m_model);
    setModel(m_branch);
    // Only the names: size, type and date say nothing about a folder here.
    for (int column = 1; column < m_branch->columnCount(); ++column)
        hideColumn(column);
    // The top folders show at once; none is chosen until the user or the explorer picks one.
    expand(indexOf(QDir::rootPath()));
    // The model reads folders on a thread: a folder chosen before its parents were read is
    // scrolled to again as each of them arrives, or the tree would stay at the top.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        const QString current = Folder();
        if (current.isEmpty() || !current.startsWith(Durvan::SetPathDelimiter(path, true)))
            return;
        // A folder above the shown branch (the temporary folder, the home folder, read again as
        // anything is saved there) changes none of its rows.
        if (rootIndex().isValid() && !withDelimiter(path).startsWith(withDelimiter(folderOf(rootIndex()))))
            return;
        showCurrent(QAbstractItemView::PositionAtCenter);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            emit folderChanged(Folder());
    });
}

QModelIndex TDirectoryTree::indexOf(const QString &folder) const
{
    return m_branch->mapFromSource(m_model->index(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())));
}

QString TDirectoryTree::Folder() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && m_model ? Durvan::SetPathDelimiter(folderOf(current), true) : QString();
}

QString TDirectoryTree::RootFolder() const
{
    return m_rootFolder;
}

void TDirectoryTree::setRootFolder(const QString &folder)
{
    m_rootFolder = folder.isEmpty() ? QString() : withDelimiter(folder);
    if (m_model)
        showBranch(Folder());
}

void TDirectoryTree::showBranch(const QString &folder)
{
    const bool within = !m_rootFolder.isEmpty() && folder.startsWith(m_rootFolder);
    m_branch->setRoot(within ? m_rootFolder : QString());
    // Within the branch its folder is the tree's top: the folders above it take no room.
    setRootIndex(within ? indexOf(QFileInfo(QDir::cleanPath(m_rootFolder)).path()) : QModelIndex());
}

bool TDirectoryTree::setFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    ensureModel();
    // Within the root folder the tree shows its branch; a folder elsewhere needs the whole disk.
    showBranch(withDelimiter(folder));
    const QModelIndex index = indexOf(folder);
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    showCurrent(QAbstractItemView::EnsureVisible);
    return true;
}

QString TDirectoryTree::folderOf(const QModelIndex &index) const
{
    return m_model->filePath(m_branch->mapToSource(index));
}

void TDirectoryTree::showCurrent(ScrollHint hint)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // The view's own scroll also moves sideways, to the names column's start or middle, which says
    // nothing of where the current folder's name begins. Sideways the tree moves only as far as it
    // takes to show that name from its start, and whole when the bar holds it.
    QScrollBar *sideways = horizontalScrollBar();
    const int kept = sideways->value();
    scrollTo(current, hint);
    // The column follows new rows, and the scroll bar the column, in later turns: brought up to
    // date here, or the name would be measured against a bar too short.
    resizeColumnToContents(0);
    updateGeometries();
    sideways->setValue(kept);
    // How far the name begins from the bar's leading edge (its right edge right to left); moving
    // the bar by one moves the name one pixel towards the leading edge in either direction.
    const QRect row = visualRect(current);
    const int width = viewport()->width();
    const int lead = isRightToLeft() ? width - (row.right() + 1) : row.left();
    const int room = qMax(0, width - sizeHintForIndex(current).width());
    sideways->setValue(kept + lead - qBound(0, lead, room));
}
