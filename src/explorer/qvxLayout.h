#pragma once

#include <QList>
#include <QPoint>
#include <QSize>

#include "explorer/qvxDefines.h"

class QFont;

// Where the folder view puts its tiles and where a tile puts its picture, in pixels, for a view
// that runs left to right (a right-to-left view mirrors the result).

// Room for two lines of caption: twice the "Hg" height of the font plus 10.
int CaptionHeightOf(const QFont &font);
// A new tile's size; nameWidth is the name's text width, used by the list mode only.
QSize TileSize(TQVXViewMode mode, int captionHeight, int nameWidth);
// A gallery tile is as high as its picture plus 8, but never lower than the caption.
int GalleryTileHeight(int contentHeight, int captionHeight);
// Top left of a thumbnail, and of an icon, inside its tile.
QPoint ThumbnailPosition(TQVXViewMode mode, QSize thumbnail);
QPoint IconPosition(TQVXViewMode mode, QSize icon);
// The icon size drawn for a thumbnail box: 16, 32, 48 or 256.
int IconSizeFor(int thumb);

struct TileArrangeInput
{
    TQVXViewMode mode = TQVXViewMode::mvmLarge;
    QSize client;
    // The size of the first tile of the list, shown or not: the cell of the thumbnail grids.
    QSize cell;
    // The tiles to place, in order.
    QList<QSize> sizes;
    // Details mode: the header's height and left edge.
    int headerHeight = 0;
    int headerLeft = 0;
};

struct TileArrangement
{
    QList<QPoint> positions;
    // What the scroll range must cover: the tiles' far edges plus the mode's margin.
    QSize extent;
};

TileArrangement ArrangeTiles(const TileArrangeInput &input);
