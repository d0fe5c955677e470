#pragma once

#include <array>
#include <memory>

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Turning a file into a picture that fits a thumbnail box: one class per kind of file, a registry
// of which extensions each class takes, and the fitting they share. The rendering runs in the
// thumbnail worker program, never in the window.

// A class's extension lists for priorities 0, 1 and 2 (lower case, without the point). Only
// priority 0 chooses the class that renders a file.
struct TQVXExtentionLists
{
    std::array<QStringList, 3> Lists;
};
void SetExtentions(TQVXExtentionLists &lists, int Priority, const QStringList &extensions);
bool HasExtention(const TQVXExtentionLists &lists, const QString &Ext, int Priority);

class TQVXExtention
{
public:
    TQVXExtention(int ThumbWidth, int ThumbHeight);
    virtual ~TQVXExtention() = default;
    TQVXExtention(const TQVXExtention &) = delete;
    TQVXExtention &operator=(const TQVXExtention &) = delete;

    // True exactly when ThumbBitmap now holds a picture of the file.
    virtual bool Execute(const QString &iFilePath);
    const QImage &ThumbBitmap() const { return FThumbBitmap; }
    // Fits a picture into the box, never enlarging it, averaging the pixels each target pixel
    // covers; transparent parts come out white.
    void ScaleToThumb(const QImage &source);

protected:
    // The error line every failed rendering leaves in the debug output.
    static void LogError(const QString &message, const QString &filePath);

    int FThumbWidth;
    int FThumbHeight;
    QImage FThumbBitmap;
};

// PNG and BMP.
class TQVXExtentionImages final : public TQVXExtention
{
public:
    using TQVXExtention::TQVXExtention;
    bool Execute(const QString &iFilePath) override;
    static TQVXExtentionLists &Extentions();
    static bool SupportEx(const QString &Ext, int Priority) { return HasExtention(Extentions(), Ext, Priority); }
};

// The first lines of a text file, drawn at twice the box and halved.
class TQVXExtentionText final : public TQVXExtention
{
public:
    static constexpr qint64 ReadLimit = 64 * 1024;

    using TQVXExtention::TQVXExtention;
    bool Execute(const QString &iFilePath) override;
    static TQVXExtentionLists &Extentions();
    static bool SupportEx(const QString &Ext, int Priority) { return HasExtention(Extentions(), Ext, Priority); }
};

// Photographs and the other picture formats: Qt's image readers, OpenJPEG for JPEG 2000.
class TQVXExtentionImagesEn final : public TQVXExtention
{
public:
    using TQVXExtention::TQVXExtention;
    bool Execute(const QString &iFilePath) override;
    static TQVXExtentionLists &Extentions();
    static bool SupportEx(const QString &Ext, int Priority) { return HasExtention(Extentions(), Ext, Priority); }
};

// The first page of a PDF, rendered at most twice the box.
class TQVXExtentionPDF final : public TQVXExtention
{
public:
    using TQVXExtention::TQVXExtention;
    bool Execute(const QString &iFilePath) override;
    static TQVXExtentionLists &Extentions();
    static bool SupportEx(const QString &Ext, int Priority) { return HasExtention(Extentions(), Ext, Priority); }
};

// Drawings: SVG, DXF and the preview a DWG file carries; the other CAD formats keep their icon.
class TQVXExtentionCAD final : public TQVXExtention
{
public:
    using TQVXExtention::TQVXExtention;
    bool Execute(const QString &iFilePath) override;
    static TQVXExtentionLists &Extentions();
    static bool SupportEx(const QString &Ext, int Priority) { return HasExtention(Extentions(), Ext, Priority); }
};

struct TQVXExtentionClass
{
    QString Name;
    bool (*SupportEx)(const QString &Ext, int Priority);
    std::unique_ptr<TQVXExtention> (*Create)(int ThumbWidth, int ThumbHeight);
};
// The order in which the classes are asked.
const std::array<TQVXExtentionClass, 5> &ExtentionClasses();
// The first class whose priority-0 list holds the extension (any case), or none.
const TQVXExtentionClass *ExtentionFor(const QString &ext);
// A text file's start as text: its byte-order mark says how, else UTF-8 when it reads as such,
// else code page 1256.
QString DecodeThumbnailText(const QByteArray &bytes);
// Whether a picture whose header gives this size may be decoded for a thumbnail: a size past the
// image allocation limit is refused from the header alone, before any pixel is decoded.
bool PictureSizeAccepted(QSize size, const QByteArray &format);
// The thumbnail of a file, or a null image when no class takes it or its class fails.
QImage RenderThumbnail(const QString &filePath, QSize box);
