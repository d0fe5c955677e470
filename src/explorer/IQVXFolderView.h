#pragma once

#include <functional>

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QImage;
class QWidget;

// What the main window's files tab uses of the folder view and its tiles.

// One tile of the view.
struct TQVXFileInfo
{
    QString FFilePath;
    QString FFileName;
    bool IsDirectory = false;
};

enum class TQVXViewMode
{
    vmList,
    vmDetails,
    vmMedium,
    vmLarge,
    vmExLarge,
    vmGalery,
    vmGaleryLarge,
};

class IQVXFolderView
{
public:
    using NotifyHandler = std::function<void()>;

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
    virtual bool Selected(TQVXFileInfo &tile) const = 0;
    virtual void Refresh() = 0;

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
};

// The file-type filter kinds 0 to 6 (all, invoices, documents, images, audio, video, design):
// a display name and the extensions; kind 0 has none (every file).
struct TQVXFilterKind
{
    QString Name;
    QStringList Extensions;
};

// Queues files whose thumbnails loader threads draw; the manager may go right after StartAll.
class IQVXThumbnailLoader
{
public:
    virtual ~IQVXThumbnailLoader() = default;
    virtual void AddFile(const QString &filePath, std::function<void(const QImage &thumbnail)> onReady) = 0;
    virtual void StartAll() = 0;
};
