/*
 * Tests the explorer's tile geometry and painting. The arrange helper feeds ArrangeTiles, and the
 * expected positions are worked out from margins, column spans and gaps. TQVXFilePreview tiles are
 * painted by paintTile onto a fresh image and then checked pixel by pixel. The last test compares
 * the "ink" a name leaves in right-to-left and left-to-right views using nameInk and inkMismatch.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "explorer/qvxFilePreview.h"
#include "explorer/qvxFolderContents.h"
#include "explorer/qvxLayout.h"
#include "explorer/qvxShellData.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Caption height passed to TileSize and to each tile. The Medium, Large and ExtraLarge heights
// below are the picture height plus this plus 25.
constexpr int CAPTION = 40;

// The first size doubles as the grid cell, or an empty QSize when there are none. It has to be
// read before sizes is moved into the input.
TileArrangement arrange(TQVXViewMode mode, QSize client, QList<QSize> sizes)
{
    TileArrangeInput input;
    input.mode = mode;
    input.client = client;
    input.cell = sizes.isEmpty() ? QSize() : sizes.first();
    input.sizes = std::move(sizes);
    return ArrangeTiles(input);
}

// The path points at a folder the tests never create. The mime name decides which icon the shell
// data supplies.
TQVXFolderEntry fileEntry(const QString &name)
{
    TQVXFolderEntry entry;
    entry.FilePath = u"/nowhere/"_s + name;
    entry.FileName = name;
    entry.FileInfo.DisplayName = name;
    entry.FileInfo.MimeName = u"image/png"_s;
    return entry;
}

// The image starts magenta, so any pixel the tile leaves unpainted differs from the white or tile
// colours the tests expect. Each call uses a new TQVXShellDatas, so no icon cache carries over
// between paints.
QImage paintTile(const TQVXFilePreview &tile, bool rightToLeft)
{
    QImage image(tile.Geometry.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    TQVXShellDatas shell;
    tile.Paint(painter, shell, rightToLeft);
    return image;
}
} // namespace

TEST(ExplorerLayout, TileSizesFollowTheMode)
{
    struct Case
    {
        TQVXViewMode mode;
        int nameWidth;
        QSize size;
    };
    // List width follows the name: a name 50 wide gives 78, and a name 2000 wide stops at 400. The
    // gallery modes ignore the caption and are square.
    const QList<Case> cases{
        {TQVXViewMode::mvmDetails, 0, {216, 22}},
        {TQVXViewMode::mvmList, 50, {78, 22}},
        {TQVXViewMode::mvmList, 2000, {400, 22}},
        {TQVXViewMode::mvmMedium, 0, {64, 48 + CAPTION + 25}},
        {TQVXViewMode::mvmLarge, 0, {144, 128 + CAPTION + 25}},
        {TQVXViewMode::mvmExtraLarge, 0, {272, 256 + CAPTION + 25}},
        {TQVXViewMode::mvmGalery, 0, {264, 264}},
        {TQVXViewMode::mvmGaleryLarge, 0, {520, 520}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TileSize(c.mode, CAPTION, c.nameWidth), c.size) << static_cast<int>(c.mode);
    const QFont font;
    // The caption holds two lines of the default font plus 10.
    EXPECT_EQ(CaptionHeightOf(font), 2 * QFontMetrics(font).height() + 10);
    // Each thumbnail size maps to an icon size from the pairs: 31 gives 16, 128 gives 48, and 512
    // gives 256.
    const QList<std::pair<int, int>> icons{{16, 16}, {31, 16}, {32, 32}, {48, 48}, {128, 48}, {256, 256}, {512, 256}};
    for (const auto &[thumb, icon] : icons)
        EXPECT_EQ(IconSizeFor(thumb), icon) << thumb;
}

TEST(ExplorerLayout, ThumbnailGridsCentreTheirColumns)
{
    const QSize cell(144, 193);
    // The client is 318 wide, less margins of 15 on each side, which leaves 288. That makes two
    // columns of span 144 and offset 0, so x is 15 and 159. The third tile starts a row at 15 +
    // 193 + 5 = 213.
    const TileArrangement two = arrange(TQVXViewMode::mvmLarge, {318, 400}, {cell, cell, cell});
    EXPECT_EQ(two.positions, (QList<QPoint>{{15, 15}, {159, 15}, {15, 213}}));
    const TileArrangement one = arrange(TQVXViewMode::mvmLarge, {170, 400}, {cell, cell});
    // One column of span 140: the offset (140 - 144) div 2 is -2.
    EXPECT_EQ(one.positions, (QList<QPoint>{{13, 15}, {13, 213}}));
    // The extent ends one margin of 15 below the last tile's bottom.
    EXPECT_EQ(one.extent.height(), 213 + 193 + 15);
    EXPECT_TRUE(arrange(TQVXViewMode::mvmLarge, {318, 400}, {}).positions.isEmpty());
}

TEST(ExplorerLayout, ListRunsDownThenStartsANewColumn)
{
    // Rows step by 24, which is 22 plus 2. The third tile ends at 63 + 22 = 85, and a fourth at 87
    // would end at 109, past the client's 100. So it starts a column at 107, which is 15 + 90 (the
    // widest tile so far) + 2.
    const TileArrangement list = arrange(TQVXViewMode::mvmList, {300, 100}, {{60, 22}, {90, 22}, {70, 22}, {50, 22}});
    EXPECT_EQ(list.positions, (QList<QPoint>{{15, 15}, {15, 39}, {15, 63}, {107, 15}}));
}

TEST(ExplorerLayout, GalleryColumnsPackUpward)
{
    TileArrangeInput input;
    input.mode = TQVXViewMode::mvmGalery;
    input.client = {830, 900};
    input.cell = {264, 264};
    // The five sizes fill the three columns in turn. The fourth and fifth tiles go back to columns
    // one and two whatever their heights.
    input.sizes = {{264, 100}, {264, 60}, {264, 200}, {264, 80}, {264, 50}};
    const TileArrangement gallery = ArrangeTiles(input);
    // Three columns of span 266, offset 1; the second row goes under each column's own bottom.
    EXPECT_EQ(gallery.positions, (QList<QPoint>{{16, 15}, {282, 15}, {548, 15}, {16, 130}, {282, 90}}));
}

TEST(ExplorerLayout, DetailsStackBelowTheHeader)
{
    TileArrangeInput input;
    input.mode = TQVXViewMode::mvmDetails;
    input.client = {500, 300};
    input.headerHeight = 30;
    input.sizes = {{660, 22}, {660, 22}};
    const TileArrangement details = ArrangeTiles(input);
    // Rows start 2 below the 30-high header and step by 24.
    EXPECT_EQ(details.positions, (QList<QPoint>{{15, 32}, {15, 56}}));
    // The extent grows past the 500-wide client to hold the 660 row plus both margins.
    EXPECT_EQ(details.extent.width(), 15 + 660 + 15);
}

TEST(ExplorerLayout, PicturesStandOnTheBottomOfTheirBox)
{
    // In a Large tile 144 wide, a 100×50 picture is centred at (144 − 100) / 2 = 22. Its bottom
    // reaches 86 + 50 = 136, the same bottom as the 48 icon at 88 + 48.
    EXPECT_EQ(ThumbnailPosition(TQVXViewMode::mvmLarge, {100, 50}), QPoint(22, 86));
    EXPECT_EQ(ThumbnailPosition(TQVXViewMode::mvmGalery, {256, 60}), QPoint(4, 4));
    EXPECT_EQ(IconPosition(TQVXViewMode::mvmList, {16, 16}), QPoint(3, 3));
    EXPECT_EQ(IconPosition(TQVXViewMode::mvmLarge, {48, 48}), QPoint(48, 88));
    // A height equal to the first value stays 68, while one more than it jumps to 138.
    EXPECT_EQ(GalleryTileHeight(68, 68), 68);
    EXPECT_EQ(GalleryTileHeight(68, 69), 138);
}

TEST(ExplorerLayout, LargeTileDrawsItsThumbnailWithAShadow)
{
    TQVXFilePreview tile(fileEntry(u"photo.png"_s), TQVXViewMode::mvmLarge, QFont(), CAPTION);
    tile.FThumb = QImage(100, 50, QImage::Format_RGB32);
    tile.FThumb.fill(Qt::darkGreen);
    for (const bool rightToLeft : {false, true})
    {
        const QImage image = paintTile(tile, rightToLeft);
        // (22, 86) and (121, 135) are the picture's first and last pixels, and both hold in either
        // direction.
        EXPECT_EQ(image.pixelColor(22, 86), QColor(Qt::darkGreen)) << rightToLeft;
        EXPECT_EQ(image.pixelColor(121, 135), QColor(Qt::darkGreen));
        // A soft edge of one pixel above and left, up to five below and right.
        EXPECT_EQ(image.pixelColor(20, 100), QColor(Qt::white));
        EXPECT_LT(image.pixelColor(21, 100).red(), 255);
        EXPECT_EQ(image.pixelColor(70, 141), QColor(Qt::white));
        // The picture's last row is 135, so row 138 lies in the shadow and row 141 is clear of it.
        // The shadow is grey because red equals green.
        const QColor below = image.pixelColor(70, 138);
        EXPECT_LT(below.red(), image.pixelColor(21, 100).red());
        EXPECT_EQ(below.red(), below.green());
    }
}

TEST(ExplorerLayout, NamesOnADarkBackAreWrittenInTheDarkThemesGrey)
{
    TQVXFilePreview tile(fileEntry(u"lllllllllllllll.txt"_s), TQVXViewMode::mvmList, QFont(), CAPTION);
    tile.FColorBack = QColor(0x1E, 0x1E, 0x1E);
    tile.FColorBorder = tile.FColorBack;
    tile.Geometry.setWidth(300);
    const QImage image = paintTile(tile, false);
    int brightest = 0;
    // The scan starts at FThumbWidth + 9 to skip the icon and measure only the name's pixels.
    for (int x = tile.FThumbWidth + 9; x < image.width(); ++x)
    {
        for (int y = 0; y < image.height(); ++y)
            brightest = std::max(brightest, image.pixelColor(x, y).red());
    }
    // The text's own colour is #CCCCCC: no pixel of it is lighter, its strokes come close.
    EXPECT_LE(brightest, 0xCC);
    EXPECT_GE(brightest, 0xA0);
}

TEST(ExplorerLayout, GalleryTilesTakeTheirHeightFromThePicture)
{
    TQVXFilePreview tile(fileEntry(u"wide.png"_s), TQVXViewMode::mvmGalery, QFont(), 40);
    tile.FThumb = QImage(256, 60, QImage::Format_RGB32);
    // A picture 60 high gives a tile 68 high. With a caption of 70, the height becomes 140 even
    // when an empty size is passed.
    EXPECT_TRUE(tile.FitGalleryHeight(QSize(256, 256)));
    EXPECT_EQ(tile.Geometry.height(), 68);
    TQVXFilePreview tall(fileEntry(u"wide.png"_s), TQVXViewMode::mvmGalery, QFont(), 70);
    tall.FThumb = tile.FThumb;
    tall.FitGalleryHeight(QSize());
    EXPECT_EQ(tall.Geometry.height(), 140);
}

TEST(ExplorerLayout, DetailsTileWithoutHeaderSectionsDrawsNoText)
{
    TQVXFilePreview tile(fileEntry(u"a-rather-long-name.txt"_s), TQVXViewMode::mvmDetails, QFont(), CAPTION);
    tile.Geometry.setWidth(660);
    const QImage bare = paintTile(tile, false);
    for (int x = 40; x < 640; ++x)
    {
        for (int y = 2; y < 20; ++y)
            ASSERT_EQ(bare.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
    // Once column sections and widths are given, the same tile draws text.
    tile.UpdateDetailsModeData(DefaultColumns(), {300, 150, 90, 120});
    EXPECT_NE(paintTile(tile, false), bare);
}

TEST(ExplorerLayout, IconsAreCachedPerKindSoFoldersAndBareFilesDiffer)
{
    TQVXShellDatas shell;
    const TQVXShellData folder = shell.GetData(u"inode/directory"_s, 48);
    const TQVXShellData bare = shell.GetData(u"application/octet-stream"_s, 48);
    EXPECT_FALSE(folder.Icon.isNull());
    EXPECT_NE(folder.Icon, bare.Icon);
    EXPECT_FALSE(folder.Description.isEmpty());
    shell.GetData(u"inode/directory"_s, 48);
    // The second directory lookup is answered from the cache, so there are two entries, one per
    // kind and size.
    EXPECT_EQ(shell.count(), 2);
    // Each channel loses 4 and stops at 0, so 3 becomes 0.
    EXPECT_EQ(DarkenColor(QColor(10, 200, 3), 4), QColor(6, 196, 0));
}

TEST(ExplorerLayout, ATileThatGetsItsThumbnailLooksLikeOneDrawnAfresh)
{
    QImage thumb(100, 70, QImage::Format_RGB32);
    thumb.fill(Qt::darkMagenta);
    for (const bool selected : {false, true})
    {
        TQVXFilePreview waited(fileEntry(u"a rather long photo name.png"_s), TQVXViewMode::mvmLarge, QFont(), CAPTION);
        waited.FSelected = selected;
        // This first paint, made before the thumbnail exists, must leave nothing behind that a
        // later paint reuses. The late image has to match a tile that had the thumbnail from the
        // start, whether selected or not.
        paintTile(waited, true);
        waited.FThumb = thumb;
        const QImage late = paintTile(waited, true);
        TQVXFilePreview fresh(fileEntry(u"a rather long photo name.png"_s), TQVXViewMode::mvmLarge, QFont(), CAPTION);
        fresh.FSelected = selected;
        fresh.FThumb = thumb;
        EXPECT_EQ(late, paintTile(fresh, true)) << selected;
    }
}

namespace
{
// The pixels a tile's name draws: the tile against the same tile without a name.
QImage nameInk(const TQVXFilePreview &named, const TQVXFilePreview &nameless, bool rightToLeft)
{
    // Both tiles have the same geometry, so the differing pixels can only come from the name.
    const QImage with = paintTile(named, rightToLeft);
    const QImage without = paintTile(nameless, rightToLeft);
    QRect box;
    for (int y = 0; y < with.height(); ++y)
    {
        for (int x = 0; x < with.width(); ++x)
        {
            if (with.pixel(x, y) != without.pixel(x, y))
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    // When no pixel differs, the box stays empty and the copy is a null image. The caller's
    // ASSERT_FALSE catches that.
    return with.copy(box);
}

// The share of dark pixels of `a` with no dark pixel beside them in `b`, at the best of three
// horizontal shifts of one pixel: antialiasing moves a stroke's edge, a change of order moves
// whole words.
double inkMismatch(const QImage &a, const QImage &b)
{
    // Pixels outside the image count as not dark, so shifted neighbours at the edges simply miss.
    const auto dark = [](const QImage &image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
    };
    // If a has no dark pixel at all, no shift replaces 1.0, and the result reads as a full
    // mismatch.
    double best = 1.0;
    for (const int shift : {-1, 0, 1})
    {
        int inked = 0;
        int missed = 0;
        for (int y = 0; y < a.height(); ++y)
        {
            for (int x = 0; x < a.width(); ++x)
            {
                if (!dark(a, x, y))
                    continue;
                ++inked;
                // Each dark pixel of a may match b within one pixel either side of the shifted
                // spot, so a whole stroke can drift up to two pixels.
                const bool near = dark(b, x + shift - 1, y) || dark(b, x + shift, y) || dark(b, x + shift + 1, y);
                missed += near ? 0 : 1;
            }
        }
        if (inked > 0)
            best = std::min(best, static_cast<double>(missed) / inked);
    }
    return best;
}
} // namespace

// A name reads in its own direction in a view of either direction: "کالا.qkf" keeps its
// extension after the name in reading order, a Latin name reads left to right; only where the
// name stands follows the view.
TEST(ExplorerLayout, NamesKeepTheirOwnDirectionInEveryView)
{
    const QString names[] = {u"کالا.qkf"_s, u"فاکتور 12.qkf"_s, u"report.qkf"_s, u"2024 report.pdf"_s,
                             u"فاکتور فروش"_s};
    const TQVXViewMode modes[] = {TQVXViewMode::mvmLarge, TQVXViewMode::mvmList, TQVXViewMode::mvmDetails};
    for (const TQVXViewMode mode : modes)
    {
        for (const QString &name : names)
        {
            SCOPED_TRACE(name.toStdString() + " in mode " + std::to_string(static_cast<int>(mode)));
            TQVXFilePreview named(fileEntry(name), mode, QFont(), CAPTION);
            TQVXFilePreview nameless(fileEntry(QString()), mode, QFont(), CAPTION);
            for (TQVXFilePreview *tile : {&named, &nameless})
            {
                // Both tiles are made at least 300 wide so the longest name is drawn across the
                // same width in both.
                tile->Geometry.setWidth(std::max(tile->Geometry.width(), 300));
                // Details mode draws no text without sections, so a single 280-wide name column is
                // set.
                if (mode == TQVXViewMode::mvmDetails)
                    tile->UpdateDetailsModeData({TQVXColumn::mecName}, {280});
            }
            const QImage rightToLeft = nameInk(named, nameless, true);
            ASSERT_FALSE(rightToLeft.isNull());
            const QImage leftToRight = nameInk(named, nameless, false);
            // The same strokes in the same order; only the antialiasing of where they start may
            // differ by a pixel.
            EXPECT_LT(inkMismatch(rightToLeft, leftToRight), 0.05);
        }
    }
}
