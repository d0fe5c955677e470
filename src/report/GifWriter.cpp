/*
 * Encodes a QImage as a single-frame GIF held in memory, using giflib. The picture is first
 * reduced to an 8-bit palette image. Its colour table is padded to a power of two for the screen
 * descriptor, and each scan line of palette indices is then passed to the encoder. The encoder's
 * output callback appends to a local QByteArray. A unique_ptr with GifCloser closes the encoder on
 * every early return; on success the handle is released and closed by hand, so that an error from
 * closing can be reported.
 */
#include "report/GifWriter.h"

#include <memory>

#include <gif_lib.h>

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// giflib's write callback: UserData is the QByteArray given to EGifOpen. Returning the full length
// tells the encoder that every byte was taken.
int appendToBuffer(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
} // namespace

Result<QByteArray> encodeGif(const QImage &image)
{
    if (image.isNull())
        return makeError(1, u"an empty picture cannot be written as GIF"_s);
    // Qt reduces the colours to a palette of at most 256, dithering what it must.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::PreferDither);
    const QList<QRgb> table = indexed.colorTable();
    // bits is the smallest colour depth of at least 1 whose palette holds the table. For example,
    // 200 colours give 8 (128 < 200 <= 256), 2 colours give 1, and a table of 0 or 1 colours still
    // gives 1.
    int bits = 1;
    while ((1 << bits) < table.size())
        ++bits;
    ColorMapObject *palette = GifMakeMapObject(1 << bits, nullptr);
    if (!palette)
        return makeError(1, u"out of memory for the GIF palette"_s);
    for (int i = 0; i < palette->ColorCount; ++i)
    {
        // Entries beyond the image's own table are filled with black, so the padded palette is
        // fully defined.
        const QRgb rgb = i < table.size() ? table.at(i) : qRgb(0, 0, 0);
        palette->Colors[i] = GifColorType{GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))};
    }

    QByteArray bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, appendToBuffer, &error));
    // Frees the palette on each failure path. The message reads the handle's own error once
    // EGifOpen succeeded, and the open's error code otherwise.
    const auto failed = [&](const char *step) {
        GifFreeMapObject(palette);
        return makeError(1, u"GIF %1 failed: %2"_s.arg(QString::fromLatin1(step),
                                                       QString::fromLatin1(GifErrorString(gif ? gif->Error : error))));
    };
    if (!gif)
        return failed("start");
    // true selects the GIF89 version string.
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), indexed.width(), indexed.height(), bits, 0, palette) == GIF_ERROR)
        return failed("screen");
    // Not interlaced, and no local colour map, so the screen palette applies to the image.
    if (EGifPutImageDesc(gif.get(), 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_ERROR)
        return failed("image");
    for (int y = 0; y < indexed.height(); ++y)
    {
        // EGifPutLine takes a non-const pointer. Only width bytes of each scan line are passed, so
        // any padding at the end of the line is not encoded.
        if (EGifPutLine(gif.get(), const_cast<GifPixelType *>(indexed.constScanLine(y)), indexed.width()) == GIF_ERROR)
            return failed("line");
    }
    GifFreeMapObject(palette);
    // Released first so that GifCloser does not close the handle a second time.
    GifFileType *raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR)
        return makeError(1, u"GIF end failed: %1"_s.arg(QString::fromLatin1(GifErrorString(error))));
    return bytes;
}
} // namespace Durvan::Report
