/*
 * Computes the folder view's pixel geometry: tile sizes per view mode, where a picture sits inside
 * a tile, and where each tile goes. Each mode's thumbnail box comes from ViewModeInfos.
 * ArrangeTiles takes the sizes in display order and returns one position per size, plus the extent
 * the scroll range must cover. It uses one column for details, wrapping columns for list, and a
 * grid for the thumbnail modes, packed upward in the gallery modes.
 */
#include "explorer/qvxLayout.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>

namespace
{
constexpr int MARGIN = 15;
constexpr int LIST_MAX_WIDTH = 400;
// The details and list modes scroll sideways and keep this much room after the last column.
constexpr int HORZ_SCROLL_MARGIN = 15;

int thumbOf(TQVXViewMode mode)
{
    return ViewModeInfos(mode).Thumb;
}
} // namespace

// A font 16 pixels high gives 42.
int CaptionHeightOf(const QFont &font)
{
    // A line's height is what "Hg" takes.
    return 2 * QFontMetrics(font).height() + 10;
}

QSize TileSize(TQVXViewMode mode, int captionHeight, int nameWidth)
{
    const int t = thumbOf(mode);
    switch (mode)
    {
    case TQVXViewMode::mvmDetails:
        return {t + 200, t + 6};
    case TQVXViewMode::mvmList:
        // A list tile grows with its name but stops at LIST_MAX_WIDTH: a 500-pixel name with a
        // Thumb of 16 would need 528 and gets 400.
        return {std::min(nameWidth + t + 12, LIST_MAX_WIDTH), t + 6};
    case TQVXViewMode::mvmGalery:
    case TQVXViewMode::mvmGaleryLarge:
        return {t + 8, t + 8};
    default:
        return {t + 16, t + captionHeight + 25};
    }
}

int GalleryTileHeight(int contentHeight, int captionHeight)
{
    // Content lower than the caption takes twice the caption height: content 30 with a caption of
    // 42 gives 84.
    return contentHeight < captionHeight ? 2 * captionHeight : contentHeight;
}

QPoint ThumbnailPosition(TQVXViewMode mode, QSize thumbnail)
{
    const int t = thumbOf(mode);
    // The picture is centred across a box of width t. Outside the galleries, with t of 96, a 96×60
    // thumbnail sits at (8, 44), with its bottom on the box's bottom.
    if (IsGalleryMode(mode))
        return {(t - thumbnail.width()) / 2 + 4, 4};
    // The picture stands on the bottom of its box.
    return {(t - thumbnail.width()) / 2 + 8, t - thumbnail.height() + 8};
}

QPoint IconPosition(TQVXViewMode mode, QSize icon)
{
    if (!IsThumbnailMode(mode))
        return {3, 3};
    return ThumbnailPosition(mode, icon);
}

int IconSizeFor(int thumb)
{
    if (thumb < 32)
        return 16;
    if (thumb < 48)
        return 32;
    if (thumb < 256)
        return 48;
    return 256;
}

TileArrangement ArrangeTiles(const TileArrangeInput &input)
{
    TileArrangement result;
    result.positions.reserve(input.sizes.size());
    int right = 0;
    int bottom = 0;
    auto place = [&](int x, int y, QSize size) {
        result.positions.append({x, y});
        right = std::max(right, x + size.width());
        bottom = std::max(bottom, y + size.height());
    };
    switch (input.mode)
    {
    case TQVXViewMode::mvmDetails:
    {
        int y = input.headerHeight + 2;
        for (const QSize &size : input.sizes)
        {
            place(input.headerLeft + MARGIN, y, size);
            y += size.height() + 2;
        }
        result.extent = {right + HORZ_SCROLL_MARGIN, bottom};
        return result;
    }
    case TQVXViewMode::mvmList:
    {
        // Column by column; a column moves on by the widest tile so far.
        int x = MARGIN;
        int y = MARGIN;
        int widest = 1;
        for (const QSize &size : input.sizes)
        {
            place(x, y, size);
            widest = std::max(widest, size.width());
            y += size.height() + 2;
            // A column ends when a tile as high as this one would pass the bottom margin. In a
            // client 200 high with 22-pixel tiles, the tile at y 159 is the last, since the next
            // would reach 205, past 185. widest is never reset, so each step is the widest tile in
            // any column so far.
            if (input.client.height() - MARGIN < size.height() + y)
            {
                x += widest + 2;
                y = MARGIN;
            }
        }
        result.extent = {right + HORZ_SCROLL_MARGIN, bottom};
        return result;
    }
    default:
        break;
    }
    // With no tiles, or a cell without width, the positions stay empty and the extent stays zero.
    if (input.sizes.isEmpty() || input.cell.width() <= 0)
        return result;
    // The grid spreads spare width evenly. A client 800 wide leaves 770, so 112-wide cells give 6
    // columns with a span of 128, each cell centred 8 pixels into its span.
    const int usable = input.client.width() - 2 * MARGIN;
    const int columns = std::max(1, usable / input.cell.width());
    const int span = usable / columns;
    const int offset = (span - input.cell.width()) / 2;
    const bool gallery = IsGalleryMode(input.mode);
    QList<int> columnBottoms(columns, 0);
    for (qsizetype k = 0; k < input.sizes.size(); ++k)
    {
        const int column = static_cast<int>(k % columns);
        const int row = static_cast<int>(k / columns);
        const int x = column * span + offset + MARGIN;
        int y = row * (input.cell.height() + 5) + MARGIN;
        if (gallery)
        {
            // Columns of unequal pictures pack upward.
            if (row > 0)
                y = columnBottoms[column] + MARGIN;
            columnBottoms[column] = y + input.sizes.at(k).height();
        }
        place(x, y, input.sizes.at(k));
    }
    result.extent = {right, bottom + MARGIN};
    return result;
}
