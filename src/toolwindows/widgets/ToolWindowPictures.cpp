/*
 * Draws the wizard's and the about box's pictures with QPainter onto fresh pixmaps of the
 * requested size. Most shapes are placed as fractions of the width or height, so they scale with
 * the requested size. The about box's paper sheets use fixed pixel sizes around a scaled centre.
 * drawFolder is the shared helper that FolderPagePicture calls once per folder.
 */
#include "toolwindows/widgets/ToolWindowPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace
{
void drawFolder(QPainter &painter, const QRectF &box, const QColor &color, const QString &label)
{
    QPainterPath tab;
    // The tab covers the top 30% and 42% of the width; the body starts 15% down, so half the tab
    // shows above it.
    tab.addRoundedRect(QRectF(box.left(), box.top(), box.width() * 0.42, box.height() * 0.3), 4, 4);
    painter.fillPath(tab, color.darker(115));
    QPainterPath body;
    body.addRoundedRect(QRectF(box.left(), box.top() + box.height() * 0.15, box.width(), box.height() * 0.85), 6, 6);
    painter.fillPath(body, color);
    painter.setPen(QColor(255, 255, 255, 230));
    QFont font = painter.font();
    font.setPixelSize(int(box.height() * 0.22));
    font.setBold(true);
    painter.setFont(font);
    // The label box is pushed down 20% so the code centres on the body rather than on the tab.
    painter.drawText(box.adjusted(0, box.height() * 0.2, 0, 0), Qt::AlignCenter, label);
}
} // namespace

namespace Durvan
{
QPixmap ThemePreviewPicture(bool dark, QSize size)
{
    QPixmap picture(size);
    const QColor back = dark ? QColor(0x26, 0x26, 0x2B) : QColor(0xF3, 0xF3, 0xF3);
    const QColor ribbon = dark ? QColor(0x3A, 0x3A, 0x42) : QColor(0xFF, 0xFF, 0xFF);
    const QColor line = dark ? QColor(0x55, 0x55, 0x60) : QColor(0xD5, 0xD5, 0xD5);
    const QColor text = dark ? QColor(0xCC, 0xCC, 0xCC) : QColor(0x55, 0x55, 0x55);
    const QColor accent(0x01, 0x88, 0xCC);
    // Later fills cover only parts of the picture, so the whole pixmap takes the background colour
    // first.
    picture.fill(back);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    // A coloured bar over the top 10%, then the ribbon from 10% to 28%.
    painter.fillRect(QRectF(0, 0, w, h * 0.1), accent);
    painter.fillRect(QRectF(0, h * 0.1, w, h * 0.18), ribbon);
    // Four button blocks are laid out from the right edge: for w 200 they start at x 160, 120, 80
    // and 40, each 28 wide.
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRectF(w - (i + 1) * w * 0.2, h * 0.14, w * 0.14, h * 0.1), line);
    // An invoice table: a header row and lines below it.
    const QRectF table(w * 0.08, h * 0.36, w * 0.84, h * 0.5);
    painter.fillRect(table, ribbon);
    // The header row is 8% of the full height; lighter(80) darkens the accent on the dark theme,
    // while lighter(150) lightens it on the light one.
    painter.fillRect(QRectF(table.left(), table.top(), table.width(), h * 0.08), accent.lighter(dark ? 80 : 150));
    painter.setPen(QPen(line, 1));
    for (int row = 1; row < 5; ++row)
    {
        // Row lines start below the header and step by 16% of the table height.
        const qreal y = table.top() + h * 0.08 + row * table.height() * 0.16;
        painter.drawLine(QPointF(table.left(), y), QPointF(table.right(), y));
    }
    for (int row = 0; row < 5; ++row)
        painter.fillRect(QRectF(table.right() - w * 0.34, table.top() + h * 0.11 + row * table.height() * 0.16,
                                w * 0.28, h * 0.025),
                         text);
    painter.setPen(QPen(line, 1));
    // The half-pixel offset puts the 1-pixel border exactly on the edge pixels under antialiasing.
    painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return picture;
}

QPixmap FolderPagePicture(QSize size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(0xE8, 0xF3, 0xFB));
    sky.setColorAt(1, QColor(0xD2, 0xE6, 0xF5));
    painter.fillRect(picture.rect(), sky);
    // Folders are sized by height, at 90% of it, with a gap of a quarter folder.
    const qreal folderWidth = size.height() * 0.9;
    const qreal gap = folderWidth * 0.25;
    const QStringList codes{u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s};
    const QList<QColor> colors{QColor(0xF2, 0xB1, 0x34), QColor(0x3D, 0x9B, 0xD9), QColor(0x5C, 0xB8, 0x5C),
                               QColor(0xD9, 0x6C, 0x4A)};
    const qreal total = codes.size() * folderWidth + (codes.size() - 1) * gap;
    // Centres the row: for a 500 by 100 picture, folders of 90 and gaps of 22.5 make 427.5, so the
    // first folder starts at 36.25.
    qreal x = (size.width() - total) / 2;
    for (int i = 0; i < codes.size(); ++i)
    {
        drawFolder(painter, QRectF(x, size.height() * 0.18, folderWidth, size.height() * 0.66), colors.at(i),
                   codes.at(i));
        x += folderWidth + gap;
    }
    return picture;
}

QPixmap AboutPicture(QSize size, int stripHeight)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, size.width(), 0);
    back.setColorAt(0, QColor(0xFA, 0xFA, 0xFA));
    back.setColorAt(1, QColor(0xEC, 0xF1, 0xF6));
    painter.fillRect(picture.rect(), back);

    // Sheets of paper fanned out on the left, the program's subject.
    const QPointF centre(size.width() * 0.2, (size.height() - stripHeight) * 0.52);
    // The centre sits 20% across and just past the middle of the area above the strip.
    for (int i = 0; i < 3; ++i)
    {
        // save and restore keep each sheet's translate and rotate from adding up; the three sheets
        // lean at -14, -2 and 10 degrees.
        painter.save();
        painter.translate(centre);
        painter.rotate(-14 + i * 12);
        const QRectF sheet(-70, -95, 140, 190);
        painter.setPen(QPen(QColor(0xC8, 0xD2, 0xDC), 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(sheet, 6, 6);
        painter.fillRect(QRectF(sheet.left() + 14, sheet.top() + 16, 112, 14), QColor(0x01, 0x88, 0xCC));
        for (int row = 0; row < 6; ++row)
            painter.fillRect(QRectF(sheet.left() + 14, sheet.top() + 44 + row * 20, row % 2 ? 80 : 112, 6),
                             QColor(0xD8, 0xDE, 0xE4));
        painter.restore();
    }
    QLinearGradient strip(0, size.height() - stripHeight, 0, size.height());
    strip.setColorAt(0, QColor(0x1E, 0x3A, 0x5A));
    strip.setColorAt(1, QColor(0x14, 0x28, 0x40));
    // The strip is drawn last, so it covers any sheet reaching down into it.
    painter.fillRect(QRectF(0, size.height() - stripHeight, size.width(), stripHeight), strip);
    return picture;
}
} // namespace Durvan
