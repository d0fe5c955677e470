// The folder view: mouse, keys, context menu and the file commands.
#include "explorer/widgets/qvxFolderView.h"

#include <algorithm>

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>

#include "explorer/IExplorerPrompts.h"
#include "explorer/qvxFileOps.h"
#include "explorer/qvxFilePreview.h"
#include "explorer/qvxTexts.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::ExplorerTexts;

namespace
{
// Pixels scrolled per wheel notch of 120 angle units: a delta of 240 is 2 notches and scrolls 80
// pixels.
constexpr int WHEEL_STEP = 40;
} // namespace

// Gives -1 when the tile is not in FItems. The const_cast is only needed because FItems holds
// non-const pointers.
int TQVXFolderView::indexOf(const TQVXFilePreview *tile) const
{
    return static_cast<int>(FItems.indexOf(const_cast<TQVXFilePreview *>(tile)));
}

void TQVXFolderView::repaintTile(const TQVXFilePreview *tile)
{
    // Repaints the tile's rectangle grown by 6 pixels on each side, so a 100x80 rectangle becomes
    // 112x92.
    if (tile)
        viewport()->update(VisualRect(tile).adjusted(-6, -6, 6, 6));
}

// A tile is selected as if plainly left-clicked. Null clears every selection and the focus tile,
// and still notifies.
void TQVXFolderView::setSelectedTile(TQVXFilePreview *tile)
{
    if (tile)
    {
        ItemMouseDown(tile, Qt::LeftButton, Qt::NoModifier);
        return;
    }
    for (TQVXFilePreview *item : std::as_const(FItems))
        item->FSelected = false;
    FSelected = nullptr;
    viewport()->update();
    notifySelectChanged();
}

void TQVXFolderView::ItemMouseDown(TQVXFilePreview *tile, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // A right click on the selection keeps it: the menu acts on all of it.
    if (button == Qt::RightButton && tile->FSelected)
        return;
    // The anchor is dropped when a reload left fewer items than its index.
    if (FLastSelectedIndex >= FItems.size())
        FLastSelectedIndex = -1;
    // Without Control everything is unselected first, so a Shift click leaves only the range and a
    // Control+Shift click adds the range to what was selected.
    const bool control = modifiers & Qt::ControlModifier;
    if (!control)
    {
        for (TQVXFilePreview *item : std::as_const(FItems))
            item->FSelected = false;
    }
    const int index = indexOf(tile);
    if (modifiers & Qt::ShiftModifier)
    {
        // Shift never moves the anchor. With the anchor at 2, a Shift click on 5 selects 2..5, and
        // a following Shift click on 0 selects 0..2. With no anchor, the range is just the clicked
        // tile.
        if (FLastSelectedIndex < 0)
            FLastSelectedIndex = index;
        // The range runs between the anchor and the tile, whichever comes first.
        const int from = std::min(FLastSelectedIndex, index);
        const int to = std::max(FLastSelectedIndex, index);
        for (int i = from; i <= to; ++i)
        {
            // Hidden tiles inside the range stay as they were.
            if (FItems.at(i)->FVisibleTemp)
                FItems.at(i)->FSelected = true;
        }
    }
    else
    {
        // Control toggles the tile and a plain click selects it; both make it the new anchor.
        // FSelected points to the tile even after Control has just unselected it.
        tile->FSelected = control ? !tile->FSelected : true;
        FLastSelectedIndex = index;
    }
    FSelected = tile;
    scrollIntoView(tile);
    viewport()->update();
    notifySelectChanged();
}

// A tile above the viewport is scrolled up to its top edge. A tile below is scrolled up by its
// overflow, but never more than its top, so the top of a tall tile stays in view. Example:
// viewport 0..399, tile 50..700: the overflow is 301 and the top is 50, so the view scrolls 50 and
// the tile's top lands at the viewport top.
void TQVXFolderView::scrollIntoView(const TQVXFilePreview *tile)
{
    const QRect place = VisualRect(tile);
    const QRect screen = viewport()->rect();
    QScrollBar *vertical = verticalScrollBar();
    if (place.top() < screen.top())
        vertical->setValue(vertical->value() + place.top() - screen.top());
    else if (place.bottom() > screen.bottom())
        vertical->setValue(vertical->value() + std::min(place.bottom() - screen.bottom(), place.top()));
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        return;
    // The horizontal bar of a right-to-left view counts from the right.
    QScrollBar *horizontal = horizontalScrollBar();
    const int sign = isRightToLeft() ? -1 : 1;
    if (place.left() < screen.left())
        horizontal->setValue(horizontal->value() + sign * (place.left() - screen.left()));
    else if (place.right() > screen.right())
        horizontal->setValue(horizontal->value() + sign * (place.right() - screen.right()));
}

void TQVXFolderView::GiveFocus()
{
    if (isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
}

// Only shown tiles are selected. FSelected is left as it is and no selection change is notified.
void TQVXFolderView::SelectAll()
{
    for (TQVXFilePreview *tile : std::as_const(FItems))
    {
        if (tile->FVisibleTemp)
            tile->FSelected = true;
    }
    viewport()->update();
}

void TQVXFolderView::CopySelectedToClipboard()
{
    QStringList paths;
    for (const TQVXFilePreview *tile : SelectedItems())
        paths.append(tile->FFilePath);
    CopyFilesToClipboard(paths);
}

void TQVXFolderView::PasteFromClipboard()
{
    // Pasting is done only into a folder that exists as a directory.
    if (QFileInfo(FFolder).isDir())
        PasteFilesFromClipboard(FFolder, prompts());
}

void TQVXFolderView::DeleteSelected()
{
    if (!FSelected)
        return;
    // Only Yes goes on; No and Cancel both leave the files alone.
    if (prompts().AskYesNoCancel(Texts::DeleteQuestion(), Texts::DeleteCaption()) != IExplorerPrompts::Answer::Yes)
        return;
    // The paths are taken before anything goes, and the watcher's reload waits until the last.
    QStringList paths;
    for (const TQVXFilePreview *tile : SelectedItems())
        paths.append(tile->FFilePath);
    // The counter allows nesting. A watcher report that comes in during the trash step only marks
    // the reload pending, and it runs once here when the outermost hold ends.
    ++m_holdReloads;
    DeleteToTrash(paths, prompts());
    --m_holdReloads;
    if (m_reloadPending && m_holdReloads == 0)
        reloadAfterChange();
}

// A folder is entered. For a file, m_opener takes over when set; otherwise m_onOpenFile may return
// true to say it handled the file; otherwise OpenKindOf picks how it is opened.
void TQVXFolderView::openTile(TQVXFilePreview *tile)
{
    if (tile->FFileInfo.IsDirectory)
    {
        // The tile goes with the reload, so nothing of it is touched afterwards.
        setFolder(tile->FFilePath);
        return;
    }
    const QString path = tile->FFilePath;
    if (m_opener)
    {
        m_opener(path);
        return;
    }
    if (m_onOpenFile && m_onOpenFile(path))
        return;
    switch (OpenKindOf(path))
    {
    case TQVXOpenKind::okRefused:
        prompts().ShowError(Texts::OpenRefused());
        break;
    case TQVXOpenKind::okDurvan:
        // Starts a separate process of this same executable with the path as its only argument.
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {path});
        break;
    case TQVXOpenKind::okDesktop:
        openWithDesktop(path);
        break;
    }
}

void TQVXFolderView::openWithDesktop(const QString &path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        prompts().ShowError(Texts::OpenFailed());
}

void TQVXFolderView::HeaderSectionClick(int logicalIndex)
{
    const QList<TQVXColumn> columns = FColumns.list();
    if (logicalIndex < 0 || logicalIndex >= columns.size())
        return;
    const TQVXColumn column = columns.at(logicalIndex);
    // Clicking the current sort column flips the direction; any other column starts ascending.
    // Indexes outside the column list are ignored.
    FCurrentSortAscending = column == FSortColumn ? !FCurrentSortAscending : true;
    setSortColumn(column);
}

// At most one tile is in the hover state. The previous one is set back to normal and repainted
// before the new one is marked.
void TQVXFolderView::setHover(TQVXFilePreview *tile)
{
    if (tile == m_hover)
        return;
    if (m_hover)
    {
        m_hover->FVisualState = TQVXVisualStateMode::mvsNormal;
        repaintTile(m_hover);
    }
    m_hover = tile;
    if (m_hover)
    {
        m_hover->FVisualState = TQVXVisualStateMode::mvsHover;
        repaintTile(m_hover);
    }
}

std::unique_ptr<QMenu> TQVXFolderView::BuildContextMenu(bool onTiles)
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(u"mnuFolderView"_s);
    if (onTiles && FSelected)
    {
        TQVXFilePreview *tile = FSelected;
        const QString path = tile->FFilePath;
        // The path is captured rather than the tile pointer and looked up only when the command
        // runs, so after a reload it opens the tile now holding that path, or does nothing.
        menu->addAction(Texts::OpenCommand(), this, [this, path] {
            for (TQVXFilePreview *item : std::as_const(FItems))
            {
                if (item->FFilePath == path)
                {
                    openTile(item);
                    return;
                }
            }
        });
        menu->addSeparator();
        menu->addAction(Texts::EditCopy(), this, &TQVXFolderView::CopySelectedToClipboard);
    }
    QAction *paste = menu->addAction(Texts::EditPaste(), this, &TQVXFolderView::PasteFromClipboard);
    // Paste is enabled only when the clipboard holds a file list.
    paste->setEnabled(!FileListFromMimeData(QGuiApplication::clipboard()->mimeData()).isEmpty());
    if (onTiles && FSelected)
        menu->addAction(Texts::EditDelete(), this, &TQVXFolderView::DeleteSelected);
    menu->addAction(Texts::EditSelectAll(), this, &TQVXFolderView::SelectAll);
    bool separated = false;
    // Outside actions that have since been deleted read as null through QPointer and are skipped.
    // One separator goes before the first live action, and none at all when every action is gone.
    for (const QPointer<QAction> &action : std::as_const(m_contextActions))
    {
        if (!action)
            continue;
        if (!separated)
            menu->addSeparator();
        separated = true;
        menu->addAction(action);
    }
    return menu;
}

void TQVXFolderView::mousePressEvent(QMouseEvent *event)
{
    TQVXFilePreview *tile = ItemAt(event->position().toPoint());
    if (tile)
        ItemMouseDown(tile, event->button(), event->modifiers());
    else if (event->button() == Qt::LeftButton)
        setSelectedTile(nullptr);
    GiveFocus();
}

void TQVXFolderView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return;
    TQVXFilePreview *tile = ItemAt(event->position().toPoint());
    // Over empty space no menu opens when FFolder has at most one character, for example an empty
    // string or "/".
    if (!tile && FFolder.size() <= 1)
        return;
    const std::unique_ptr<QMenu> menu = BuildContextMenu(tile != nullptr);
    // exec runs until the menu closes, and the unique_ptr then deletes it.
    menu->exec(event->globalPosition().toPoint());
}

void TQVXFolderView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (TQVXFilePreview *tile = ItemAt(event->position().toPoint()))
        openTile(tile);
}

void TQVXFolderView::mouseMoveEvent(QMouseEvent *event)
{
    setHover(ItemAt(event->position().toPoint()));
}

void TQVXFolderView::leaveEvent(QEvent *event)
{
    setHover(nullptr);
    QAbstractScrollArea::leaveEvent(event);
}

void TQVXFolderView::keyPressEvent(QKeyEvent *event)
{
    // The base class sees the key first. Type-ahead then takes a printable key with no Control or
    // Alt and searches from the tile after the focus tile, wrapping round. With Apple, Bob and
    // avocado and the focus on Apple, typing "a" selects avocado; typing "a" again wraps to Apple.
    QAbstractScrollArea::keyPressEvent(event);
    // Typing a letter goes to the next tile whose name begins with it, round to the first.
    const QString text = event->text();
    const bool typed =
        !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed && !FItems.isEmpty())
    {
        const QString wanted = text.left(1).toLower();
        const int start = FSelected ? indexOf(FSelected) + 1 : 0;
        const int count = static_cast<int>(FItems.size());
        for (int step = 0; step < count; ++step)
        {
            TQVXFilePreview *tile = FItems.at((start + step) % count);
            const QString name = tile->FFileInfo.DisplayName;
            if (tile->FVisibleTemp && !name.isEmpty() && name.left(1).toLower() == wanted)
            {
                ItemMouseDown(tile, Qt::LeftButton, Qt::NoModifier);
                break;
            }
        }
    }
    // OnKeyDown is emitted for every key, whether or not type-ahead moved the selection.
    emit OnKeyDown(event->key(), event->modifiers());
}

void TQVXFolderView::wheelEvent(QWheelEvent *event)
{
    // Integer division drops deltas under one notch: a delta of 60 gives 0 and returns without
    // accepting the event. A positive delta, turning up, lowers the bar's value.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0)
        return;
    // The vertical bar is used when it has any range, otherwise the horizontal one.
    QScrollBar *bar = verticalScrollBar()->maximum() > 0 ? verticalScrollBar() : horizontalScrollBar();
    bar->setValue(bar->value() - notches * WHEEL_STEP);
    event->accept();
}

bool TQVXFolderView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip)
    {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (const TQVXFilePreview *tile = ItemAt(help->pos()))
            QToolTip::showText(help->globalPos(), tile->Hint().trimmed(), viewport(), VisualRect(tile));
        else
            QToolTip::hideText();
        // Every tooltip event is consumed here, so the base class never shows its own tip.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TQVXFolderView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        viewport()->update();
}
