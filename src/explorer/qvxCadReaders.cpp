#include "explorer/qvxCadReaders.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineF>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include "explorer/qvxExtention.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The preview of a DWG file, R13 and later: a seeker at 0x0D points at a sentinel, a count and
// entries of (kind, start, size); kind 2 is a device-independent bitmap, 6 a PNG picture.
constexpr qint64 DWG_SEEKER_OFFSET = 0x0D;
constexpr qint64 MAX_PREVIEW_BYTES = 32LL * 1024 * 1024;
const QByteArray DWG_SENTINEL("\x1F\x25\x6D\x07\xD4\x36\x28\x28\x9D\x57\xCA\x3F\x9D\x44\x10\x2B", 16);
constexpr int DWG_BMP = 2;
constexpr int DWG_PNG = 6;

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// A BMP file around a device-independent bitmap: the file header says where the pixels begin.
QByteArray bmpFileOf(const QByteArray &dib)
{
    if (dib.size() < 16)
        return {};
    const quint32 headerSize = le32(dib, 0);
    if (headerSize < 12 || headerSize > static_cast<quint32>(dib.size()))
        return {};
    quint32 paletteBytes = 0;
    if (headerSize == 12)
    {
        const quint16 bits = qFromLittleEndian<quint16>(dib.constData() + 10);
        paletteBytes = bits <= 8 ? (1u << bits) * 3 : 0;
    }
    else if (headerSize >= 40)
    {
        const quint16 bits = qFromLittleEndian<quint16>(dib.constData() + 14);
        const quint32 compression = le32(dib, 16);
        const quint32 used = le32(dib, 32);
        if (used > 256)
            return {};
        paletteBytes = (used != 0 ? used : bits <= 8 ? (1u << bits) : 0) * 4;
        if (compression == 3 && headerSize == 40)
            paletteBytes += 12;
    }
    const quint32 pixels = 14 + headerSize + paletteBytes;
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(14 + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(pixels, file.data() + 10);
    return file + dib;
}

// A preview picture, refused by the size its header claims before a pixel is decoded.
QImage decodePreview(QByteArray bytes, const char *format)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    if (!PictureSizeAccepted(reader.size(), format))
        return {};
    return reader.read();
}

// DXF drawing: model space only (block definitions are left out, inserts are not expanded),
// everything as line segments.
class DxfCollector final : public DL_CreationAdapter
{
public:
    static constexpr size_t MaxSegments = 2'000'000;

    std::vector<QLineF> segments;

    void addBlock(const DL_BlockData &) override
    {
        flush();
        m_inBlock = true;
    }
    void endBlock() override
    {
        flush();
        m_inBlock = false;
    }
    void addPoint(const DL_PointData &d) override
    {
        flush();
        add({d.x, d.y}, {d.x, d.y});
    }
    void addLine(const DL_LineData &d) override
    {
        flush();
        add({d.x1, d.y1}, {d.x2, d.y2});
    }
    void addArc(const DL_ArcData &d) override
    {
        flush();
        double from = 0, to = 0;
        if (!sweep(d.angle1, d.angle2, 360, from, to))
            return;
        arc(d.cx, d.cy, d.radius, d.radius, 0, from * std::numbers::pi / 180, to * std::numbers::pi / 180);
    }
    void addCircle(const DL_CircleData &d) override
    {
        flush();
        arc(d.cx, d.cy, d.radius, d.radius, 0, 0, 2 * std::numbers::pi);
    }
    void addEllipse(const DL_EllipseData &d) override
    {
        flush();
        const double major = std::hypot(d.mx, d.my);
        double from = 0, to = 0;
        if (!sweep(d.angle1, d.angle2, 2 * std::numbers::pi, from, to))
            return;
        arc(d.cx, d.cy, major, major * d.ratio, std::atan2(d.my, d.mx), from, to);
    }
    void addPolyline(const DL_PolylineData &d) override
    {
        flush();
        m_closed = (d.flags & 1) != 0;
        m_inPolyline = true;
    }
    void addVertex(const DL_VertexData &d) override
    {
        if (!m_inPolyline)
            return;
        const QPointF point(d.x, d.y);
        if (!m_vertices.empty())
            add(m_vertices.back(), point);
        m_vertices.push_back(point);
    }
    void addSpline(const DL_SplineData &) override
    {
        flush();
        m_inPolyline = true;
    }
    void addControlPoint(const DL_ControlPointData &d) override { addVertex(DL_VertexData(d.x, d.y, d.z, 0)); }
    void endSequence() override { flush(); }
    void flush()
    {
        if (m_closed && m_vertices.size() > 2)
            add(m_vertices.back(), m_vertices.front());
        m_vertices.clear();
        m_closed = false;
        m_inPolyline = false;
    }

private:
    // An arc runs from its start angle counter-clockwise to its end; the angles come from the file
    // and may be anything, so they are brought into one turn by arithmetic (a loop that adds a
    // turn at a time never ends on 1e300). A non-finite angle drops the entity.
    static bool sweep(double start, double end, double turn, double &from, double &to)
    {
        double span = end - start;
        if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(span))
            return false;
        // An end before the start is reached by whole turns; more than a turn draws one turn.
        if (span < 0)
        {
            span = std::fmod(span, turn);
            if (span < 0)
                span += turn;
        }
        span = std::min(span, turn);
        from = std::fmod(start, turn);
        to = from + span;
        return true;
    }

    void add(QPointF a, QPointF b)
    {
        if (m_inBlock || segments.size() >= MaxSegments || !std::isfinite(a.x()) || !std::isfinite(a.y())
            || !std::isfinite(b.x()) || !std::isfinite(b.y()))
            return;
        segments.emplace_back(a, b);
    }
    void arc(double cx, double cy, double rx, double ry, double rotation, double from, double to)
    {
        constexpr int STEPS = 32;
        QPointF previous;
        for (int i = 0; i <= STEPS; ++i)
        {
            const double a = from + (to - from) * i / STEPS;
            const double x = rx * std::cos(a);
            const double y = ry * std::sin(a);
            const QPointF point(cx + x * std::cos(rotation) - y * std::sin(rotation),
                                cy + x * std::sin(rotation) + y * std::cos(rotation));
            if (i > 0)
                add(previous, point);
            previous = point;
        }
    }

    bool m_inBlock = false;
    bool m_inPolyline = false;
    bool m_closed = false;
    std::vector<QPointF> m_vertices;
};
} // namespace

QImage ReadDwgPreview(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        error = file.errorString();
        return {};
    }
    const qint64 size = file.size();
    const QByteArray head = file.read(DWG_SEEKER_OFFSET + 4);
    if (head.size() < DWG_SEEKER_OFFSET + 4 || !head.startsWith("AC10"))
    {
        error = u"not a DWG file"_s;
        return {};
    }
    const qint64 seeker = le32(head, DWG_SEEKER_OFFSET);
    constexpr qint64 FIXED = 16 + 4 + 1;
    if (seeker < DWG_SEEKER_OFFSET + 4 || seeker + FIXED > size || !file.seek(seeker))
    {
        error = u"the preview address lies outside the file"_s;
        return {};
    }
    const QByteArray fixed = file.read(FIXED);
    if (fixed.size() != FIXED || !fixed.startsWith(DWG_SENTINEL))
    {
        error = u"no preview sentinel"_s;
        return {};
    }
    const int count = static_cast<unsigned char>(fixed.at(20));
    const QByteArray table = file.read(static_cast<qint64>(count) * 9);
    if (table.size() != count * 9)
    {
        error = u"the preview table is cut short"_s;
        return {};
    }
    qint64 bmpStart = -1, bmpSize = 0, pngStart = -1, pngSize = 0;
    for (int i = 0; i < count; ++i)
    {
        const int kind = static_cast<unsigned char>(table.at(i * 9));
        const qint64 start = le32(table, i * 9 + 1);
        const qint64 length = le32(table, i * 9 + 5);
        if (length <= 0 || length > MAX_PREVIEW_BYTES || start < 0 || start + length > size)
            continue;
        if (kind == DWG_BMP)
        {
            bmpStart = start;
            bmpSize = length;
        }
        else if (kind == DWG_PNG)
        {
            pngStart = start;
            pngSize = length;
        }
    }
    QImage image;
    if (pngStart >= 0 && file.seek(pngStart))
        image = decodePreview(file.read(pngSize), "png");
    if (image.isNull() && bmpStart >= 0 && file.seek(bmpStart))
        image = decodePreview(bmpFileOf(file.read(bmpSize)), "bmp");
    if (image.isNull())
        error = u"the file carries no readable preview"_s;
    return image;
}

QImage RenderDxf(const QString &path, QSize size, QString &error)
{
    if (!QFileInfo(path).isFile())
    {
        error = u"not a file"_s;
        return {};
    }
    DxfCollector collector;
    DL_Dxf dxf;
    if (!dxf.in(QFile::encodeName(path).toStdString(), &collector))
    {
        error = u"the drawing cannot be read"_s;
        return {};
    }
    collector.flush();
    if (collector.segments.empty())
    {
        error = u"the drawing is empty"_s;
        return {};
    }
    double left = collector.segments.front().x1();
    double right = left;
    double bottom = collector.segments.front().y1();
    double top = bottom;
    for (const QLineF &line : collector.segments)
    {
        left = std::min({left, line.x1(), line.x2()});
        right = std::max({right, line.x1(), line.x2()});
        bottom = std::min({bottom, line.y1(), line.y2()});
        top = std::max({top, line.y1(), line.y2()});
    }
    // A drawing that is only a point or a straight line still gets a little room across.
    double width = right - left;
    double height = top - bottom;
    // Finite ends far apart (-1e308 to 1e308) span more than a double holds: no scale fits it.
    if (!std::isfinite(width) || !std::isfinite(height))
    {
        error = u"the drawing is too large to draw"_s;
        return {};
    }
    if (width <= 0 && height <= 0)
        width = height = 1;
    else if (width <= 0)
        width = height / 100;
    else if (height <= 0)
        height = width / 100;
    // Fitted by hand: a ratio of 1e300 to 1e-300 has no finite quotient, and Qt's own fitting
    // would turn it into an integer.
    const double ratio = width / height;
    const double boxRatio = static_cast<double>(size.width()) / std::max(1, size.height());
    QSize picture = size.expandedTo({1, 1});
    if (ratio >= boxRatio)
        picture.setHeight(static_cast<int>(std::clamp(std::round(picture.width() / ratio), 1.0,
                                                      double(picture.height()))));
    else
        picture.setWidth(static_cast<int>(std::clamp(std::round(picture.height() * ratio), 1.0,
                                                     double(picture.width()))));
    const double scale = std::min(picture.width() / width, picture.height() / height);
    if (!std::isfinite(scale) || scale <= 0)
    {
        error = u"the drawing is too large to draw"_s;
        return {};
    }
    QImage image(picture + QSize(4, 4), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Placed in the picture's own coordinates here (drawings count y upward): every offset from
    // the corner is within the extent, so no step overflows, as a painter's translation by a far
    // corner times a large scale would.
    const auto placed = [&](QPointF p) {
        return QPointF(2 + (p.x() - left) * scale, 2 + picture.height() - (p.y() - bottom) * scale);
    };
    std::vector<QLineF> lines;
    lines.reserve(collector.segments.size());
    for (const QLineF &line : collector.segments)
        lines.emplace_back(placed(line.p1()), placed(line.p2()));
    QPen pen(Qt::black);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    return image;
}

QImage RenderSvg(const QString &path, QSize size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QSizeF natural = renderer.defaultSize();
    if (natural.isEmpty())
        natural = renderer.viewBoxF().size();
    if (natural.isEmpty())
        natural = size;
    // Drawn at its own size, but never larger than asked.
    QSize target = natural.toSize();
    if (target.width() > size.width() || target.height() > size.height())
        target = natural.scaled(QSizeF(size), Qt::KeepAspectRatio).toSize();
    target = target.expandedTo({1, 1});
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

bool TQVXExtentionCAD::Execute(const QString &iFilePath)
{
    TQVXExtention::Execute(iFilePath);
    const QString ext = QFileInfo(iFilePath).suffix().toLower();
    const QSize limit(2 * FThumbWidth, 2 * FThumbHeight);
    QString error;
    QImage image;
    if (ext == u"svg"_s || ext == u"svgz"_s)
        image = RenderSvg(iFilePath, limit);
    else if (ext == u"dxf"_s)
        image = RenderDxf(iFilePath, limit, error);
    else if (ext == u"dwg"_s)
        image = ReadDwgPreview(iFilePath, error);
    if (image.isNull())
        return false;
    ScaleToThumb(image);
    return !FThumbBitmap.isNull();
}
