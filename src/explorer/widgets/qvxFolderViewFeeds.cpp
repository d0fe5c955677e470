// The folder view: what comes from outside while it shows a folder, the thumbnails from the
// worker pool and the watcher's reports; and its colours and font.
#include "explorer/widgets/qvxFolderView.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QSet>

#include "explorer/FolderMon.h"
#include "explorer/qvxExtentionLoadManager.h"
#include "explorer/qvxFilePreview.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

void TQVXFolderView::rearmWatcher()
{
    // Only a folder that is there is watched.
    if (FFolderMon->IsActive() || FFolder.isEmpty() || !QFileInfo(FFolder).isDir())
        return;
    (void)FFolderMon->setFolder(FFolder);
    const Durvan::Result<void> armed = FFolderMon->Activate();
    if (!armed.ok())
    {
        qCWarning(lcExplorer) << "the folder watcher did not start:" << armed.error().message;
        return;
    }
    // The watcher starts a moment after the tiles were read; what changed in between is not lost.
    QSet<QString> shown;
    for (const TQVXFilePreview *tile : std::as_const(FItems))
        shown.insert(tile->FFileName);
    const QDir folder(FFolder);
    bool changed = false;
    QSet<QString> seen;
    for (const QString &name : FFolderMon->ListedNames())
    {
        if (name.startsWith(u'.') || name.contains(u'/'))
            continue;
        seen.insert(name);
        // Only what a load would list counts: no pipes, sockets or broken links.
        if (!shown.contains(name))
        {
            const QFileInfo info(folder.filePath(name));
            changed = changed || info.isFile() || info.isDir();
        }
    }
    for (const QString &name : std::as_const(shown))
        changed = changed || (!seen.contains(name) && !QFileInfo::exists(folder.filePath(name)));
    if (changed)
        FolderMonChange({});
}

// Does nothing while m_generation is 0, the value handleThumbnail also drops. It passes the pool
// only tiles that are shown (FVisibleTemp) and have no thumbnail yet. Tiles that touch the
// viewport go first and tiles lower down follow, each group top to bottom. Tiles wholly above the
// screen are left out of the list.
void TQVXFolderView::requestVisibleThumbnails()
{
    if (m_generation == 0)
        return;
    // What is on screen first, top to bottom, then what lies below it.
    const QRect screen = viewport()->rect();
    QList<quint64> keys;
    QList<quint64> below;
    for (auto it = m_tilesByKey.cbegin(); it != m_tilesByKey.cend(); ++it)
    {
        const TQVXFilePreview *tile = it.value();
        if (!tile->FVisibleTemp || !tile->FThumb.isNull())
            continue;
        // The split into on screen and below uses VisualRect, in viewport coordinates, while the
        // sort below uses Geometry, so scrolling changes the groups but not the order inside them.
        const QRect place = VisualRect(tile);
        if (place.intersects(screen))
            keys.append(it.key());
        else if (place.top() >= screen.bottom())
            below.append(it.key());
    }
    // Orders by row, then by column: a tile at y=0, x=200 goes before one at y=100, x=0, and of
    // two tiles at the same y the smaller x goes first.
    auto byPosition = [this](quint64 a, quint64 b) {
        const QRect ra = m_tilesByKey.value(a)->Geometry;
        const QRect rb = m_tilesByKey.value(b)->Geometry;
        return ra.y() != rb.y() ? ra.y() < rb.y() : ra.x() < rb.x();
    };
    std::sort(keys.begin(), keys.end(), byPosition);
    std::sort(below.begin(), below.end(), byPosition);
    // std::exchange clears m_loadManager before StartAll, so its files are started on the first
    // call after a load; later calls only reorder the queue.
    if (m_loadManager)
        std::exchange(m_loadManager, nullptr)->StartAll();
    // keys + below keeps what is on screen ahead of everything below it.
    m_pool->Prioritize(m_generation, keys + below);
}

// Two kinds of answer share the pool, told apart by generation: the preview's, passed to
// m_previewHandler, and the tiles' of the current load. The preview is checked first.
void TQVXFolderView::handleThumbnail(quint64 generation, quint64 key, const QImage &thumbnail)
{
    if (generation != 0 && generation == m_previewGeneration)
    {
        if (m_previewHandler)
            m_previewHandler(thumbnail);
        return;
    }
    // An answer for a load that has gone is dropped.
    if (generation == 0 || generation != m_generation)
        return;
    // The key may no longer have a tile; the answer still counts towards ThumbnailsDone.
    TQVXFilePreview *tile = m_tilesByKey.value(key);
    if (tile)
    {
        tile->FThumb = thumbnail;
        // When FitGalleryHeight reports a change, the layout is redone on a zero-length timer, so
        // several thumbnails arriving together cost one arrangement. Otherwise only a visible tile
        // is repainted.
        if (tile->FitGalleryHeight(QSize()))
            m_arrangeLater.start(0);
        else if (tile->Visible)
            repaintTile(tile);
    }
    thumbnailSettled();
}

// A failure settles its thumbnail too, so ThumbnailsDone still comes when some images fail. A
// failed preview is only compared with m_generation, so m_previewHandler is never called for it.
void TQVXFolderView::handleThumbnailFailed(quint64 generation, quint64)
{
    if (generation != 0 && generation == m_generation)
        thumbnailSettled();
}

// The count only goes down while it is positive, so ThumbnailsDone is emitted once when it reaches
// zero and later answers change nothing.
void TQVXFolderView::thumbnailSettled()
{
    if (m_pendingThumbnails > 0 && --m_pendingThumbnails == 0)
        emit ThumbnailsDone();
}

void TQVXFolderView::LoadPreview(const QString &filePath, QSize box, ThumbnailHandler onReady)
{
    // The old preview is cancelled first; its generation then no longer matches
    // m_previewGeneration, so any late answer for it falls through to the tile checks.
    CancelPreview();
    TQVXExtentionLoadManager manager(*m_pool, box.width(), box.height());
    m_previewGeneration = manager.Generation();
    m_previewHandler = std::move(onReady);
    // The single file gets key 0, which is the key prioritized below.
    manager.AddFile(filePath, 0);
    manager.StartAll();
    // The preview the user looks at goes before the tiles.
    m_pool->Prioritize(m_previewGeneration, {0});
}

void TQVXFolderView::CancelPreview()
{
    // Zeroing the generation means no later answer can reach the preview branch of
    // handleThumbnail, because that branch excludes generation 0.
    m_pool->Cancel(m_previewGeneration);
    m_previewGeneration = 0;
    m_previewHandler = nullptr;
}

// The report's details are ignored. m_reloadPending stays set until reloadAfterChange runs, so
// every report before then shares one queued reload.
void TQVXFolderView::FolderMonChange(const TFolderItemInfo &)
{
    // One reload for all the items of a report.
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, &TQVXFolderView::reloadAfterChange);
}

void TQVXFolderView::reloadAfterChange()
{
    // While a hold is on (see DeleteSelected), the reload is only kept pending, so whoever holds
    // it can run it once afterwards.
    if (m_holdReloads > 0)
    {
        m_reloadPending = true;
        return;
    }
    m_reloadPending = false;
    // The reload keeps what the user had selected and where they had scrolled to.
    QStringList selected;
    for (const TQVXFilePreview *tile : SelectedItems())
        selected.append(tile->FFilePath);
    const QString focused = FSelected ? FSelected->FFilePath : QString();
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    setFolder(FFolder);
    for (TQVXFilePreview *tile : std::as_const(FItems))
    {
        // A file that went away in the change is simply not found, and a new file starts
        // unselected.
        tile->FSelected = selected.contains(tile->FFilePath);
        if (tile->FFilePath == focused)
            FSelected = tile;
    }
    // The scroll positions are restored after the rebuild; QScrollBar clamps them to the new range
    // when the folder got shorter.
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
    if (!selected.isEmpty())
        notifySelectChanged();
    viewport()->update();
    emit OnFolderContentChanged();
    if (m_onContentChanged)
        m_onContentChanged();
}

// Copies all six colours at once, so each colour setter below can share it.
void TQVXFolderView::applyColorsTo(TQVXFilePreview &tile) const
{
    tile.FColorBack = FColorBack;
    tile.FColorHot = FColorHot;
    tile.FColorSelected = FColorSelected;
    tile.FColorBorder = FColorBorder;
    tile.FColorBorderHot = FColorBorderHot;
    tile.FColorBorderSelected = FColorBorderSelected;
}

// Applies the change to every tile now in FItems, then repaints the whole viewport once rather
// than once per tile.
void TQVXFolderView::forEachTile(const std::function<void(TQVXFilePreview &)> &change)
{
    for (TQVXFilePreview *tile : std::as_const(FItems))
        change(*tile);
    viewport()->update();
}

void TQVXFolderView::SetFont(const QFont &value)
{
    setFont(value);
    forEachTile([&value](TQVXFilePreview &tile) { tile.Font = value; });
}

// Each colour setter stores one colour and then pushes all six colours to every current tile.
void TQVXFolderView::SetColorBack(const QColor &color)
{
    FColorBack = color;
    forEachTile([this](TQVXFilePreview &tile) { applyColorsTo(tile); });
}

void TQVXFolderView::SetColorBorder(const QColor &color)
{
    FColorBorder = color;
    forEachTile([this](TQVXFilePreview &tile) { applyColorsTo(tile); });
}

void TQVXFolderView::SetColorHot(const QColor &color)
{
    FColorHot = color;
    forEachTile([this](TQVXFilePreview &tile) { applyColorsTo(tile); });
}

void TQVXFolderView::SetColorBorderHot(const QColor &color)
{
    FColorBorderHot = color;
    forEachTile([this](TQVXFilePreview &tile) { applyColorsTo(tile); });
}

void TQVXFolderView::SetColorSelected(const QColor &color)
{
    FColorSelected = color;
    forEachTile([this](TQVXFilePreview &tile) { applyColorsTo(tile); });
}

void TQVXFolderView::SetColorBorderSelected(const QColor &color)
{
    FColorBorderSelected = color;
    forEachTile([this](TQVXFilePreview &tile) { applyColorsTo(tile); });
}
