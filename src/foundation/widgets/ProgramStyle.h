#pragma once

#include <QProxyStyle>

class QStyleOptionMenuItem;

// The program's look: Fusion, whose standard pictures are read when first drawn and only in the
// size they are drawn at. Fusion itself reads every size of a picture as soon as it is asked
// for one, a large share of the start for a window whose buttons mostly wait on hidden pages.
// A checked menu item that has a picture is framed: Fusion draws its tick only for items without
// one, so most of the ribbon's switches looked the same on and off. A push button with the
// keyboard focus gets a ring a keyboard user sees at a glance, and so do check boxes and the other
// controls Fusion frames (its one-pixel line in the selection colour all but vanished), and on a dark ground a check box's tick and a radio
// button's dot are drawn white on the selection colour instead of Fusion's grey on grey.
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
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    // The ring round a control that has the keyboard focus: a colour that stands out from the
    // control's face in either theme.
    static QColor FocusRingColor(const QPalette &palette);

    // Where a menu item's picture (or tick) stands, the column its checked state is framed in.
    static QRect MenuCheckColumn(const QStyleOptionMenuItem &item);

    // The picture files Fusion draws a picture from in a reading direction, with their sizes in
    // pixels, smallest first; empty for a picture it draws itself or reads otherwise (those are
    // passed on unchanged).
    static QList<std::pair<QSize, QString>> PictureFiles(StandardPixmap picture,
                                                         Qt::LayoutDirection direction = Qt::LeftToRight);
};
