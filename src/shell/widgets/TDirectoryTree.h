#pragma once

#include <QTreeView>

class QFileSystemModel;
class DirectoryTreeRoot;

// A tree of the disk's folders that reports its current folder and can be moved to one. While its
// current folder lies within its root folder, the tree shows that folder's branch only, the root
// folder at its top; elsewhere it shows the whole disk.
class TDirectoryTree final : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDirectoryTree)

public:
    explicit TDirectoryTree(QWidget *parent = nullptr);

    // The current folder with a trailing "/", or empty when none is chosen.
    QString Folder() const;
    // False, and nothing changes, when the folder does not exist.
    bool setFolder(const QString &folder);
    // The folder whose branch the tree shows, with a trailing "/"; empty for the whole disk.
    QString RootFolder() const;
    void setRootFolder(const QString &folder);

signals:
    void folderChanged(const QString &folder);

protected:
    void showEvent(QShowEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ensureModel();
    QModelIndex indexOf(const QString &folder) const;
    QString folderOf(const QModelIndex &index) const;
    // Scrolls the current folder into sight: up and down by `hint`, sideways only as far as it
    // takes to show its name from the start.
    void showCurrent(ScrollHint hint);
    // Shows the root folder's branch when `folder` lies within it, else the whole disk.
    void showBranch(const QString &folder);

    QFileSystemModel *m_model = nullptr;
    DirectoryTreeRoot *m_branch = nullptr;
    QString m_rootFolder;
};
