// Draws the sample sales sheet's logo: run once after changing the drawing, and commit logo.png.
// The preview picture comes from durvan-tool (see README.md beside this file).

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2)
    {
        std::fputs("usage: sales_sheet_logo OUT.png\n", stderr);
        return 2;
    }
    QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);

    const int side = 256;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient gradient(0, 0, side, side);
    gradient.setColorAt(0, QColor(0x1F, 0x7A, 0x8C));
    gradient.setColorAt(1, QColor(0x12, 0x4E, 0x66));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(8, 8, side - 16, side - 16), 48, 48);

    // A folded sheet of paper with three ruled lines: an invoice.
    QPainterPath sheet;
    sheet.moveTo(70, 50);
    sheet.lineTo(160, 50);
    sheet.lineTo(190, 80);
    sheet.lineTo(190, 206);
    sheet.lineTo(70, 206);
    sheet.closeSubpath();
    painter.setBrush(QColor(0xF7, 0xF9, 0xFA));
    painter.drawPath(sheet);
    painter.setBrush(QColor(0xC9, 0xD6, 0xDC));
    QPainterPath fold;
    fold.moveTo(160, 50);
    fold.lineTo(160, 80);
    fold.lineTo(190, 80);
    fold.closeSubpath();
    painter.drawPath(fold);
    painter.setPen(QPen(QColor(0x12, 0x4E, 0x66), 8, Qt::SolidLine, Qt::RoundCap));
    for (int y : {150, 172, 194 - 2})
        painter.drawLine(QPointF(88, y), QPointF(172, y));

    // The first letter of the program's name, in the program's own font.
    QFont font(u"Vazir"_s);
    font.setBold(true);
    font.setPixelSize(84);
    painter.setFont(font);
    painter.setPen(QColor(0xE8, 0x8D, 0x2A));
    painter.drawText(QRectF(70, 40, 120, 100), Qt::AlignCenter, QString(QChar(0x062F)));
    painter.end();

    if (!image.save(QString::fromLocal8Bit(argv[1])))
    {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
