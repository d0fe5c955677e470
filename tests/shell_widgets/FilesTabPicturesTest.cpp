/*
 * Renders the main window's files tab in a light and a dark instance. Each instance builds a
 * temporary folder holding a subfolder, two PNG pictures and an empty .qkf file. It injects a
 * folder-view factory to capture the view, shows the explorer page and waits for thumbnails. It
 * then selects the larger picture and checks that the preview pane draws it at pane size. The
 * Vazir fonts are loaded once per suite; the application font is swapped in SetUp and restored in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>

#include "ShellFakes.h"
#include "app/MainWindowWiring.h"
#include "explorer/qvxFilePreview.h"
#include "explorer/widgets/qvxFolderView.h"
#include "sheet/Invoice.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/TDirectoryTree.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/WaitUntil.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
bool savePicture(const QString &path, QSize size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    // Returns false if the image can't be saved, and the callers' ASSERT_TRUE then stops the test
    // before any window is built.
    return image.save(path);
}

// The files tab of the real window over the real folder view, in both themes, with a picture
// in the preview pane. With DURVAN_PICTURES set, the pictures are kept there to be looked at.
class FilesTabPictures : public ::testing::TestWithParam<bool>
{
protected:
    static void SetUpTestSuite()
    {
        QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
        QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);
    }
    void SetUp() override
    {
        previous = QApplication::font();
        // Uses the Vazir family that SetUpTestSuite registered from resources.
        QApplication::setFont(QFont(u"Vazir"_s, 10));
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }
    void TearDown() override { QApplication::setFont(previous); }

    QFont previous;
    Durvan::TStartupState state;
    FakePrompts prompts;
};
} // namespace

TEST_P(FilesTabPictures, TheTabShowsTheFolderAndThePreview)
{
    const bool dark = GetParam();
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"مشتری ۱۰۲"_s);
    ASSERT_TRUE(savePicture(dir.filePath(u"کالا.png"_s), {800, 500}, QColor(0x2E, 0x86, 0xAB)));
    ASSERT_TRUE(savePicture(dir.filePath(u"logo.png"_s), {200, 200}, QColor(0xE0, 0x8E, 0x2B)));
    QFile(dir.filePath(u"invoice-1203.qkf"_s)).open(QIODevice::WriteOnly);

    TShellServices services;
    TQVXFolderView *view = nullptr;
    // The factory records the view it makes, so the test can reach the real folder view; view
    // stays null if the window never calls it.
    services.CreateFolderView = [&view](QWidget *parent) { return view = new TQVXFolderView(nullptr, parent); };
    Invoice invoice;
    const std::unique_ptr<TfrmDurvanMain> madeWindow =
        MakeMainWindow(std::move(services), invoice, state, prompts).window;
    TfrmDurvanMain &window = *madeWindow;
    window.setWindowState(Qt::WindowNoState);
    window.resize(1366, 768);
    if (dark)
        window.actions().actDarkMode->trigger();
    MadePageOf(window, TfrmDurvanMain::tsExplorer);
    ASSERT_NE(view, nullptr);
    view->setAnimation(false);
    PageTabsOf(window)->setCurrentIndex(TfrmDurvanMain::tsExplorer);
    window.show();
    // The spy is attached before setFolder, so a ThumbnailsDone signal emitted during loading is
    // still counted.
    QSignalSpy done(view, &TQVXFolderView::ThumbnailsDone);
    ASSERT_TRUE(window.explorerPage()->directoryTree()->setFolder(dir.path()));
    // Exactly one ThumbnailsDone is expected within 15000 ms.
    ASSERT_TRUE(DurvanTest::waitUntil([&done] { return done.size() == 1; }, 15000));
    TQVXFilePreview *picture = nullptr;
    // Tiles are matched by file name; only one file is named کالا.png, so at most one tile
    // matches.
    for (TQVXFilePreview *tile : view->Items())
    {
        if (tile->FFileName == u"کالا.png"_s)
            picture = tile;
    }
    ASSERT_NE(picture, nullptr);
    view->setSelectedTile(picture);
    auto *preview = window.findChild<QLabel *>(u"imgExpPreview"_s);
    ASSERT_TRUE(DurvanTest::waitUntil([preview] { return !preview->pixmap().isNull(); }, 15000));
    // The source picture is 800 pixels wide, so a pixmap wider than 128 shows it was scaled for
    // the pane rather than copied from a tile.
    EXPECT_GT(preview->pixmap().width(), 128) << "the preview is drawn for the pane, not the tile";

    const QByteArray folder = qgetenv("DURVAN_PICTURES");
    // When DURVAN_PICTURES is unset or empty, no picture is written.
    if (!folder.isEmpty())
    {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        window.grab().save(QString::fromLocal8Bit(folder) + (dark ? u"/files-dark.png"_s : u"/files-light.png"_s));
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, FilesTabPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // Names the two instances Light and Dark instead of 0 and 1.
                             return info.param ? std::string("Dark") : std::string("Light");
                         });
