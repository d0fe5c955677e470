#pragma once

#include <QTreeView>

class QFileSystemModel;

// A tree of the disk's folders that reports its current folder and can be moved to one.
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

signals:
    void folderChanged(const QString &folder);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ensureModel();

    QFileSystemModel *m_model = nullptr;
};
