/*
 * Maps a file's extension to the class that draws its thumbnail, and holds the fitting step those
 * classes share. Each class keeps static extension lists per priority. ExtentionClasses gives the
 * order in which the classes are asked, and ExtentionFor picks the first one whose priority-0 list
 * holds the extension. RenderThumbnail creates that class for the box, runs its Execute and
 * returns what it left in ThumbBitmap. ScaleToThumb shrinks a decoded picture onto a white canvas
 * to fill ThumbBitmap.
 */
#include "explorer/qvxExtention.h"

#include <algorithm>
#include <cmath>

#include <QFileInfo>
#include <QLocale>
#include <QPainter>

#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

// A priority outside 0 to 2 is ignored and every list stays as it was; a valid priority replaces
// that list entirely rather than adding to it.
void SetExtentions(TQVXExtentionLists &lists, int Priority, const QStringList &extensions)
{
    if (Priority >= 0 && Priority < static_cast<int>(lists.Lists.size()))
        lists.Lists[static_cast<size_t>(Priority)] = extensions;
}

// An out-of-range priority answers false; the match ignores case, so "PNG" finds "png".
bool HasExtention(const TQVXExtentionLists &lists, const QString &Ext, int Priority)
{
    if (Priority < 0 || Priority >= static_cast<int>(lists.Lists.size()))
        return false;
    return lists.Lists[static_cast<size_t>(Priority)].contains(Ext, Qt::CaseInsensitive);
}

TQVXExtention::TQVXExtention(int ThumbWidth, int ThumbHeight) : FThumbWidth(ThumbWidth), FThumbHeight(ThumbHeight)
{
}

// The base class renders nothing: it clears any earlier picture and reports failure.
bool TQVXExtention::Execute(const QString &)
{
    FThumbBitmap = QImage();
    return false;
}

// A null or empty source returns without touching ThumbBitmap, which keeps whatever it held
// before.
void TQVXExtention::ScaleToThumb(const QImage &source)
{
    if (source.isNull() || source.width() == 0 || source.height() == 0)
        return;
    // The smaller of the two ratios makes the whole picture fit: 800×400 into 128×128 gives r =
    // min(0.16, 0.32) = 0.16, hence 128×64.
    const double r = std::min(static_cast<double>(FThumbWidth) / source.width(),
                              static_cast<double>(FThumbHeight) / source.height());
    QImage picture = source;
    if (r < 1)
    {
        // Each side is kept at least 1 pixel: a 10000×1 strip into 128×128 has r = 0.0128, and its
        // height would otherwise round to 0.
        const QSize size(std::max(1, static_cast<int>(std::lround(source.width() * r))),
                         std::max(1, static_cast<int>(std::lround(source.height() * r))));
        // Qt's smooth scaling averages the area each target pixel covers.
        picture = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Drawing onto a white RGB32 canvas of the same size flattens any alpha against white; the
    // painter finishes when it leaves scope.
    FThumbBitmap = QImage(picture.size(), QImage::Format_RGB32);
    FThumbBitmap.fill(Qt::white);
    QPainter painter(&FThumbBitmap);
    painter.drawImage(0, 0, picture);
}

void TQVXExtention::LogError(const QString &message, const QString &filePath)
{
    qCDebug(lcExplorer).noquote() << u"========== Error : \"%1\"\r\nOn File:%2"_s.arg(message, filePath);
}

namespace
{
// Only priorities 0 and 2 are set, so priority 1 stays empty for every class built through this
// helper.
TQVXExtentionLists listsOf(const QStringList &first, const QStringList &third = {})
{
    TQVXExtentionLists lists;
    SetExtentions(lists, 0, first);
    SetExtentions(lists, 2, third);
    return lists;
}
} // namespace

// Each list is a function-local static, built on the first call and returned by non-const
// reference, so SetExtentions on it changes it for the whole program.
TQVXExtentionLists &TQVXExtentionImages::Extentions()
{
    static TQVXExtentionLists lists = listsOf({u"png"_s, u"bmp"_s});
    return lists;
}

TQVXExtentionLists &TQVXExtentionText::Extentions()
{
    static TQVXExtentionLists lists =
        listsOf({u"txt"_s, u"ini"_s,  u"inf"_s, u"md"_s,    u"php"_s,  u"js"_s,  u"java"_s, u"cs"_s,
                 u"css"_s, u"html"_s, u"vb"_s,  u"py"_s,    u"xml"_s,  u"cpp"_s, u"c"_s,    u"class"_s,
                 u"h"_s,   u"pl"_s,   u"sh"_s,  u"swift"_s, u"pas"_s,  u"jsp"_s, u"asp"_s,  u"rss"_s,
                 u"jsx"_s, u"json"_s, u"htm"_s, u"rst"_s,   u"conf"_s, u"xaml"_s});
    return lists;
}

TQVXExtentionLists &TQVXExtentionImagesEn::Extentions()
{
    static TQVXExtentionLists lists =
        listsOf({u"tif"_s,  u"tiff"_s,  u"fax"_s,  u"g3n"_s, u"g3f"_s,  u"xif"_s,  u"gif"_s,   u"jpg"_s,     u"jpeg"_s,
                 u"jpe"_s,  u"jif"_s,   u"pcx"_s,  u"bmp"_s, u"dib"_s,  u"rle"_s,  u"ico"_s,   u"cur"_s,     u"dcm"_s,
                 u"dic"_s,  u"dicom"_s, u"v2"_s,   u"wmf"_s, u"emf"_s,  u"tga"_s,  u"targa"_s, u"vda"_s,     u"icb"_s,
                 u"vst"_s,  u"pix"_s,   u"pxm"_s,  u"ppm"_s, u"pgm"_s,  u"pbm"_s,  u"wbmp"_s,  u"jp2"_s,     u"j2k"_s,
                 u"jpc"_s,  u"j2c"_s,   u"dcx"_s,  u"crw"_s, u"cr2"_s,  u"dng"_s,  u"nef"_s,   u"raw"_s,     u"raf"_s,
                 u"x3f"_s,  u"orf"_s,   u"srf"_s,  u"mrw"_s, u"dcr"_s,  u"bay"_s,  u"pef"_s,   u"sr2"_s,     u"arw"_s,
                 u"kdc"_s,  u"mef"_s,   u"3fr"_s,  u"k25"_s, u"erf"_s,  u"cam"_s,  u"cs1"_s,   u"dc2"_s,     u"dcs"_s,
                 u"fff"_s,  u"mdc"_s,   u"mos"_s,  u"nrw"_s, u"ptx"_s,  u"pxn"_s,  u"rdc"_s,   u"rw2"_s,     u"rwl"_s,
                 u"iiq"_s,  u"srw"_s,   u"psd"_s,  u"psb"_s, u"iev"_s,  u"all"_s,  u"ien"_s,   u"imageen"_s, u"lyr"_s,
                 u"wdp"_s,  u"hdp"_s,   u"jxr"_s,  u"dds"_s, u"heic"_s, u"heif"_s, u"heics"_s, u"avcs"_s,    u"heifs"_s,
                 u"webp"_s, u"avi"_s,   u"mpeg"_s, u"mpg"_s, u"wmv"_s});
    return lists;
}

TQVXExtentionLists &TQVXExtentionPDF::Extentions()
{
    static TQVXExtentionLists lists = listsOf({u"pdf"_s});
    return lists;
}

TQVXExtentionLists &TQVXExtentionCAD::Extentions()
{
    // Its second list is never asked when a file is rendered.
    static TQVXExtentionLists lists =
        listsOf({u"stl"_s, u"dwfx"_s, u"dwf"_s, u"w2d"_s, u"svgz"_s,  u"svg"_s,  u"cgm"_s, u"rtl"_s,
                 u"spl"_s, u"prn"_s,  u"gl2"_s, u"gl"_s,  u"hpgl2"_s, u"hpgl"_s, u"hp3"_s, u"hp2"_s,
                 u"hp1"_s, u"hpp"_s,  u"hp"_s,  u"plo"_s, u"hpg"_s,   u"hg"_s,   u"hgl"_s, u"plt"_s,
                 u"pcl"_s, u"gp2"_s,  u"dwt"_s, u"dwg"_s, u"dxf"_s},
                {u"png"_s, u"jpg"_s, u"jpeg"_s, u"bmp"_s, u"ico"_s, u"emf"_s, u"wmf"_s, u"tif"_s, u"tiff"_s});
    return lists;
}

namespace
{
template <typename T>
std::unique_ptr<TQVXExtention> create(int width, int height)
{
    return std::make_unique<T>(width, height);
}
} // namespace

// The order settles ties: bmp is in the priority-0 lists of both TQVXExtentionImages and
// TQVXExtentionImagesEn, and the first class asked takes it.
const std::array<TQVXExtentionClass, 5> &ExtentionClasses()
{
    static const std::array<TQVXExtentionClass, 5> classes{{
        {u"TQVXExtentionImages"_s, &TQVXExtentionImages::SupportEx, &create<TQVXExtentionImages>},
        {u"TQVXExtentionText"_s, &TQVXExtentionText::SupportEx, &create<TQVXExtentionText>},
        {u"TQVXExtentionImagesEn"_s, &TQVXExtentionImagesEn::SupportEx, &create<TQVXExtentionImagesEn>},
        {u"TQVXExtentionPDF"_s, &TQVXExtentionPDF::SupportEx, &create<TQVXExtentionPDF>},
        {u"TQVXExtentionCAD"_s, &TQVXExtentionCAD::SupportEx, &create<TQVXExtentionCAD>},
    }};
    return classes;
}

// An empty extension matches nothing, without any class being asked.
const TQVXExtentionClass *ExtentionFor(const QString &ext)
{
    if (ext.isEmpty())
        return nullptr;
    for (const TQVXExtentionClass &cls : ExtentionClasses())
    {
        if (cls.SupportEx(ext, 0))
            return &cls;
    }
    return nullptr;
}

// The extension is whatever follows the last dot of the file name: "a.tar.gz" gives "gz" and
// ".bashrc" gives "bashrc". A name with no dot, or one ending in a dot, gets no class.
QImage RenderThumbnail(const QString &filePath, QSize box)
{
    const QString name = QFileInfo(filePath).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const TQVXExtentionClass *cls = dot < 0 ? nullptr : ExtentionFor(QLocale().toLower(name.mid(dot + 1)));
    if (!cls)
        return {};
    // Each call builds its own renderer sized to the box's width and height; the renderer is
    // destroyed when the function returns.
    const std::unique_ptr<TQVXExtention> extention = cls->Create(box.width(), box.height());
    if (!extention->Execute(filePath))
        return {};
    return extention->ThumbBitmap();
}
