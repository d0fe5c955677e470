/*
 * Turns a MIME type name and an icon height into a description and an icon for tiles. GetData
 * caches results by name and height. On a miss it looks up the type and takes the first theme icon
 * found for it. Otherwise it paints one with DrawnFileIcon: a folder for inode/directory, or else
 * a page with a folded corner and a coloured band carrying the type's preferred suffix.
 */
#include "explorer/qvxShellData.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString FOLDER_MIME = u"inode/directory"_s;

QImage themeIcon(const QMimeType &mime, int size)
{
    // Names are tried in order: the type's own icon, its generic icon, then "folder" for
    // directories. The first one the theme has that renders a non-null image is used.
    QStringList names{mime.iconName(), mime.genericIconName()};
    if (mime.name() == FOLDER_MIME)
        names.append(u"folder"_s);
    for (const QString &name : std::as_const(names))
    {
        if (name.isEmpty() || !QIcon::hasThemeIcon(name))
            continue;
        const QImage image = QIcon::fromTheme(name).pixmap(QSize(size, size)).toImage();
        if (!image.isNull())
            return image;
    }
    return {};
}

// The first matching rule wins. So "application/x-compressed-tar" takes the archive colour, and a
// spreadsheet type whose name also contains "document" takes the spreadsheet colour.
QColor bandColor(const QString &mimeName)
{
    if (mimeName.startsWith(u"image/"_s))
        return QColor(0x3C, 0x9A, 0x5F);
    if (mimeName.startsWith(u"audio/"_s))
        return QColor(0x8E, 0x5A, 0xC8);
    if (mimeName.startsWith(u"video/"_s))
        return QColor(0xD9, 0x82, 0x2B);
    if (mimeName == u"application/pdf"_s)
        return QColor(0xC8, 0x37, 0x2D);
    if (mimeName.startsWith(u"text/"_s))
        return QColor(0x54, 0x77, 0xA8);
    if (mimeName.contains(u"zip"_s) || mimeName.contains(u"compressed"_s) || mimeName.contains(u"tar"_s))
        return QColor(0x8A, 0x6D, 0x3B);
    if (mimeName.contains(u"spreadsheet"_s) || mimeName.contains(u"excel"_s))
        return QColor(0x1E, 0x7B, 0x45);
    if (mimeName.contains(u"document"_s) || mimeName.contains(u"word"_s))
        return QColor(0x2B, 0x57, 0x9A);
    return QColor(0x80, 0x86, 0x8C);
}

// All coordinates are fractions of s, so the drawing scales with the icon. The back shape carries
// the tab, and the rounded front panel is drawn over it. The pen is at least 1 pixel wide, and
// s/48 for icons above 48.
void drawFolder(QPainter &p, qreal s)
{
    QPainterPath back;
    back.moveTo(0.06 * s, 0.20 * s);
    back.lineTo(0.40 * s, 0.20 * s);
    back.lineTo(0.48 * s, 0.29 * s);
    back.lineTo(0.94 * s, 0.29 * s);
    back.lineTo(0.94 * s, 0.84 * s);
    back.lineTo(0.06 * s, 0.84 * s);
    back.closeSubpath();
    p.setPen(QPen(QColor(0xC2, 0x8A, 0x12), std::max(1.0, s / 48)));
    p.setBrush(QColor(0xF0, 0xB4, 0x2E));
    p.drawPath(back);
    p.setBrush(QColor(0xFB, 0xCD, 0x5A));
    p.drawRoundedRect(QRectF(0.06 * s, 0.36 * s, 0.88 * s, 0.48 * s), s / 32, s / 32);
}

void drawPage(QPainter &p, qreal s, const QString &mimeName)
{
    const qreal left = 0.16 * s;
    const qreal right = 0.84 * s;
    const qreal top = 0.06 * s;
    const qreal bottom = 0.94 * s;
    const qreal fold = 0.22 * s;
    QPainterPath page;
    page.moveTo(left, top);
    page.lineTo(right - fold, top);
    page.lineTo(right, top + fold);
    page.lineTo(right, bottom);
    page.lineTo(left, bottom);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x9A, 0xA0, 0xA6), std::max(1.0, s / 48)));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    corner.closeSubpath();
    p.setBrush(QColor(0xDA, 0xDC, 0xE0));
    p.drawPath(corner);

    const QRectF band(left, 0.58 * s, right - left, 0.22 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(bandColor(mimeName));
    p.drawRect(band);
    // Icons below 24 pixels get the band without a label.
    if (s < 24)
        return;
    const QMimeType mime = QMimeDatabase().mimeTypeForName(mimeName);
    const QString label = mime.preferredSuffix().left(4).toUpper();
    if (label.isEmpty())
        return;
    QFont font = p.font();
    font.setBold(true);
    // The label's pixel size is 70% of the band height, at least 6: a 48-pixel icon has a band
    // 10.56 high and a 7-pixel label.
    font.setPixelSize(std::max(6, static_cast<int>(band.height() * 0.7)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, label);
}
} // namespace

QImage DrawnFileIcon(const QString &mimeName, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (mimeName == FOLDER_MIME)
        drawFolder(p, size);
    else
        drawPage(p, size, mimeName);
    return image;
}

TQVXShellData TQVXShellDatas::GetData(const QString &mimeName, int iconHeight)
{
    // Keys join the name and the height, as in "image/png|48", so each size of a type is built
    // once per cache.
    const QString key = mimeName + u'|' + QString::number(iconHeight);
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.cend())
        return *cached;
    static const QMimeDatabase mimes;
    const QMimeType mime = mimes.mimeTypeForName(mimeName);
    TQVXShellData data;
    data.Description = mime.comment();
    data.Icon = themeIcon(mime, iconHeight);
    if (data.Icon.isNull())
        data.Icon = DrawnFileIcon(mime.isValid() ? mime.name() : mimeName, iconHeight);
    m_cache.insert(key, data);
    return data;
}
