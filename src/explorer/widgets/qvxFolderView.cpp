// The folder view: loading, sorting, filtering, arranging and painting.
#include "explorer/widgets/qvxFolderView.h"

#include <algorithm>

#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

#include "explorer/FolderMon.h"
#include "explorer/QVAnimation.h"
#include "explorer/qvxExtentionLoadManager.h"
#include "explorer/qvxFilePreview.h"
#include "explorer/qvxFolderContents.h"
#include "explorer/qvxLayout.h"
#include "explorer/widgets/ExplorerPrompts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int HEADER_HEIGHT = 30;
constexpr int ANIMATION_DELAY_MS = 100;
const TChangeTypes NAME_CHANGES = TChangeType::ctFileName | TChangeType::ctDirName;
const TChangeTypes DETAIL_CHANGES = TChangeType::ctSize | TChangeType::ctLastWriteTime;
} // namespace

// m_pool always points at the pool in use, borrowed or owned, so the rest of the class never looks
// at m_ownPool. Each timer is single-shot, so several start calls before it fires give a single
// run.
TQVXFolderView::TQVXFolderView(ThumbnailWorkerPool *pool, QWidget *parent)
    : QAbstractScrollArea(parent), FFolderMon(new TFolderMon(this)), m_pool(pool)
{
    setObjectName(u"FFolderView"_s);
    if (!m_pool)
    {
        m_ownPool = std::make_unique<ThumbnailWorkerPool>();
        m_pool = m_ownPool.get();
    }
    resize(400, 300);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
    // Measured once with a default-constructed QFont, not the widget's font.
    m_captionHeight = CaptionHeightOf(QFont());
    (void)FFolderMon->setMonitoredChanges(NAME_CHANGES);
    connect(FFolderMon, &TFolderMon::OnFolderChange, this, &TQVXFolderView::FolderMonChange);
    connect(m_pool, &ThumbnailWorkerPool::ThumbnailReady, this, &TQVXFolderView::handleThumbnail);
    connect(m_pool, &ThumbnailWorkerPool::ThumbnailFailed, this, &TQVXFolderView::handleThumbnailFailed);
    m_arrangeLater.setSingleShot(true);
    connect(&m_arrangeLater, &QTimer::timeout, this, [this] {
        // A gallery tile's new height keeps the reader where they were.
        const int position = verticalScrollBar()->value();
        // ArrangeItems(true, …) zeroes both scroll bars, so the vertical value is saved first and
        // put back after; setValue clamps it into the new range if the content got shorter.
        ArrangeItems(true, false);
        verticalScrollBar()->setValue(position);
    });
    m_prioritizeLater.setSingleShot(true);
    connect(&m_prioritizeLater, &QTimer::timeout, this, &TQVXFolderView::requestVisibleThumbnails);
    m_rearmLater.setSingleShot(true);
    connect(&m_rearmLater, &QTimer::timeout, this, &TQVXFolderView::rearmWatcher);
}

// The animation goes first, then the pool is told to cancel the jobs of the current load
// generation and of the preview generation; a borrowed pool is only asked to cancel, never
// destroyed.
TQVXFolderView::~TQVXFolderView()
{
    m_animation.reset();
    m_pool->Cancel(m_generation);
    m_pool->Cancel(m_previewGeneration);
}

void TQVXFolderView::addContextActions(const QList<QAction *> &actions)
{
    for (QAction *action : actions)
        m_contextActions.append(action);
}

// Load, sort and filter run in that order, each later step working on the tiles the earlier one
// built. The watcher is stopped here and re-armed from the event loop by the 0 ms timer. Both the
// Qt signal and the optional callback fire.
void TQVXFolderView::setFolder(const QString &folder)
{
    FFolder = folder;
    LoadFolder();
    Sort();
    ApplyFilter();
    FFolderMon->Deactivate();
    m_rearmLater.start(0);
    emit OnDirectoryChanged();
    if (m_onDirectoryChanged)
        m_onDirectoryChanged();
}

// The same three steps as setFolder, but the watcher is left as it is and no change is announced.
void TQVXFolderView::Refresh()
{
    LoadFolder();
    Sort();
    ApplyFilter();
}

void TQVXFolderView::setFilterExt(const QStringList &extensions)
{
    FFilterExt = extensions;
    ApplyFilter();
}

void TQVXFolderView::setFilterSearch(const QString &text)
{
    // Stored lowercased with the default locale; ApplyFilter passes this text and the pattern
    // built from it to PassesFilter.
    FFilterSearch = QLocale().toLower(text);
    ApplyFilter();
}

void TQVXFolderView::setSortColumn(TQVXColumn column)
{
    FSortColumn = column;
    Sort();
}

void TQVXFolderView::setSortAscending(bool ascending)
{
    FCurrentSortAscending = ascending;
    Sort();
}

void TQVXFolderView::setExtraColumns(TQVXColumns columns)
{
    // The name column is always present, whatever the caller passes; the new set is read at the
    // next UpdateHeader or ArrangeItems.
    columns.insert(TQVXColumn::mecName);
    FColumns = columns;
}

void TQVXFolderView::setViewMode(TQVXViewMode mode)
{
    // The same mode returns at once, so nothing is reloaded.
    if (mode == FViewMode)
        return;
    FViewMode = mode;
    const bool sideways = mode == TQVXViewMode::mvmDetails || mode == TQVXViewMode::mvmList;
    setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateHeader();
    // The shell data cache is emptied before the reload, so icons are fetched again for the new
    // mode.
    m_shellDatas.clear();
    LoadFolder();
    Sort();
    ApplyFilter();
    // The details show sizes and times, so their changes are watched there only.
    const TChangeTypes wanted = mode == TQVXViewMode::mvmDetails ? NAME_CHANGES | DETAIL_CHANGES : NAME_CHANGES;
    // The watcher is stopped, reconfigured and re-armed only when the wanted set differs;
    // switching between two thumbnail modes keeps NAME_CHANGES and leaves it running.
    if (FFolderMon->MonitoredChanges() != wanted)
    {
        FFolderMon->Deactivate();
        (void)FFolderMon->setMonitoredChanges(wanted);
        m_rearmLater.start(0);
    }
}

bool TQVXFolderView::Selected(TQVXSelectedTile &tile) const
{
    // With no selection the out parameter is left untouched.
    if (!FSelected)
        return false;
    tile.FFilePath = FSelected->FFilePath;
    tile.FFileName = FSelected->FFileName;
    tile.IsDirectory = FSelected->FFileInfo.IsDirectory;
    return true;
}

QList<TQVXFilePreview *> TQVXFolderView::Items() const
{
    return FItems;
}

QList<TQVXFilePreview *> TQVXFolderView::SelectedItems() const
{
    // Built from FItems, so the selection comes back in display order.
    QList<TQVXFilePreview *> selected;
    for (TQVXFilePreview *tile : FItems)
    {
        if (tile->FSelected)
            selected.append(tile);
    }
    return selected;
}

void TQVXFolderView::LoadFolder()
{
    // Moves and thumbnails of the tiles about to go are dropped first.
    m_animation.reset();
    // m_generation falls back to 0 and stays there when this load asks for no thumbnails.
    m_loadManager.reset();
    m_arrangeLater.stop();
    m_pool->Cancel(m_generation);
    m_generation = 0;
    m_pendingThumbnails = 0;
    m_tilesByKey.clear();
    FItems.clear();
    m_tiles.clear();
    FSelected = nullptr;
    m_hover = nullptr;
    // Announced even if nothing was selected before.
    notifySelectChanged();
    // A missing path or a path that is not a directory leaves an empty view; callers still sort
    // and filter, which arrange the empty list.
    if (FFolder.isEmpty() || !QFileInfo(FFolder).isDir())
    {
        viewport()->update();
        return;
    }
    // The details and the list show icons only.
    if (IsThumbnailMode(FViewMode))
    {
        const int box = ViewModeInfos(FViewMode).Thumb;
        m_loadManager = std::make_unique<TQVXExtentionLoadManager>(*m_pool, box, box);
        m_generation = m_loadManager->Generation();
    }
    const QList<TQVXFolderEntry> entries = LoadFolderEntries(FFolder);
    m_tiles.reserve(static_cast<size_t>(entries.size()));
    FItems.reserve(entries.size());
    // Keys are pre-incremented from 0, so three entries get keys 1, 2 and 3, and 0 is never a
    // tile's key.
    quint64 key = 0;
    for (const TQVXFolderEntry &entry : entries)
    {
        auto tile = std::make_unique<TQVXFilePreview>(entry, FViewMode, font(), m_captionHeight);
        applyColorsTo(*tile);
        m_tilesByKey.insert(++key, tile.get());
        // Directories never get a thumbnail job.
        if (m_loadManager && !entry.FileInfo.IsDirectory)
            m_loadManager->AddFile(entry.FilePath, key);
        FItems.append(tile.get());
        m_tiles.push_back(std::move(tile));
    }
    if (m_loadManager)
        m_pendingThumbnails = static_cast<int>(m_loadManager->Count());
    fitGalleryTiles();
}

void TQVXFolderView::fitGalleryTiles()
{
    // Outside the gallery modes nothing changes. Otherwise every tile, hidden or not, fits its
    // height to a square icon box derived from the mode's thumbnail size.
    if (!IsGalleryMode(FViewMode))
        return;
    const int iconSize = IconSizeFor(ViewModeInfos(FViewMode).Thumb);
    for (TQVXFilePreview *tile : std::as_const(FItems))
        tile->FitGalleryHeight(QSize(iconSize, iconSize));
}

void TQVXFolderView::Sort()
{
    // Only FItems is reordered; m_tiles keeps load order, since it only owns the tiles.
    SortByColumn(
        FItems, [](const TQVXFilePreview *tile) -> const TQVXFileInfo & { return tile->FFileInfo; }, FSortColumn,
        FCurrentSortAscending);
    if (FHeader)
        FHeader->setSortIndicator(static_cast<int>(FColumns.list().indexOf(FSortColumn)),
                                  FCurrentSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    ArrangeItems(true, false);
}

void TQVXFolderView::ApplyFilter()
{
    // Tiles that fail are hidden at once, while tiles that pass keep their old visibility until
    // ShowFilteredItems. With animation on, newly matched tiles therefore appear only after the
    // others have moved into place.
    const QRegularExpression pattern = SearchPattern(FFilterSearch);
    for (TQVXFilePreview *tile : std::as_const(FItems))
    {
        tile->FVisibleTemp =
            PassesFilter(tile->FFileExt, tile->FFileInfo.DisplayName, FFilterExt, FFilterSearch, pattern);
        if (!tile->FVisibleTemp)
            tile->Visible = false;
    }
    ArrangeItems(true, FAnimation);
}

void TQVXFolderView::UpdateHeader()
{
    if (FViewMode != TQVXViewMode::mvmDetails)
    {
        // Leaving details deletes the header; the model, parented to it, goes too, so the pointer
        // is only nulled.
        delete FHeader;
        FHeader = nullptr;
        m_headerModel = nullptr;
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    if (!FHeader)
    {
        FHeader = new QHeaderView(Qt::Horizontal, this);
        FHeader->setObjectName(u"FHeader"_s);
        m_headerModel = new QStandardItemModel(FHeader);
        FHeader->setModel(m_headerModel);
        FHeader->setSectionsClickable(true);
        FHeader->setSortIndicatorShown(true);
        FHeader->setStretchLastSection(false);
        FHeader->setSectionResizeMode(QHeaderView::Interactive);
        QFont bold = FHeader->font();
        bold.setBold(true);
        FHeader->setFont(bold);
        connect(FHeader, &QHeaderView::sectionClicked, this, &TQVXFolderView::HeaderSectionClick);
        connect(FHeader, &QHeaderView::sectionResized, this, [this] {
            // Skipped while an arrangement runs, since ArrangeItems reads the section sizes
            // itself.
            if (!FInArrange)
                ArrangeItems(false, false);
        });
    }
    // The header stays put above the tiles while they scroll.
    setViewportMargins(0, HEADER_HEIGHT, 0, 0);
    const QList<TQVXColumn> columns = FColumns.list();
    QStringList captions;
    for (const TQVXColumn column : columns)
        captions.append(ColumnInfos(column).Caption);
    // Captions and widths follow FColumns.list() order, the same order Sort uses for its
    // indicator.
    m_headerModel->clear();
    m_headerModel->setColumnCount(static_cast<int>(columns.size()));
    m_headerModel->setHorizontalHeaderLabels(captions);
    for (qsizetype i = 0; i < columns.size(); ++i)
        FHeader->resizeSection(static_cast<int>(i), ColumnInfos(columns.at(i)).Width);
    // The y of viewport minus HEADER_HEIGHT puts the header in the top margin set above.
    FHeader->setGeometry(viewport()->x(), viewport()->y() - HEADER_HEIGHT, viewport()->width(), HEADER_HEIGHT);
    FHeader->show();
}

QList<QSize> TQVXFolderView::placedSizes(const QList<TQVXFilePreview *> &placed) const
{
    // Same order as placed, so result.positions.at(i) belongs to placed.at(i).
    QList<QSize> sizes;
    sizes.reserve(placed.size());
    for (const TQVXFilePreview *tile : placed)
        sizes.append(tile->Geometry.size());
    return sizes;
}

void TQVXFolderView::ArrangeItems(bool ResetSrcoll, bool Animate)
{
    // Re-entry returns at once; a resize or section change during an arrangement is not arranged
    // again.
    if (FInArrange)
        return;
    FInArrange = true;
    if (ResetSrcoll)
    {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    // Gallery modes never animate.
    if (IsGalleryMode(FViewMode))
        Animate = false;
    m_animation.reset();

    QList<TQVXFilePreview *> placed;
    for (TQVXFilePreview *tile : std::as_const(FItems))
    {
        if (tile->FVisibleTemp)
            placed.append(tile);
    }
    TileArrangeInput input;
    input.mode = FViewMode;
    // The cell comes from the first tile even if the filter hides it; an empty folder leaves the
    // default QSize.
    if (!FItems.isEmpty())
        input.cell = FItems.first()->Geometry.size();
    if (FViewMode == TQVXViewMode::mvmDetails && FHeader)
    {
        // Every tile, shown or not, takes the header's total length and the current section
        // widths.
        const int width = FHeader->length();
        QList<int> sections;
        for (int i = 0; i < FHeader->count(); ++i)
            sections.append(FHeader->sectionSize(i));
        for (TQVXFilePreview *tile : std::as_const(FItems))
        {
            tile->Geometry.setWidth(width);
            tile->UpdateDetailsModeData(FColumns, sections);
        }
    }
    input.sizes = placedSizes(placed);
    // A scroll bar that comes or goes changes the room: at most one more pass with the room it
    // leaves.
    auto arrangeIn = [&input](QSize client) {
        input.client = client;
        return ArrangeTiles(input);
    };
    QSize client = viewport()->size();
    TileArrangement result = arrangeIn(client);
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Example: a 400×300 viewport, 15 px bars, content 500 high and no vertical bar showing gives
    // a second pass at 385 wide. A shown bar with content that fits gives one pass with the bar's
    // width added back. The list mode checks the horizontal bar against height instead.
    if (FViewMode == TQVXViewMode::mvmList)
    {
        const bool needed = result.extent.width() > client.width();
        if (needed != horizontalScrollBar()->isVisible())
        {
            client.rheight() += needed ? -barWidth : barWidth;
            result = arrangeIn(client);
        }
    }
    else
    {
        const bool needed = result.extent.height() > client.height();
        if (needed != verticalScrollBar()->isVisible())
        {
            client.rwidth() += needed ? -barWidth : barWidth;
            result = arrangeIn(client);
        }
    }

    // No animation object when nothing is placed.
    if (Animate && !placed.isEmpty())
    {
        m_animation = std::make_unique<TQVAnimation>();
        connect(m_animation.get(), &TQVAnimation::Stepped, viewport(), qOverload<>(&QWidget::update));
        connect(m_animation.get(), &TQVAnimation::Finished, this, &TQVXFolderView::ShowFilteredItems);
    }
    for (qsizetype i = 0; i < placed.size(); ++i)
    {
        TQVXFilePreview *tile = placed.at(i);
        // Each placed tile records its index in FItems, not its index among placed tiles.
        tile->FItemIndex = indexOf(tile);
        const QPoint target = result.positions.at(i);
        if (m_animation)
            m_animation->Add(tile, target.x(), target.y());
        else
            tile->Geometry.moveTopLeft(target);
    }
    // Remembered so resizeEvent can tell a view resize from a scroll bar appearing.
    m_arrangedClient = client;
    m_arrangedViewSize = size();
    updateScrollRanges(result.extent);
    // Cleared before the visibility commit, so callbacks from here on may arrange again.
    FInArrange = false;
    if (m_animation)
        m_animation->StartWithDelay(ANIMATION_DELAY_MS);
    else
        ShowFilteredItems();
    // Requests thumbnails for what is on screen after the pending events.
    m_prioritizeLater.start(0);
}

void TQVXFolderView::ShowFilteredItems()
{
    // Commits each tile's filter result into Visible, then repaints.
    for (TQVXFilePreview *tile : std::as_const(FItems))
        tile->Visible = tile->FVisibleTemp;
    viewport()->update();
}

void TQVXFolderView::updateScrollRanges(QSize extent)
{
    m_extent = extent;
    const QSize room = viewport()->size();
    verticalScrollBar()->setPageStep(room.height());
    // The range is extent minus room, never below 0: content 1200 high in a 300 viewport scrolls 0
    // to 900.
    verticalScrollBar()->setRange(0, std::max(0, extent.height() - room.height()));
    horizontalScrollBar()->setPageStep(room.width());
    const bool sideways = FViewMode == TQVXViewMode::mvmDetails || FViewMode == TQVXViewMode::mvmList;
    // Outside details and list the horizontal range is pinned at 0.
    horizontalScrollBar()->setRange(0, sideways ? std::max(0, extent.width() - room.width()) : 0);
    if (FHeader)
    {
        FHeader->setGeometry(viewport()->x(), viewport()->y() - HEADER_HEIGHT, viewport()->width(), HEADER_HEIGHT);
        FHeader->setOffset(horizontalScrollBar()->value());
    }
    viewport()->update();
}

int TQVXFolderView::contentWidth() const
{
    // Never narrower than the viewport.
    return std::max(viewport()->width(), m_extent.width());
}

QPoint TQVXFolderView::contentOffset() const
{
    const int h = horizontalScrollBar()->value();
    // Example for right to left: content 1000, viewport 400 and h 0 give x 600. VisualRect moves a
    // tile at x 0, 100 wide, to 900, which lands at 300 in the viewport, on its right edge.
    const int x = isRightToLeft() ? contentWidth() - viewport()->width() - h : h;
    return {x, verticalScrollBar()->value()};
}

QRect TQVXFolderView::VisualRect(const TQVXFilePreview *tile) const
{
    QRect r = tile->Geometry;
    if (isRightToLeft())
        r.moveLeft(contentWidth() - r.x() - r.width());
    return r.translated(-contentOffset());
}

TQVXFilePreview *TQVXFolderView::ItemAt(QPoint viewportPos) const
{
    // The first visible tile in display order wins; hidden tiles never answer.
    for (TQVXFilePreview *tile : FItems)
    {
        if (tile->Visible && VisualRect(tile).contains(viewportPos))
            return tile;
    }
    return nullptr;
}

void TQVXFolderView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), FColorBack);
    const bool rightToLeft = isRightToLeft();
    const QRect screen = viewport()->rect();
    for (const TQVXFilePreview *tile : std::as_const(FItems))
    {
        const QRect place = VisualRect(tile);
        // Only the tiles on screen keep their last drawing.
        if (!tile->Visible || !place.intersects(screen))
            tile->DropPaintCache();
        if (!tile->Visible || !place.intersects(event->rect()))
            continue;
        painter.save();
        painter.translate(place.topLeft());
        tile->Paint(painter, m_shellDatas, rightToLeft);
        painter.restore();
    }
}

void TQVXFolderView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A resize caused by an arrangement is not followed by another one.
    if (FInArrange)
        return;
    // The view resized: back to the top. Only a scroll bar came or went: the arrangement has
    // already counted with it, unless it guessed wrong.
    if (size() != m_arrangedViewSize)
        ArrangeItems(true, false);
    else if (viewport()->size() != m_arrangedClient)
        ArrangeItems(false, false);
}

// The deltas are ignored; positions come from the scroll bar values, so the whole viewport is
// repainted.
void TQVXFolderView::scrollContentsBy(int, int)
{
    if (FHeader)
        FHeader->setOffset(horizontalScrollBar()->value());
    viewport()->update();
    m_prioritizeLater.start(0);
}

void TQVXFolderView::notifySelectChanged()
{
    emit OnSelectChanged();
    if (m_onSelectChanged)
        m_onSelectChanged();
}

IExplorerPrompts &TQVXFolderView::prompts()
{
    // Injected prompts win; otherwise dialog prompts are made once and owned by the view.
    if (m_prompts)
        return *m_prompts;
    if (!m_ownPrompts)
        m_ownPrompts = std::make_unique<TQVXDialogPrompts>();
    return *m_ownPrompts;
}
