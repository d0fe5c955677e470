#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include "explorer/QVAnimation.h"
#include "explorer/qvxDefines.h"

class QPainter;
class TQVXShellDatas;
struct TQVXFolderEntry;

enum class TQVXVisualStateMode
{
    mvsNormal,
    mvsHover,
};

// One file or folder of the folder view: no widget of its own, the view places it, keeps it and
// has it paint itself. It shows its thumbnail once one has come, the icon of its kind until then.
class TQVXFilePreview final : public IQVAnimationTarget
{
public:
    TQVXFilePreview(const TQVXFolderEntry &entry, TQVXViewMode iViewMode, const QFont &iFont, int captionHeight);

    // The first line is the name, then one line per column: caption, " : ", value.
    QString Hint() const;
    void UpdateDetailsModeData(const TQVXColumns &columns, const QList<int> &headerSections);
    // A gallery tile takes its height from its picture; true when the height changed.
    bool FitGalleryHeight(const QSize &iconSize);
    // Draws the tile with its top left at the painter's origin; a right-to-left view mirrors the
    // parts inside the tile. A tile drawn as before is copied from what it drew last time.
    void Paint(QPainter &painter, TQVXShellDatas &shellDatas, bool rightToLeft) const;
    // Forgets the last drawing (the view does so for tiles off the screen).
    void DropPaintCache() const;

    QPoint AnimationPos() const override { return Geometry.topLeft(); }
    void SetAnimationPos(QPoint pos) override { Geometry.moveTopLeft(pos); }

    QString FFilePath;
    QString FFileName;
    QString FFileExt;
    TQVXFileInfo FFileInfo;
    TQVXColumns FColumns;
    QList<int> FHeaderSections; // widths of the details header's sections
    int FCaptionHeight = 0;
    int FThumbWidth = 0;
    int FThumbHeight = 0;
    TQVXVisualStateMode FVisualState = TQVXVisualStateMode::mvsNormal;
    bool FSelected = false;
    QColor FColorBack{255, 255, 255};
    QColor FColorHot{238, 238, 239};
    QColor FColorSelected{221, 238, 221};
    QColor FColorBorder{255, 255, 255};
    QColor FColorBorderHot{170, 170, 170};
    QColor FColorBorderSelected{170, 238, 170};
    TQVXViewMode FViewMode;
    bool FVisibleTemp = true; // passes the view's filter
    int FItemIndex = 0;
    QImage FThumb; // empty until the thumbnail comes
    QFont Font;
    QRect Geometry;       // in the view's content, left to right
    bool Visible = false; // shown: placed and passing the filter once moves have ended

private:
    // Everything the drawing depends on.
    struct PaintKey
    {
        QSize size;
        bool selected = false;
        TQVXVisualStateMode state = TQVXVisualStateMode::mvsNormal;
        qint64 thumb = 0;
        QList<QRgb> colors;
        QFont font;
        bool rightToLeft = false;
        TQVXColumns columns;
        QList<int> sections;
        qreal ratio = 1;
        bool operator==(const PaintKey &) const = default;
    };
    PaintKey paintKey(bool rightToLeft, qreal ratio) const;
    void draw(QPainter &painter, TQVXShellDatas &shellDatas, bool rightToLeft) const;
    // The thumbnail with its shadow, or the icon; clearFirst paints the box's back first.
    void drawPicture(QPainter &painter, TQVXShellDatas &shellDatas, bool rightToLeft, bool clearFirst) const;
    QColor stateFill() const;

    mutable QImage m_painted;
    mutable PaintKey m_paintedKey;
};

// Each channel lowered by amount, not below 0.
QColor DarkenColor(const QColor &color, int amount);
// A soft edge of count steps around a rectangle, each darker than the one before.
void DrawShadow(QPainter &painter, const QRect &rect, const QColor &brush, int count);
