/*
 * Tests the thumbnail layer directly, without worker processes. It covers which class ExtentionFor
 * picks for an extension, how ScaleToThumb fits a picture into its box, and what RenderThumbnail
 * gives for each kind of file and for damaged ones. It also checks how DecodeThumbnailText picks
 * an encoding and the limits that keep extreme numbers or sizes from holding a render. Fixtures
 * write every input into a temporary directory, and every render uses a 128x128 box.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ExplorerFixtures.h"
#include "explorer/qvxCadReaders.h"
#include "explorer/qvxExtention.h"

using namespace Qt::Literals::StringLiterals;
namespace Fixtures = ExplorerFixtures;

namespace
{
// The fitting step alone, without a file behind it.
class Fitting final : public TQVXExtention
{
public:
    using TQVXExtention::TQVXExtention;
};

// Returns the Name of the class ExtentionFor chooses, or "none" when it returns null, so matched
// and unmatched cases compare as plain strings.
QString classFor(const QString &ext)
{
    const TQVXExtentionClass *cls = ExtentionFor(ext);
    return cls ? cls->Name : u"none"_s;
}
} // namespace

TEST(Thumbnails, TheRegistryPicksTheFirstClassThatListsTheExtension)
{
    // The cases include an upper-case extension that still matches, and an unknown and an empty
    // extension that find no class.
    const QList<std::pair<QString, QString>> cases{
        {u"BMP"_s, u"TQVXExtentionImages"_s},
        {u"png"_s, u"TQVXExtentionImages"_s},
        {u"txt"_s, u"TQVXExtentionText"_s},
        {u"json"_s, u"TQVXExtentionText"_s},
        {u"jpg"_s, u"TQVXExtentionImagesEn"_s},
        {u"jp2"_s, u"TQVXExtentionImagesEn"_s},
        {u"pdf"_s, u"TQVXExtentionPDF"_s},
        {u"svg"_s, u"TQVXExtentionCAD"_s},
        {u"dwg"_s, u"TQVXExtentionCAD"_s},
        {u"qkf"_s, u"none"_s},
        {u""_s, u"none"_s},
    };
    for (const auto &[ext, name] : cases)
        EXPECT_EQ(classFor(ext), name) << ext.toStdString();
    // PNG stands in the drawing class's second list only, which never chooses.
    EXPECT_TRUE(TQVXExtentionCAD::SupportEx(u"png"_s, 2));
    EXPECT_FALSE(TQVXExtentionCAD::SupportEx(u"png"_s, 0));
    // The sizes of each class's first list are pinned, so adding or removing an extension there
    // means updating these counts.
    EXPECT_EQ(TQVXExtentionText::Extentions().Lists[0].size(), 30);
    EXPECT_EQ(TQVXExtentionImagesEn::Extentions().Lists[0].size(), 95);
    EXPECT_EQ(TQVXExtentionCAD::Extentions().Lists[0].size(), 29);
    EXPECT_TRUE(TQVXExtentionCAD::Extentions().Lists[1].isEmpty());
}

TEST(Thumbnails, PicturesAreFittedIntoTheBoxButNeverEnlarged)
{
    // Each pair is source size then fitted size. The longer side becomes 128 and the other follows
    // in proportion, so 1000x500 gives 128x64. For 2000x3 the short side would be 0.19 pixels and
    // is kept at 1. Sources that already fit stay as they are.
    const QList<std::pair<QSize, QSize>> cases{
        {{1000, 500}, {128, 64}}, {{100, 50}, {100, 50}},   {{500, 1000}, {64, 128}},
        {{2000, 3}, {128, 1}},    {{128, 128}, {128, 128}},
    };
    for (const auto &[source, fitted] : cases)
    {
        Fitting fitting(128, 128);
        // A fully transparent source, so the corner pixel shows how transparency is flattened.
        QImage picture(source, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        fitting.ScaleToThumb(picture);
        EXPECT_EQ(fitting.ThumbBitmap().size(), fitted) << source.width() << "x" << source.height();
        // Transparent parts come out white.
        EXPECT_EQ(fitting.ThumbBitmap().pixelColor(0, 0), QColor(Qt::white));
    }
    // A null image leaves the thumbnail null instead of producing an empty box.
    Fitting empty(128, 128);
    empty.ScaleToThumb(QImage());
    EXPECT_TRUE(empty.ThumbBitmap().isNull());
}

TEST(Thumbnails, EachKindOfFileGivesAPictureOfItsSize)
{
    QTemporaryDir dir;
    struct Case
    {
        QString name;
        std::function<bool(const QString &)> make;
        QSize thumbnail;
    };
    // Expected sizes follow the same fitting: 1600x1200 gives 128x96 and 400x100 gives 128x32. An
    // empty text still fills the whole box, and the 60x40 DWG preview is small enough to stay as
    // it is.
    const QList<Case> cases{
        {u"Photo.BMP"_s,
         [](const QString &p) {
             return Fixtures::writePicture(p, {1000, 500}, Qt::red, "BMP");
         },
         {128, 64}},
        {u"small.png"_s,
         [](const QString &p) {
             return Fixtures::writePicture(p, {100, 50});
         },
         {100, 50}},
        {u"photo.jpg"_s,
         [](const QString &p) {
             return Fixtures::writePicture(p, {1600, 1200}, Qt::blue, "JPG");
         },
         {128, 96}},
        {u"empty.txt"_s, [](const QString &p) { return Fixtures::writeFile(p, {}); }, {128, 128}},
        {u"page.pdf"_s, [](const QString &p) { return Fixtures::writePdf(p); }, {91, 128}},
        {u"plan.svg"_s,
         [](const QString &p) {
             return Fixtures::writeSvg(p, {400, 100});
         },
         {128, 32}},
        {u"cross.dxf"_s, [](const QString &p) { return Fixtures::writeDxf(p); }, {128, 65}},
        {u"preview.dwg"_s,
         [](const QString &p) {
             return Fixtures::writeDwgWithPreview(p, {180, 90}, 6);
         },
         {128, 64}},
        {u"bitmap.dwg"_s,
         [](const QString &p) {
             return Fixtures::writeDwgWithPreview(p, {60, 40}, 2);
         },
         {60, 40}},
        {u"scan.jp2"_s,
         [](const QString &p) {
             return Fixtures::writeJpeg2000(p, {640, 320});
         },
         {128, 64}},
    };
    for (const Case &c : cases)
    {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(c.make(path)) << c.name.toStdString();
        // RenderThumbnail chooses by extension, so the upper-case .BMP name also checks case
        // handling on this path.
        EXPECT_EQ(RenderThumbnail(path, {128, 128}).size(), c.thumbnail) << c.name.toStdString();
    }
    // The JPEG 2000 picture keeps its colours.
    const QImage scan = RenderThumbnail(dir.filePath(u"scan.jp2"_s), {128, 128});
    EXPECT_EQ(scan.pixelColor(10, 10), QColor(40, 40, 200));
}

TEST(Thumbnails, DamagedFilesGiveNoPicture)
{
    QTemporaryDir dir;
    struct Case
    {
        QString name;
        std::function<bool(const QString &)> make;
    };
    // Every case must give a null image, not an error or a hang: cut or lying headers, damaged or
    // random content, a file that does not exist, and an extension no class takes.
    const QList<Case> cases{
        {u"cut.png"_s, [](const QString &p) { return Fixtures::writeTruncatedPng(p); }},
        {u"claims.png"_s, [](const QString &p) { return Fixtures::writeClaimingPng(p, 60000, 60000); }},
        {u"broken.pdf"_s, [](const QString &p) { return Fixtures::writeDamagedPdf(p); }},
        {u"noise.jp2"_s, [](const QString &p) { return Fixtures::writeRandom(p, 4096, 7); }},
        {u"noise.dwg"_s, [](const QString &p) { return Fixtures::writeRandom(p, 4096, 8); }},
        {u"noise.dxf"_s, [](const QString &p) { return Fixtures::writeRandom(p, 4096, 9); }},
        {u"noise.svg"_s, [](const QString &p) { return Fixtures::writeRandom(p, 4096, 10); }},
        {u"missing.png"_s, [](const QString &) { return true; }},
        {u"sheet.stl"_s, [](const QString &p) { return Fixtures::writeFile(p, "solid x\nendsolid x\n"); }},
    };
    for (const Case &c : cases)
    {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(c.make(path)) << c.name.toStdString();
        EXPECT_TRUE(RenderThumbnail(path, {128, 128}).isNull()) << c.name.toStdString();
    }
    // A DWG whose preview points past its end.
    QByteArray dwg = "AC1018";
    // The file is only 0x20 bytes long, so any preview it names cannot be read. ReadDwgPreview
    // must say why in error, not only return null.
    dwg.resize(0x20, '\0');
    dwg[0x0D] = '\xF0';
    dwg[0x0E] = '\xFF';
    QString error;
    ASSERT_TRUE(Fixtures::writeFile(dir.filePath(u"far.dwg"_s), dwg));
    EXPECT_TRUE(ReadDwgPreview(dir.filePath(u"far.dwg"_s), error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST(Thumbnails, TextsAreReadByTheirMarkElseAsUtf8ElseInCodePage1256)
{
    // Every case decodes to these same four characters; only the input bytes differ.
    const QString persian = QString::fromUtf16(u"\u0633\u0644\u0627\u0645");
    const QByteArray utf8 = persian.toUtf8();
    // The order checked is a UTF-8 byte order mark, then a UTF-16 little-endian mark, then
    // unmarked valid UTF-8, then code page 1256 for bytes that are not valid UTF-8.
    const QList<std::pair<QByteArray, QString>> cases{
        {"\xEF\xBB\xBF" + utf8, persian},
        {QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(persian.utf16()), persian.size() * 2),
         persian},
        {utf8, persian},
        // The same word in code page 1256.
        {"\xD3\xE1\xC7\xE3", persian},
        // A character cut off by the read limit is no reason to take another code page.
        {utf8 + utf8.left(1), persian},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(DecodeThumbnailText(bytes), text) << bytes.toHex().toStdString();
}

TEST(Thumbnails, AHugeTextFileIsReadOnlyAtItsStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"huge.txt"_s);
    // The file is 2 GiB, so the render must still finish with the full 128x128 text box.
    ASSERT_TRUE(Fixtures::writeSparse(path, 2LL * 1024 * 1024 * 1024));
    const QImage thumbnail = RenderThumbnail(path, {128, 128});
    ASSERT_EQ(thumbnail.size(), QSize(128, 128));
    // The first lines are drawn: some pixel near the top is not white.
    bool inked = false;
    // Only row 4 of the first 64 columns is scanned, where the first line of text is expected.
    for (int x = 0; x < 64 && !inked; ++x)
        inked = thumbnail.pixelColor(x, 4) != QColor(Qt::white);
    EXPECT_TRUE(inked);
}

// Files whose numbers would hold a worker for its whole time-out: the call returns at once (an
// arc whose angle loops for ever would keep this test from finishing).
TEST(Thumbnails, FarAnglesAreReducedAndGiantPicturesRefusedByTheirNumbers)
{
    QTemporaryDir dir;
    struct Case
    {
        QString name;
        QByteArray entities;
        bool drawn;
    };
    // A far angle is brought into one turn and drawn ("1e400" reads as the largest number).
    const QList<Case> cases{
        {u"far-start.dxf"_s, "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n1e300\n51\n10\n", true},
        {u"far-end.dxf"_s, "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n10\n51\n-1e300\n", true},
        {u"endless-start.dxf"_s, "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n1e400\n51\n10\n", true},
        {u"endless-end.dxf"_s, "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n10\n51\n-1e400\n", true},
        {u"far-ellipse.dxf"_s, "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\n1e300\n42\n1\n", true},
        {u"endless-ellipse.dxf"_s, "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\n1e400\n42\n1\n", true},
        {u"sound-arc.dxf"_s, "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n350\n51\n10\n", true},
        {u"full-ellipse.dxf"_s,
         "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n", true},
        // Finite ends whose span is no number a scale can be made from.
        {u"infinite-extent.dxf"_s, "0\nLINE\n8\n0\n10\n-1e308\n20\n0\n11\n1e308\n21\n0\n", false},
    };
    // Each file holds only the given entities, so the outcome depends on these numbers alone. In
    // the infinite-extent line both ends are finite, but 1e308 minus -1e308 is 2e308, which
    // exceeds the largest double and so becomes infinity.
    for (const Case &c : cases)
    {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(Fixtures::writeDxfEntities(path, c.entities));
        EXPECT_EQ(!RenderThumbnail(path, {128, 128}).isNull(), c.drawn) << c.name.toStdString();
    }

    // A picture past the allocation limit is refused by its header's size; a large one the limit
    // allows is still read.
    const QList<std::tuple<QString, QSize, bool>> pictures{
        {u"giant.png"_s, {20000, 20000}, false},
        {u"wide.png"_s, {4000, 3000}, true},
    };
    for (const auto &[name, size, drawn] : pictures)
    {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(Fixtures::writeGiantPng(path, size.width(), size.height()));
        EXPECT_EQ(!RenderThumbnail(path, {128, 128}).isNull(), drawn) << name.toStdString();
    }
    // The limit depends on the format: the same 20000x20000 is refused as png but accepted as
    // jpeg, and jpeg has its own ceiling below 100000x100000.
    EXPECT_FALSE(PictureSizeAccepted({20000, 20000}, "png"));
    EXPECT_TRUE(PictureSizeAccepted({20000, 20000}, "jpeg"));
    EXPECT_FALSE(PictureSizeAccepted({100000, 100000}, "jpeg"));
}
