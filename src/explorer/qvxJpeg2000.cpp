/*
 * Decodes a JPEG 2000 file into a QImage through OpenJPEG. DecodeJpeg2000 reads the first 12 bytes
 * to choose the JP2 or J2K codec and reads the header. It then picks the coarsest resolution level
 * that still covers atLeast, refuses pictures over the pixel budget, decodes, and copies the
 * components into 32-bit pixels with sample. The deleters bind the codec, stream and image to
 * unique_ptr, so every early return frees them. keepError routes the library's error messages into
 * the caller's error string.
 */
#include "explorer/qvxJpeg2000.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <openjpeg.h>

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace
{
// More pixels than this are refused before decoding: a header may claim anything.
constexpr qint64 MAX_PIXELS = 64LL * 1024 * 1024;
// This is the upper bound on the resolution reduction; each step halves both sides.
constexpr int MAX_REDUCE = 12;

struct CodecDeleter
{
    void operator()(opj_codec_t *codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter
{
    void operator()(opj_stream_t *stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter
{
    void operator()(opj_image_t *image) const { opj_image_destroy(image); }
};

void quiet(const char *, void *)
{
}

// A message is stored only while the error string is still empty, so the first reported error
// wins.
void keepError(const char *message, void *data)
{
    auto *error = static_cast<QString *>(data);
    if (error->isEmpty())
        *error = QString::fromUtf8(message).trimmed();
}

std::optional<OPJ_CODEC_FORMAT> formatOf(const QByteArray &head)
{
    static const QByteArray JP2_SIGNATURE("\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A", 12);
    if (head.startsWith(JP2_SIGNATURE))
        return OPJ_CODEC_JP2;
    if (head.startsWith("\xFF\x4F\xFF\x51"))
        return OPJ_CODEC_J2K;
    return std::nullopt;
}

// Maps output pixel (x, y) of a width×height picture proportionally into this component's grid, so
// a subsampled component is stretched. It then brings the value to 8 bits: a signed value is
// raised by half its range, a precision above 8 is shifted down and one below 8 is shifted up. For
// example, 12-bit 4095 becomes 255 and 1-bit 1 becomes 128.
int sample(const opj_image_comp_t &comp, int x, int y, int width, int height)
{
    const auto cx = static_cast<OPJ_UINT32>(static_cast<qint64>(x) * comp.w / static_cast<OPJ_UINT32>(width));
    const auto cy = static_cast<OPJ_UINT32>(static_cast<qint64>(y) * comp.h / static_cast<OPJ_UINT32>(height));
    int v = comp.data[static_cast<size_t>(std::min(cy, comp.h - 1)) * comp.w + std::min(cx, comp.w - 1)];
    if (comp.sgnd)
        v += 1 << (comp.prec - 1);
    if (comp.prec > 8)
        v >>= comp.prec - 8;
    else if (comp.prec < 8)
        v <<= 8 - comp.prec;
    return std::clamp(v, 0, 255);
}
} // namespace

bool IsJpeg2000Extension(const QString &ext)
{
    return ext == u"jp2"_s || ext == u"j2k"_s || ext == u"jpc"_s || ext == u"j2c"_s;
}

QImage DecodeJpeg2000(const QString &path, QSize atLeast, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        error = file.errorString();
        return {};
    }
    const std::optional<OPJ_CODEC_FORMAT> format = formatOf(file.read(12));
    file.close();
    if (!format)
    {
        error = u"not a JPEG 2000 file"_s;
        return {};
    }
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(
        opj_stream_create_default_file_stream(QFile::encodeName(path).constData(), OPJ_TRUE));
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_decompress(*format));
    if (!stream || !codec)
    {
        error = u"cannot open the file for decoding"_s;
        return {};
    }
    opj_set_info_handler(codec.get(), quiet, nullptr);
    opj_set_warning_handler(codec.get(), quiet, nullptr);
    opj_set_error_handler(codec.get(), keepError, &error);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // When setup or the header read fails, error holds only what the library reported through
    // keepError, if anything.
    if (!opj_setup_decoder(codec.get(), &parameters))
        return {};
    opj_image_t *rawImage = nullptr;
    if (!opj_read_header(stream.get(), codec.get(), &rawImage))
        return {};
    std::unique_ptr<opj_image_t, ImageDeleter> image(rawImage);
    const qint64 width = static_cast<qint64>(image->x1) - image->x0;
    const qint64 height = static_cast<qint64>(image->y1) - image->y0;
    if (width <= 0 || height <= 0 || image->numcomps == 0)
    {
        error = u"the picture has no size"_s;
        return {};
    }
    // The lowest resolution level that still covers the size asked for.
    int reduce = 0;
    while (reduce < MAX_REDUCE && (width >> (reduce + 1)) >= atLeast.width()
           && (height >> (reduce + 1)) >= atLeast.height())
        ++reduce;
    // When the library refuses a factor, fewer levels are tried until one is accepted or none are
    // left.
    while (reduce > 0 && !opj_set_decoded_resolution_factor(codec.get(), static_cast<OPJ_UINT32>(reduce)))
        --reduce;
    // The budget is checked on the reduced size. A 16384×16384 picture passes at reduce 1, where
    // 8192×8192 is exactly the limit, but fails at reduce 0.
    if ((width >> reduce) * (height >> reduce) > MAX_PIXELS)
    {
        error = u"the picture is too large"_s;
        return {};
    }
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return {};

    const opj_image_comp_t *comps = image->comps;
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c)
    {
        // Precision is kept within 1..31 so that the shifts in sample stay defined.
        if (!comps[c].data || comps[c].w == 0 || comps[c].h == 0 || comps[c].prec == 0 || comps[c].prec > 31)
        {
            error = u"a component has no data"_s;
            return {};
        }
    }
    // The output takes the first component's size, and the other components are sampled onto it.
    const int w = static_cast<int>(comps[0].w);
    const int h = static_cast<int>(comps[0].h);
    // One component gives grey, two give grey with alpha, three give RGB, and four or more give
    // RGB with the fourth as alpha.
    const bool colour = image->numcomps >= 3;
    const bool alpha = image->numcomps == 2 || image->numcomps >= 4;
    QImage result(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
    {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < w; ++x)
        {
            const int r = sample(comps[0], x, y, w, h);
            const int g = colour ? sample(comps[1], x, y, w, h) : r;
            const int b = colour ? sample(comps[2], x, y, w, h) : r;
            const int a = alpha ? sample(comps[colour ? 3 : 1], x, y, w, h) : 255;
            line[x] = qRgba(r, g, b, a);
        }
    }
    return result;
}
