#pragma once

#include <QProxyStyle>

class QStyleOptionMenuItem;

// The program's look: Fusion, whose standard pictures are read when first drawn and only in the
// size they are drawn at. Fusion itself reads every size of a picture as soon as it is asked
// for one, a large share of the start for a window whose buttons mostly wait on hidden pages.
// A checked menu item that has a picture is framed: Fusion draws its tick only for items without
// one, so most of the ribbon's switches looked the same on and off.
class ProgramStyle final : public QProxyStyle
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramStyle)

public:
    explicit ProgramStyle(const QString &baseStyle);
    ~ProgramStyle() override;

    QIcon standardIcon(StandardPixmap picture, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

    // Where a menu item's picture (or tick) stands, the column its checked state is framed in.
    static QRect MenuCheckColumn(const QStyleOptionMenuItem &item);

    // The picture files Fusion draws a picture from in a reading direction, with their sizes in
    // pixels, smallest first; empty for a picture it draws itself or reads otherwise (those are
    // passed on unchanged).
    static QList<std::pair<QSize, QString>> PictureFiles(StandardPixmap picture,
                                                         Qt::LayoutDirection direction = Qt::LeftToRight);
};
