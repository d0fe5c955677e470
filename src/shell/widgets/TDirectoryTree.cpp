#include "shell/widgets/TDirectoryTree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>

#include "foundation/FileFunctions.h"

using namespace Qt::Literals::StringLiterals;

TDirectoryTree::TDirectoryTree(QWidget *parent) : QTreeView(parent)
{
    header()->hide();
    setFrameShape(QFrame::NoFrame);
    setUniformRowHeights(true);
}

void TDirectoryTree::showEvent(QShowEvent *event)
{
    ensureModel();
    QTreeView::showEvent(event);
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
    setModel(m_model);
    // Only the names: size, type and date say nothing about a folder here.
    for (int column = 1; column < m_model->columnCount(); ++column)
        hideColumn(column);
    // The top folders show at once; none is chosen until the user or the explorer picks one.
    expand(m_model->index(QDir::rootPath()));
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

QString TDirectoryTree::Folder() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && m_model ? Durvan::SetPathDelimiter(m_model->filePath(current), true) : QString();
}

bool TDirectoryTree::setFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    ensureModel();
    const QModelIndex index = m_model->index(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}
