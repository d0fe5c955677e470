#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>

#include "explorer/IQVXFolderView.h"
#include "explorer/qvxDefines.h"
#include "explorer/qvxShellData.h"

class QAction;
class QHeaderView;
class QMenu;
class QStandardItemModel;
class IExplorerPrompts;
class TFolderMon;
class TQVAnimation;
class TQVXExtentionLoadManager;
class TQVXFilePreview;
class ThumbnailWorkerPool;
struct TFolderItemInfo;

// The folder view: the entries of one folder as tiles in one of seven modes, sorted, filtered,
// selectable, with thumbnails drawn by the worker pool and a watcher that reloads it when the
// folder changes. The tiles are painted items of the view, not widgets. A right-to-left view
// mirrors the grid, the list's columns and the details columns.
class TQVXFolderView final : public QAbstractScrollArea, public IQVXFolderView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVXFolderView)

public:
    // Opens a file the user double-clicked; the view's own opener refuses programs and hands
    // the program's own files to the program.
    using FileOpener = std::function<void(const QString &path)>;

    // Without a pool the view keeps one of its own.
    explicit TQVXFolderView(ThumbnailWorkerPool *pool = nullptr, QWidget *parent = nullptr);
    ~TQVXFolderView() override;

    QWidget *widget() override { return this; }
    QString Folder() const override { return FFolder; }
    void setFolder(const QString &folder) override;
    QStringList FilterExt() const override { return FFilterExt; }
    void setFilterExt(const QStringList &extensions) override;
    QString FilterSearch() const override { return FFilterSearch; }
    void setFilterSearch(const QString &text) override;
    TQVXViewMode ViewMode() const override { return FViewMode; }
    void setViewMode(TQVXViewMode mode) override;
    bool Selected(TQVXSelectedTile &tile) const override;
    void Refresh() override;
    void LoadPreview(const QString &filePath, QSize box, ThumbnailHandler onReady) override;
    void CancelPreview() override;
    void SetFont(const QFont &font) override;
    QFont GetFont() const override { return font(); }
    void SetColorBack(const QColor &color) override;
    void SetColorBorder(const QColor &color) override;
    void SetColorHot(const QColor &color) override;
    void SetColorBorderHot(const QColor &color) override;
    void SetColorSelected(const QColor &color) override;
    void SetColorBorderSelected(const QColor &color) override;
    void setOnDirectoryChanged(NotifyHandler handler) override { m_onDirectoryChanged = std::move(handler); }
    void setOnSelectChanged(NotifyHandler handler) override { m_onSelectChanged = std::move(handler); }
    void setOnFolderContentChanged(NotifyHandler handler) override { m_onContentChanged = std::move(handler); }
    void setOnOpenFile(OpenHandler handler) override { m_onOpenFile = std::move(handler); }

    TQVXColumn SortColumn() const { return FSortColumn; }
    void setSortColumn(TQVXColumn column);
    bool SortAscending() const { return FCurrentSortAscending; }
    void setSortAscending(bool ascending);
    TQVXColumns ExtraColumns() const { return FColumns; }
    void setExtraColumns(TQVXColumns columns);
    bool Animation() const { return FAnimation; }
    void setAnimation(bool animate) { FAnimation = animate; }
    TQVXFilePreview *SelectedTile() const { return FSelected; }
    void setSelectedTile(TQVXFilePreview *tile);

    void ArrangeItems(bool ResetSrcoll, bool Animate);
    void Sort();
    void GiveFocus();
    void SelectAll();
    void CopySelectedToClipboard();
    void PasteFromClipboard();
    void DeleteSelected();

    // The tiles in list order, and the ones selected.
    QList<TQVXFilePreview *> Items() const;
    QList<TQVXFilePreview *> SelectedItems() const;
    // The tile under a point of the viewport, or null; and where a tile stands in the viewport.
    TQVXFilePreview *ItemAt(QPoint viewportPos) const;
    QRect VisualRect(const TQVXFilePreview *tile) const;
    QHeaderView *Header() const { return FHeader; }
    TQVAnimation *PendingAnimation() const { return m_animation.get(); }
    ThumbnailWorkerPool &ThumbnailPool() const { return *m_pool; }
    const TFolderMon &FolderMonitor() const { return *FFolderMon; }
    // Thumbnails of the current load still to come.
    int PendingThumbnails() const { return m_pendingThumbnails; }

    void setPrompts(IExplorerPrompts *prompts) { m_prompts = prompts; }
    void setFileOpener(FileOpener opener) { m_opener = std::move(opener); }
    // Commands of the owner (new folder, rename) that the context menu offers too.
    void addContextActions(const QList<QAction *> &actions);
    // The menu a right click gives, over the selection (onTiles) or over the folder.
    std::unique_ptr<QMenu> BuildContextMenu(bool onTiles);

signals:
    void OnSelectChanged();
    void OnFolderContentChanged();
    void OnDirectoryChanged();
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Every thumbnail the current load asked for has come or failed.
    void ThumbnailsDone();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Loading and arranging (qvxFolderView.cpp).
    void LoadFolder();
    void ApplyFilter();
    void UpdateHeader();
    void ShowFilteredItems();
    void FolderMonChange(const TFolderItemInfo &item);
    void rearmWatcher();
    void reloadAfterChange();
    QList<QSize> placedSizes(const QList<TQVXFilePreview *> &placed) const;
    void updateScrollRanges(QSize extent);
    void requestVisibleThumbnails();
    void handleThumbnail(quint64 generation, quint64 key, const QImage &thumbnail);
    void handleThumbnailFailed(quint64 generation, quint64 key);
    void thumbnailSettled();
    void fitGalleryTiles();
    void scheduleArrangeKeepingScroll();
    void applyColorsTo(TQVXFilePreview &tile) const;
    void forEachTile(const std::function<void(TQVXFilePreview &)> &change);
    int contentWidth() const;
    QPoint contentOffset() const;
    void notifySelectChanged();

    // Mouse, keys and commands (qvxFolderViewInput.cpp).
    void ItemMouseDown(TQVXFilePreview *tile, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void openTile(TQVXFilePreview *tile);
    void openWithDesktop(const QString &path);
    void HeaderSectionClick(int logicalIndex);
    void setHover(TQVXFilePreview *tile);
    void scrollIntoView(const TQVXFilePreview *tile);
    void repaintTile(const TQVXFilePreview *tile);
    int indexOf(const TQVXFilePreview *tile) const;
    IExplorerPrompts &prompts();

    // FItems is the display order; m_tiles owns the tiles.
    QList<TQVXFilePreview *> FItems;
    std::vector<std::unique_ptr<TQVXFilePreview>> m_tiles;
    QHash<quint64, TQVXFilePreview *> m_tilesByKey;
    QHeaderView *FHeader = nullptr;
    QStandardItemModel *m_headerModel = nullptr;
    TFolderMon *FFolderMon = nullptr;
    QString FFolder;
    TQVXViewMode FViewMode = TQVXViewMode::mvmLarge;
    int FLastSelectedIndex = 0;
    TQVXFilePreview *FSelected = nullptr;
    TQVXFilePreview *m_hover = nullptr;
    TQVXColumns FColumns = DefaultColumns();
    bool FCurrentSortAscending = true;
    TQVXColumn FSortColumn = TQVXColumn::mecName;
    QStringList FFilterExt;
    QString FFilterSearch;
    bool FAnimation = true;
    bool FInArrange = false;
    QColor FColorBack{Qt::white};
    QColor FColorHot{238, 238, 239};
    QColor FColorSelected{221, 238, 221};
    QColor FColorBorder{Qt::white};
    QColor FColorBorderHot{170, 170, 170};
    QColor FColorBorderSelected{170, 238, 170};

    std::unique_ptr<ThumbnailWorkerPool> m_ownPool;
    ThumbnailWorkerPool *m_pool = nullptr;
    quint64 m_generation = 0;
    int m_pendingThumbnails = 0;
    quint64 m_previewGeneration = 0;
    ThumbnailHandler m_previewHandler;
    std::unique_ptr<TQVAnimation> m_animation;
    // The thumbnail jobs of a load wait here until the first arrangement says what is on screen.
    std::unique_ptr<TQVXExtentionLoadManager> m_loadManager;
    mutable TQVXShellDatas m_shellDatas;
    int m_captionHeight = 0;
    QSize m_extent;
    // The room the last arrangement was made for, and the view's own size then.
    QSize m_arrangedClient;
    QSize m_arrangedViewSize;
    QTimer m_arrangeLater;
    QTimer m_prioritizeLater;
    // The watcher lists the folder once more; that waits until the first screen is drawn.
    QTimer m_rearmLater;
    bool m_reloadPending = false;
    // While the view deletes files, the watcher's reloads wait until it is done.
    int m_holdReloads = 0;

    IExplorerPrompts *m_prompts = nullptr;
    std::unique_ptr<IExplorerPrompts> m_ownPrompts;
    FileOpener m_opener;
    OpenHandler m_onOpenFile;
    QList<QPointer<QAction>> m_contextActions;
    NotifyHandler m_onDirectoryChanged;
    NotifyHandler m_onSelectChanged;
    NotifyHandler m_onContentChanged;
};
