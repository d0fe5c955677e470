/*
 * Renders a TQVXFolderView in every view mode, light and dark, over a folder of right-to-left
 * names and mixed file kinds. Each grab must show more than the background colour. The view is
 * reused across modes, so the folder is set once and each mode only waits for its own thumbnails.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "ExplorerFixtures.h"
#include "explorer/qvxDefines.h"
#include "explorer/widgets/qvxFolderView.h"
#include "support/WaitUntil.h"

using namespace Qt::Literals::StringLiterals;
namespace Fixtures = ExplorerFixtures;

// The view in every mode and both themes, drawn offscreen. With DURVAN_SHOT_DIR set the
// pictures are kept there for a person to look at.
TEST(FolderViewPictures, EveryModeDrawsItsTilesInBothThemes)
{
    // Registers the resource font so the SetFont call below can find Vazir.
    QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"مشتری ۱"_s);
    QDir(dir.path()).mkpath(u"Archive"_s);
    Fixtures::writePicture(dir.filePath(u"تصویر کالا.png"_s), {640, 360}, QColor(0x2E, 0x86, 0xAB));
    Fixtures::writePicture(dir.filePath(u"photo.jpg"_s), {300, 420}, QColor(0xC0, 0x6C, 0x3A), "JPG");
    Fixtures::writePdf(dir.filePath(u"فاکتور ۱۲۰۳.pdf"_s));
    Fixtures::writeSvg(dir.filePath(u"plan.svg"_s), {300, 150});
    Fixtures::writeDxf(dir.filePath(u"drawing.dxf"_s));
    Fixtures::writeFile(dir.filePath(u"notes.txt"_s), "Durvan\nfirst line\nsecond line\n");
    Fixtures::writeFile(dir.filePath(u"invoice-1203.qkf"_s), "x");
    Fixtures::writeFile(dir.filePath(u"README"_s), "plain\n");
    const QString shots = qEnvironmentVariable("DURVAN_SHOT_DIR");

    for (const bool dark : {false, true})
    {
        TQVXFolderView view;
        view.setLayoutDirection(Qt::RightToLeft);
        view.SetFont(QFont(u"Vazir"_s, 9));
        if (dark)
        {
            const QColor back(0x2B, 0x2B, 0x2B);
            view.SetColorBack(back);
            view.SetColorBorder(back);
            view.SetColorHot(QColor(0x33, 0x33, 0x33));
            view.SetColorBorderHot(QColor(0x55, 0x55, 0x55));
            view.SetColorSelected(QColor(0x55, 0x77, 0x55));
            view.SetColorBorderSelected(QColor(0x77, 0x99, 0x77));
        }
        view.setAnimation(false);
        view.resize(760, 520);
        view.show();
        for (int mode = 0; mode < ViewModeCount; ++mode)
        {
            QSignalSpy done(&view, &TQVXFolderView::ThumbnailsDone);
            view.setViewMode(static_cast<TQVXViewMode>(mode));
            // The folder is set only on the first pass; later modes reuse the loaded tiles.
            if (view.Folder().isEmpty())
                view.setFolder(dir.path());
            // Waits only when this mode queued thumbnails; otherwise there is nothing to wait for.
            if (view.PendingThumbnails() > 0)
            {
                ASSERT_TRUE(DurvanTest::waitUntil([&done] { return done.size() == 1; }, 15000));
            }
            DurvanTest::waitUntil([] { return false; }, 30);
            view.setSelectedTile(view.Items().value(2));
            const QImage picture = view.grab().toImage();
            ASSERT_FALSE(picture.isNull());
            // Something besides the back colour is drawn.
            const QColor back = picture.pixelColor(1, picture.height() - 2);
            int other = 0;
            // Every seventh pixel in each direction is compared. A 760x520 grab gives 109 by 75,
            // about 8,200 samples, of which more than 50 must differ.
            for (int y = 0; y < picture.height(); y += 7)
            {
                for (int x = 0; x < picture.width(); x += 7)
                    other += picture.pixelColor(x, y) != back;
            }
            EXPECT_GT(other, 50) << mode << (dark ? " dark" : " light");
            if (!shots.isEmpty())
                picture.save(u"%1/view-%2-%3.png"_s.arg(shots).arg(mode).arg(dark ? u"dark"_s : u"light"_s));
        }
    }
}
