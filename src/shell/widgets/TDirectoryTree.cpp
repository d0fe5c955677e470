#include "shell/widgets/TDirectoryTree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QSortFilterProxyModel>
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

TDirectoryTree::TDirectoryTree(QWidget *parent) : QTreeView(parent)
{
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
        if (!current.isEmpty() && current.startsWith(Durvan::SetPathDelimiter(path, true)))
            scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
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
    return current.isValid() && m_model
               ? Durvan::SetPathDelimiter(m_model->filePath(m_branch->mapToSource(current)), true)
               : QString();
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
    scrollTo(index);
    return true;
}
