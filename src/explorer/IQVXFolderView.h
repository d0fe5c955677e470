#pragma once

#include <functional>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "explorer/qvxDefines.h"

class QWidget;

// What the main window's files tab uses of the folder view and its tiles.

// The selected tile, as the files tab reads it.
struct TQVXSelectedTile
{
    QString FFilePath; // a folder's path ends with "/"
    QString FFileName;
    bool IsDirectory = false;
};

class IQVXFolderView
{
public:
    using NotifyHandler = std::function<void()>;
    using ThumbnailHandler = std::function<void(const QImage &thumbnail)>;
    // A file the user opened in the view that its owner may take: true when the owner took it.
    using OpenHandler = std::function<bool(const QString &path)>;

    virtual ~IQVXFolderView() = default;

    // The control itself, to be parented and laid out by the files page.
    virtual QWidget *widget() = 0;

    // Writing the folder loads, sorts and filters its tiles and raises OnDirectoryChanged.
    virtual QString Folder() const = 0;
    virtual void setFolder(const QString &folder) = 0;
    // Extensions without the point; empty means every file.
    virtual QStringList FilterExt() const = 0;
    virtual void setFilterExt(const QStringList &extensions) = 0;
    virtual QString FilterSearch() const = 0;
    virtual void setFilterSearch(const QString &text) = 0;
    virtual TQVXViewMode ViewMode() const = 0;
    virtual void setViewMode(TQVXViewMode mode) = 0;
    // The selected tile, when there is one.
    virtual bool Selected(TQVXSelectedTile &tile) const = 0;
    virtual void Refresh() = 0;

    // One file's thumbnail for a preview pane, as large as the box allows: a new call drops the
    // one before; onReady runs on the window's thread and only with a picture.
    virtual void LoadPreview(const QString &filePath, QSize box, ThumbnailHandler onReady) = 0;
    virtual void CancelPreview() = 0;

    virtual void SetFont(const QFont &font) = 0;
    virtual QFont GetFont() const = 0;
    virtual void SetColorBack(const QColor &color) = 0;
    virtual void SetColorBorder(const QColor &color) = 0;
    virtual void SetColorHot(const QColor &color) = 0;
    virtual void SetColorBorderHot(const QColor &color) = 0;
    virtual void SetColorSelected(const QColor &color) = 0;
    virtual void SetColorBorderSelected(const QColor &color) = 0;

    virtual void setOnDirectoryChanged(NotifyHandler handler) = 0;
    virtual void setOnSelectChanged(NotifyHandler handler) = 0;
    virtual void setOnFolderContentChanged(NotifyHandler handler) = 0;
    // Asked first for every file opened by a double click or Enter; a file the owner does not
    // take goes the view's own way.
    virtual void setOnOpenFile(OpenHandler handler) = 0;
};
