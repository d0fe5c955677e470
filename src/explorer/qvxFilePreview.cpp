/*
 * Paints one file tile of the folder view in list, details, thumbnail or gallery mode, through a
 * cached image that Paint copies onto the painter. Paint builds a PaintKey from everything that
 * changes the tile's look and compares it with the key of the last drawing. When only the
 * thumbnail differs in a plain thumbnail mode, drawPicture repaints the picture's box on the
 * cache; otherwise draw repaints the whole tile. The constructor sizes Geometry from the view
 * mode, and FitGalleryHeight later fits gallery tiles to their picture.
 */
#include "explorer/qvxFilePreview.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "explorer/qvxFolderContents.h"
#include "explorer/qvxLayout.h"
#include "explorer/qvxShellData.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int SHADOW_STEPS = 5;

QRect mirrored(const QRect &r, int width, bool rightToLeft)
{
    // With a width of 100, a rect at x = 10 and 20 wide moves to x = 70, so its distance from the
    // opposite edge is the same.
    return rightToLeft ? QRect(width - r.x() - r.width(), r.y(), r.width(), r.height()) : r;
}

// One line at the start of its box (the right end in a right-to-left view), laid out in the
// text's own direction: a size or a date reads left to right even in a Persian window.
void drawLine(QPainter &painter, const QRect &box, const QString &text, bool rightToLeft)
{
    // The text's own direction lays out its characters, while the view's direction picks the side
    // it sits on.
    painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    const Qt::Alignment side = rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(box, side | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextSingleLine,
                     QFontMetrics(painter.font()).elidedText(text, Qt::ElideRight, box.width()));
}

// Word-wrapped lines where a word wider than the box ends in an ellipsis.
QString wrapWithEllipsis(const QString &text, const QFontMetrics &metrics, int width)
{
    // The text is split only at spaces, and drawText still does the wrapping. A single word wider
    // than the box, which word wrap cannot break, is cut with an ellipsis so that it does not
    // spill past the clip.
    QStringList words = text.split(u' ');
    for (QString &word : words)
    {
        if (metrics.horizontalAdvance(word) > width)
            word = metrics.elidedText(word, Qt::ElideRight, width);
    }
    return words.join(u' ');
}
} // namespace

TQVXFilePreview::TQVXFilePreview(const TQVXFolderEntry &entry, TQVXViewMode iViewMode, const QFont &iFont,
                                 int captionHeight)
    : FFilePath(entry.FilePath), FFileName(entry.FileName), FFileExt(entry.FileExt), FFileInfo(entry.FileInfo),
      FColumns(DefaultColumns()), FCaptionHeight(captionHeight), FViewMode(iViewMode), Font(iFont)
{
    // Thumbnails are square, with the side taken from the view mode's Thumb.
    FThumbWidth = FThumbHeight = ViewModeInfos(iViewMode).Thumb;
    // Only list mode measures the name, so only list tiles grow with their name.
    const int nameWidth = iViewMode == TQVXViewMode::mvmList ? QFontMetrics(iFont).horizontalAdvance(FFileName) : 0;
    Geometry = QRect(QPoint(0, 0), TileSize(iViewMode, captionHeight, nameWidth));
}

QString TQVXFilePreview::Hint() const
{
    QString hint = FFileInfo.GetValueFromColum(TQVXColumn::mecName) + u'\n';
    for (const TQVXColumn column : {TQVXColumn::mecType, TQVXColumn::mecSize, TQVXColumn::mecDateModified,
                                    TQVXColumn::mecDateAccess, TQVXColumn::mecDateCreate})
        hint += ColumnInfos(column).Caption + u" : "_s + FFileInfo.GetValueFromColum(column) + u'\n';
    return hint;
}

void TQVXFilePreview::UpdateDetailsModeData(const TQVXColumns &columns, const QList<int> &headerSections)
{
    FColumns = columns;
    FHeaderSections = headerSections;
}

bool TQVXFilePreview::FitGalleryHeight(const QSize &iconSize)
{
    if (!IsGalleryMode(FViewMode))
        return false;
    // The content is the thumbnail's height plus 8, or the icon's height plus 8 when there is no
    // thumbnail, or 0 when there is neither.
    const int content = FThumb.width() > 0 ? FThumb.height() + 8 : iconSize.height() > 0 ? iconSize.height() + 8 : 0;
    const int height = GalleryTileHeight(content, FCaptionHeight);
    // It returns true only when Geometry's height actually changed.
    if (height == Geometry.height())
        return false;
    Geometry.setHeight(height);
    return true;
}

TQVXFilePreview::PaintKey TQVXFilePreview::paintKey(bool rightToLeft, qreal ratio) const
{
    // Colours go in as rgba values, and the font, direction, columns, header widths and pixel
    // ratio are included, so any change to them makes the next Paint redraw the tile.
    return {Geometry.size(),
            FSelected,
            FVisualState,
            FThumb.cacheKey(),
            {FColorBack.rgba(), FColorHot.rgba(), FColorSelected.rgba(), FColorBorder.rgba(), FColorBorderHot.rgba(),
             FColorBorderSelected.rgba()},
            Font,
            rightToLeft,
            FColumns,
            FHeaderSections,
            ratio};
}

void TQVXFilePreview::Paint(QPainter &painter, TQVXShellDatas &shellDatas, bool rightToLeft) const
{
    // Without a paint device the ratio is taken as 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const PaintKey key = paintKey(rightToLeft, ratio);
    PaintKey withOldThumb = key;
    withOldThumb.thumb = m_paintedKey.thumb;
    // The partial path is taken only in thumbnail modes other than the galleries, and only when
    // every field but the thumbnail equals the last drawing.
    const bool onlyThePicture =
        !m_painted.isNull() && withOldThumb == m_paintedKey && IsThumbnailMode(FViewMode) && !IsGalleryMode(FViewMode);
    if (onlyThePicture && key.thumb != m_paintedKey.thumb)
    {
        // A thumbnail that came in changes the picture's box only: the caption stays as drawn.
        QPainter canvas(&m_painted);
        drawPicture(canvas, shellDatas, rightToLeft, true);
        m_paintedKey = key;
    }
    else if (m_painted.isNull() || !(key == m_paintedKey))
    {
        // The cache is in device pixels: a 100 x 120 tile at ratio 2 is 200 x 240.
        // setDevicePixelRatio lets drawing keep using tile coordinates.
        m_painted = QImage(Geometry.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_painted.setDevicePixelRatio(ratio);
        m_painted.fill(Qt::transparent);
        QPainter canvas(&m_painted);
        draw(canvas, shellDatas, rightToLeft);
        m_paintedKey = key;
    }
    // The cache is drawn at the painter's origin, so the tile's place comes from the painter's
    // transform.
    painter.drawImage(QPoint(0, 0), m_painted);
}

void TQVXFilePreview::DropPaintCache() const
{
    // A null cache fails the check in Paint, so the next call redraws everything.
    m_painted = QImage();
}

QColor TQVXFilePreview::stateFill() const
{
    // Selection wins over hover.
    if (FSelected)
        return FColorSelected;
    return FVisualState == TQVXVisualStateMode::mvsHover ? FColorHot : FColorBack;
}

void TQVXFilePreview::drawPicture(QPainter &painter, TQVXShellDatas &shellDatas, bool rightToLeft,
                                  bool clearFirst) const
{
    const int w = Geometry.width();
    const int t = FThumbWidth;
    if (clearFirst)
    {
        // The box and the shadow's room below it, inside the border; the caption starts lower.
        painter.fillRect(QRect(1, 1, w - 2, t + 8 + 5), stateFill());
    }
    // Thumbnails are shown only in thumbnail modes; every other mode, and a tile without a
    // thumbnail, gets the shell icon for the MIME type.
    if (FThumb.width() > 0 && IsThumbnailMode(FViewMode))
    {
        const QPoint at = ThumbnailPosition(FViewMode, FThumb.size());
        const QRect picture = mirrored(QRect(at, FThumb.size()), w, rightToLeft);
        if (!IsGalleryMode(FViewMode))
            DrawShadow(painter, picture, stateFill(), SHADOW_STEPS);
        painter.drawImage(picture.topLeft(), FThumb);
        return;
    }
    const TQVXShellData data = shellDatas.GetData(FFileInfo.MimeName, IconSizeFor(t));
    if (!data.Icon.isNull())
    {
        // Dividing by the icon's pixel ratio gives its size in tile coordinates, so a 64-pixel
        // icon at ratio 2 takes 32.
        const QSize icon = data.Icon.size() / data.Icon.devicePixelRatio();
        const QRect place = mirrored(QRect(IconPosition(FViewMode, icon), icon), w, rightToLeft);
        painter.drawImage(place, data.Icon);
    }
}

void TQVXFilePreview::draw(QPainter &painter, TQVXShellDatas &shellDatas, bool rightToLeft) const
{
    const int w = Geometry.width();
    const int h = Geometry.height();
    painter.save();
    painter.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    painter.fillRect(QRect(0, 0, w, h), FColorBack);

    QColor fill = FColorBack;
    QColor border = FColorBorder;
    if (FSelected)
    {
        fill = FColorSelected;
        border = FColorBorderSelected;
    }
    else if (FVisualState == TQVXVisualStateMode::mvsHover)
    {
        fill = FColorHot;
        border = FColorBorderHot;
    }
    // Outside thumbnail modes the border takes the fill colour, so no frame shows.
    if (!IsThumbnailMode(FViewMode))
        border = fill;
    painter.setPen(border);
    painter.setBrush(fill);
    // The 0.5 offsets put the one-pixel pen on pixel centres, so the border is sharp.
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 1.5, 1.5);

    drawPicture(painter, shellDatas, rightToLeft, false);

    const int t = FThumbWidth;
    painter.setFont(Font);
    // The dark theme gives a dark back; the text then takes the folder view's light grey.
    painter.setPen(FColorBack.lightness() < 128 ? QColor(0xCC, 0xCC, 0xCC) : QColor(Qt::black));
    const QFontMetrics metrics(Font);
    const int lineHeight = metrics.height();
    switch (FViewMode)
    {
    case TQVXViewMode::mvmList:
    {
        // The name starts 9 pixels past the icon and is centred vertically.
        const QRect box =
            mirrored(QRect(t + 9, (h - lineHeight) / 2, w - t - 9, h - (h - lineHeight) / 2), w, rightToLeft);
        drawLine(painter, box, FFileName, rightToLeft);
        break;
    }
    case TQVXViewMode::mvmDetails:
    {
        if (FHeaderSections.isEmpty())
            break;
        int x = t + 3;
        const int y = (h - lineHeight) / 2;
        qsizetype section = 0;
        for (const TQVXColumn column : FColumns.list())
        {
            if (section >= FHeaderSections.size())
                break;
            // Header widths are used in column order; columns beyond the last header section are
            // not drawn.
            int width = FHeaderSections.at(section++);
            if (column == TQVXColumn::mecName)
                width -= x + 15;
            const QRect box = mirrored(QRect(x + 4, y, std::max(0, width - 4), h - y), w, rightToLeft);
            drawLine(painter, box, FFileInfo.GetValueFromColum(column), rightToLeft);
            x += width;
        }
        break;
    }
    default:
    {
        // The galleries name a picture only while the mouse is over it.
        if (IsGalleryMode(FViewMode) && FVisualState != TQVXVisualStateMode::mvsHover)
            break;
        // The caption box sits at the tile's bottom and is clipped, so wrapped lines never run
        // outside the tile.
        const QRect box(2, h - FCaptionHeight - 8, w - 4, FCaptionHeight + 6);
        painter.setClipRect(box);
        painter.setLayoutDirection(FFileName.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         wrapWithEllipsis(FFileName, metrics, box.width()));
        break;
    }
    }
    painter.restore();
}

QColor DarkenColor(const QColor &color, int amount)
{
    // The result is built from red, green and blue only, so it is opaque whatever the input's
    // alpha.
    return QColor(std::max(0, color.red() - amount), std::max(0, color.green() - amount),
                  std::max(0, color.blue() - amount));
}

void DrawShadow(QPainter &painter, const QRect &rect, const QColor &brush, int count)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    QColor color = brush;
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.left() + rect.width();
    const int b = rect.top() + rect.height();
    // The loop runs count + 1 times. It starts with the widest, lightest step, one pixel above and
    // left of the rect and reaching count - 1 past its right and bottom edges, and ends with the
    // rect's own size and square corners. With count 5 the colour is darkened by 4, 8, ..., 24, 84
    // in all, and the picture drawn afterwards leaves the steps showing at the bottom right.
    for (int n = count; n >= 0; --n)
    {
        // Each step darkens the colour of the step before.
        color = DarkenColor(color, (count - n + 1) * 4);
        painter.setBrush(color);
        const QRect step(QPoint(l + count - n - 1, t + count - n - 1), QPoint(r + n - 1, b + n - 1));
        painter.drawRoundedRect(step, n, n);
    }
    painter.restore();
}
