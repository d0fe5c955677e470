/*
 * Writes the sample files the explorer tests open: plain and damaged pictures, PNGs whose header
 * disagrees with their data or describes very large images, DXF drawings, DWG files with an
 * embedded preview, PDFs, SVG, JPEG 2000, and random or sparse files. Most helpers build the bytes
 * in memory and pass them to writeFile, which reports success only when every byte was written.
 * The hand-built PNGs recompute each chunk's CRC with the local crc32, so a reader accepts the
 * header before it reaches the pixel data.
 */
#include "ExplorerFixtures.h"

#include <memory>
#include <random>

#include <openjpeg.h>
#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace ExplorerFixtures
{
namespace
{
// Bitwise CRC-32 as PNG uses it: reflected polynomial 0xEDB88320, start all ones, final inversion.
// 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
// applied without a branch.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes)
    {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// format lets the DWG helper ask for BMP instead of PNG.
QByteArray pngBytes(QSize size, const char *format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure, so a partial fixture cannot pass unnoticed.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writePicture(const QString &path, QSize size, const QColor &color, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    // The diagonal keeps the picture from being one flat colour.
    painter.drawLine(0, 0, size.width() - 1, size.height() - 1);
    painter.end();
    return image.save(path, format);
}

bool writeClaimingPng(const QString &path, int width, int height)
{
    QByteArray bytes = pngBytes(QSize(4, 4));
    // The header chunk follows the 8-byte signature: length, "IHDR", width, height, ..., CRC.
    qToBigEndian<quint32>(static_cast<quint32>(width), bytes.data() + 16);
    qToBigEndian<quint32>(static_cast<quint32>(height), bytes.data() + 20);
    qToBigEndian<quint32>(crc32(bytes.mid(12, 17)), bytes.data() + 29);
    return writeFile(path, bytes);
}

bool writeTruncatedPng(const QString &path)
{
    const QByteArray bytes = pngBytes(QSize(300, 200));
    // The signature and header stay intact but the image data stops halfway.
    return writeFile(path, bytes.left(bytes.size() / 2));
}

bool writeGiantPng(const QString &path, int width, int height)
{
    // Builds the file chunk by chunk and compresses one row at a time, so the full image is never
    // held in memory uncompressed.
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    // Appends the big-endian length, type, data and a CRC over type plus data.
    const auto chunk = [&png](const char *kind, const QByteArray &data) {
        QByteArray length(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(data.size()), length.data());
        const QByteArray body = QByteArray(kind, 4) + data;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(crc32(body), crc.data());
        png += length + body + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(width), header.data());
    qToBigEndian<quint32>(static_cast<quint32>(height), header.data() + 4);
    header[8] = 8; // bits per sample, grey
    chunk("IHDR", header);

    z_stream zip{};
    if (deflateInit(&zip, 1) != Z_OK)
        return false;
    // A leading filter byte, then width samples of one grey value.
    QByteArray row(width + 1, '\x40');
    row[0] = 0; // no filter
    QByteArray packed;
    char out[65536];
    // The extra pass at y == height feeds no input and asks Z_FINISH to flush the end of the
    // stream. The inner loop repeats while deflate fills the 64 KiB buffer completely, since more
    // output may be waiting.
    for (int y = 0; y <= height; ++y)
    {
        const bool last = y == height;
        zip.next_in = last ? nullptr : reinterpret_cast<Bytef *>(row.data());
        zip.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do
        {
            zip.next_out = reinterpret_cast<Bytef *>(out);
            zip.avail_out = sizeof out;
            deflate(&zip, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(out, static_cast<qsizetype>(sizeof out - zip.avail_out));
        } while (zip.avail_out == 0);
    }
    deflateEnd(&zip);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return writeFile(path, png);
}

bool writeDxfEntities(const QString &path, const QByteArray &entities)
{
    // Wraps the given entities in an ENTITIES section and the end-of-file marker.
    return writeFile(path, "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n");
}

bool writeRandom(const QString &path, int bytes, unsigned seed)
{
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(seed);
    QByteArray data(bytes, '\0');
    for (char &c : data)
        c = static_cast<char>(random() & 0xFF);
    return writeFile(path, data);
}

bool writePdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    painter.fillRect(QRect(0, 0, 2000, 2000), Qt::darkBlue);
    return painter.end();
}

bool writeDamagedPdf(const QString &path)
{
    // Starts like a PDF, but object 2 is never defined and the trailer ends in control bytes.
    return writeFile(path, "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\ntrailer garbage\x01\x02\x03");
}

bool writeSvg(const QString &path, QSize size)
{
    // The circle sits at the centre with radius half the height.
    return writeFile(path, u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                           u"<rect width=\"%1\" height=\"%2\" fill=\"teal\"/>"
                           u"<circle cx=\"%3\" cy=\"%4\" r=\"%4\" fill=\"orange\"/></svg>"_s.arg(size.width())
                               .arg(size.height())
                               .arg(size.width() / 2)
                               .arg(size.height() / 2)
                               .toUtf8());
}

bool writeDxf(const QString &path, int lines)
{
    QByteArray dxf = "0\nSECTION\n2\nENTITIES\n";
    int written = 6; // the section's lines and its end
    auto line = [&dxf, &written](int x1, int y1, int x2, int y2) {
        // Each LINE entity is 12 text lines: six group codes, each followed by its value.
        written += 12;
        dxf += "0\nLINE\n8\n0\n10\n" + QByteArray::number(x1) + "\n20\n" + QByteArray::number(y1) + "\n11\n"
               + QByteArray::number(x2) + "\n21\n" + QByteArray::number(y2) + '\n';
    };
    line(0, 0, 100, 50);
    line(0, 50, 100, 0);
    // The two crossing lines are always written; more vertical lines follow until the counter
    // reaches lines, overshooting by up to eleven.
    for (int i = 0; written < lines; ++i)
        line(i % 100, 0, i % 100, 50);
    dxf += "0\nENDSEC\n0\nEOF\n";
    return writeFile(path, dxf);
}

bool writeDwgWithPreview(const QString &path, QSize size, int kind)
{
    // Kind 6 embeds a PNG; any other kind gets a BMP with its 14-byte file header dropped.
    QByteArray picture = pngBytes(size, kind == 6 ? "PNG" : "BMP");
    if (kind != 6)
        picture = picture.mid(14); // a bitmap without its file header
    static const QByteArray SENTINEL("\x1F\x25\x6D\x07\xD4\x36\x28\x28\x9D\x57\xCA\x3F\x9D\x44\x10\x2B", 16);
    constexpr int SEEKER = 0x20;
    QByteArray dwg = "AC1018";
    // The header is padded to SEEKER, and SEEKER's value is stored little-endian at offset 0x0D;
    // the 16-byte sentinel starts there.
    dwg.resize(SEEKER, '\0');
    qToLittleEndian<quint32>(SEEKER, dwg.data() + 0x0D);
    dwg += SENTINEL;
    // A 4-byte size counting the picture plus 9, a byte set to 1, then a 9-byte entry: kind,
    // picture offset, picture size. pictureAt is the offset just past this block.
    QByteArray fixed(4 + 1 + 9, '\0');
    const qsizetype pictureAt = dwg.size() + fixed.size();
    qToLittleEndian<quint32>(static_cast<quint32>(picture.size() + 9), fixed.data());
    fixed[4] = 1;
    fixed[5] = static_cast<char>(kind);
    qToLittleEndian<quint32>(static_cast<quint32>(pictureAt), fixed.data() + 6);
    qToLittleEndian<quint32>(static_cast<quint32>(picture.size()), fixed.data() + 10);
    return writeFile(path, dwg + fixed + picture);
}

bool writeJpeg2000(const QString &path, QSize size)
{
    // Three full-size 8-bit components in sRGB.
    opj_image_cmptparm_t parts[3] = {};
    for (opj_image_cmptparm_t &part : parts)
    {
        part.dx = part.dy = 1;
        part.w = static_cast<OPJ_UINT32>(size.width());
        part.h = static_cast<OPJ_UINT32>(size.height());
        part.prec = 8;
    }
    std::unique_ptr<opj_image_t, void (*)(opj_image_t *)> image(opj_image_create(3, parts, OPJ_CLRSPC_SRGB),
                                                                opj_image_destroy);
    if (!image)
        return false;
    image->x1 = static_cast<OPJ_UINT32>(size.width());
    image->y1 = static_cast<OPJ_UINT32>(size.height());
    for (int c = 0; c < 3; ++c)
    {
        for (int i = 0; i < size.width() * size.height(); ++i)
            image->comps[c].data[i] = c == 2 ? 200 : 40;
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    // Each library object is freed by its own destroy function on every return; the && chain stops
    // at the first failing step.
    std::unique_ptr<opj_codec_t, void (*)(opj_codec_t *)> codec(opj_create_compress(OPJ_CODEC_JP2), opj_destroy_codec);
    std::unique_ptr<opj_stream_t, void (*)(opj_stream_t *)> stream(
        opj_stream_create_default_file_stream(QFile::encodeName(path).constData(), OPJ_FALSE), opj_stream_destroy);
    return codec && stream && opj_setup_encoder(codec.get(), &parameters, image.get())
           && opj_start_compress(codec.get(), image.get(), stream.get()) && opj_encode(codec.get(), stream.get())
           && opj_end_compress(codec.get(), stream.get());
}

bool writeSparse(const QString &path, qint64 size)
{
    QFile file(path);
    // Two text lines, then resize extends the file to size without writing the gap, which many
    // filesystems store as a hole.
    return file.open(QIODevice::WriteOnly) && file.write("first line\nsecond line\n") > 0 && file.resize(size);
}
} // namespace ExplorerFixtures
