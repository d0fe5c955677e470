/*
 * Drives a TQVXFolderView over a temporary folder through its setters, mouse and key events and
 * signals. It covers loading, sorting, filtering, selection, type-ahead, layout direction,
 * thumbnails, folder watching, opening and deleting. Each test gets a fresh view with animation
 * off and ScriptedPrompts that answer Yes unless the test changes that, so confirmations never
 * block. Helpers find tiles by file name and click their centres through VisualRect, which ties
 * the tests to the painted tile layout rather than to child widgets.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "ExplorerFixtures.h"
#include "explorer/FolderMon.h"
#include "explorer/IExplorerPrompts.h"
#include "explorer/qvxExtentionLoadManager.h"
#include "explorer/qvxFilePreview.h"
#include "explorer/qvxTexts.h"
#include "explorer/widgets/qvxFolderView.h"
#include "support/WaitUntil.h"

using namespace Qt::Literals::StringLiterals;
namespace Fixtures = ExplorerFixtures;

namespace
{
using ExplorerFixtures::ScriptedPrompts;

class FolderViewTest : public ::testing::Test
{
protected:
    // With animation off, VisualRect gives final positions that clicks can use at once.
    void SetUp() override
    {
        view.resize(640, 420);
        view.setAnimation(false);
        prompts.fallback = IExplorerPrompts::Answer::Yes;
        view.setPrompts(&prompts);
        view.show();
    }

    // Creates parent folders too, so a name such as Docs/inner.txt yields a subfolder tile.
    // Returns the full path.
    QString make(const QString &name, const QByteArray &content = "x")
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        Fixtures::writeFile(path, content);
        return path;
    }
    // Only tiles marked Visible are listed, so entries hidden by a filter drop out while staying
    // in Items().
    QStringList names() const
    {
        QStringList list;
        for (const TQVXFilePreview *tile : view.Items())
        {
            if (tile->Visible)
                list.append(tile->FFileName);
        }
        return list;
    }
    // Returns null when no tile has that name.
    TQVXFilePreview *tile(const QString &name) const
    {
        for (TQVXFilePreview *item : view.Items())
        {
            if (item->FFileName == name)
                return item;
        }
        return nullptr;
    }
    void click(const QString &name, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view.viewport(), button, modifiers, view.VisualRect(tile(name)).center());
    }
    QStringList selectedNames() const
    {
        QStringList list;
        for (const TQVXFilePreview *item : view.SelectedItems())
            list.append(item->FFileName);
        return list;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TQVXFolderView view;
};
} // namespace

TEST_F(FolderViewTest, LoadsSortsAndFiltersAFolderWithoutHiddenEntries)
{
    make(u"a"_s);
    make(u"ab"_s);
    make(u"abc"_s);
    make(u"B"_s);
    make(u".hidden"_s);
    make(u"Docs/inner.txt"_s);
    make(u"report.PDF"_s);
    QSignalSpy selectChanged(&view, &TQVXFolderView::OnSelectChanged);
    QSignalSpy directoryChanged(&view, &TQVXFolderView::OnDirectoryChanged);
    view.setFolder(dir.path());
    // Folders come first and .hidden is left out; the rest follow the view's default sort.
    EXPECT_EQ(names(), (QStringList{u"Docs"_s, u"B"_s, u"abc"_s, u"ab"_s, u"a"_s, u"report.PDF"_s}));
    // One selection-changed and one directory-changed signal per load.
    EXPECT_EQ(selectChanged.size(), 1);
    EXPECT_EQ(directoryChanged.size(), 1);
    // Tiles are painted, not widgets.
    EXPECT_LT(view.findChildren<QWidget *>().size(), 10);

    // The extension filter ignores case (pdf matches report.PDF), and an empty list lifts it. The
    // pattern A*B keeps abc and ab but not a or B.
    view.setFilterExt({u"pdf"_s});
    EXPECT_EQ(names(), QStringList{u"report.PDF"_s});
    view.setFilterExt({});
    view.setFilterSearch(u"A*B"_s);
    EXPECT_EQ(names(), (QStringList{u"abc"_s, u"ab"_s}));

    // A path that does not exist and an empty path must both clear the tiles and the selection.
    // Each must send one selection-changed signal and leave the watcher off.
    for (const QString &missing : {dir.filePath(u"gone"_s), QString()})
    {
        selectChanged.clear();
        view.setFolder(missing);
        EXPECT_TRUE(view.Items().isEmpty());
        EXPECT_EQ(view.SelectedTile(), nullptr);
        EXPECT_EQ(selectChanged.size(), 1);
        EXPECT_FALSE(view.FolderMonitor().IsActive()) << "only a folder that is there is watched";
    }
}

TEST_F(FolderViewTest, HeaderClicksSortAndTurnTheDirection)
{
    make(u"big.txt"_s, QByteArray(5000, 'x'));
    make(u"small.txt"_s, "x");
    make(u"Folder/x"_s);
    view.setViewMode(TQVXViewMode::mvmDetails);
    ASSERT_NE(view.Header(), nullptr);
    view.setFolder(dir.path());
    view.setSortColumn(TQVXColumn::mecSize);
    EXPECT_EQ(names(), (QStringList{u"Folder"_s, u"small.txt"_s, u"big.txt"_s}));
    // Section 0 is taken as the name column. Clicking 20 pixels into it sets name sort ascending,
    // a second click turns it descending, and the folder then moves to the end.
    const int nameSection = 0;
    const QPoint nameHeader(view.Header()->sectionViewportPosition(nameSection) + 20, 10);
    QTest::mouseClick(view.Header()->viewport(), Qt::LeftButton, {}, nameHeader);
    EXPECT_EQ(view.SortColumn(), TQVXColumn::mecName);
    EXPECT_TRUE(view.SortAscending());
    QTest::mouseClick(view.Header()->viewport(), Qt::LeftButton, {}, nameHeader);
    EXPECT_FALSE(view.SortAscending());
    EXPECT_EQ(names(), (QStringList{u"small.txt"_s, u"big.txt"_s, u"Folder"_s}));
    // Details tiles span the header and draw their columns from its sections.
    EXPECT_EQ(tile(u"big.txt"_s)->Geometry.width(), view.Header()->length());
    EXPECT_EQ(tile(u"big.txt"_s)->FHeaderSections.size(), 4);

    view.setViewMode(TQVXViewMode::mvmLarge);
    EXPECT_EQ(view.Header(), nullptr);
}

TEST_F(FolderViewTest, ClicksSelectAsTheKeysSay)
{
    for (const QString &name : {u"a1"_s, u"a2"_s, u"a3"_s, u"a4"_s})
        make(name);
    view.setFolder(dir.path());
    click(u"a2"_s);
    EXPECT_EQ(selectedNames(), QStringList{u"a2"_s});
    // Shift extends from the anchor a2 to a4 and Ctrl toggles one tile. A later plain click sets a
    // new anchor, so the Shift range can also run backward.
    click(u"a4"_s, Qt::ShiftModifier);
    EXPECT_EQ(selectedNames(), (QStringList{u"a2"_s, u"a3"_s, u"a4"_s}));
    // A right click on the selection keeps it for the menu.
    view.setPrompts(&prompts);
    // A press without a release is enough to check that the three selected tiles survive a right
    // click.
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, view.VisualRect(tile(u"a3"_s)).center());
    EXPECT_EQ(selectedNames().size(), 3);
    click(u"a3"_s, Qt::ControlModifier);
    EXPECT_EQ(selectedNames(), (QStringList{u"a2"_s, u"a4"_s}));
    EXPECT_EQ(view.SelectedTile(), tile(u"a3"_s)) << "a tile just deselected stays the focused one";
    // Backwards from the anchor too.
    click(u"a4"_s);
    click(u"a1"_s, Qt::ShiftModifier);
    EXPECT_EQ(selectedNames().size(), 4);
    // A click near the bottom-left corner, taken to be empty space, clears both the selection and
    // the focused tile.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(3, view.viewport()->height() - 3));
    EXPECT_TRUE(selectedNames().isEmpty());
    EXPECT_EQ(view.SelectedTile(), nullptr);
}

TEST_F(FolderViewTest, TypingALetterGoesRoundTheMatchingNames)
{
    make(u"beta"_s);
    make(u"Bravo"_s);
    make(u"alpha"_s);
    view.setFolder(dir.path());
    // Each B press moves to the next name that starts with b in either case, then wraps; alpha
    // never matches.
    const QList<QString> expected{u"Bravo"_s, u"beta"_s, u"Bravo"_s};
    for (const QString &name : expected)
    {
        QTest::keyClick(&view, Qt::Key_B);
        EXPECT_EQ(view.SelectedTile()->FFileName, name);
    }
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.SelectedTile()->FFileName, u"Bravo"_s) << "not with Ctrl";
}

TEST_F(FolderViewTest, ResizingSortingAndFilteringScrollBackToTheTop)
{
    // Forty files, file00 to file39, enough to make the 640x420 view scroll.
    for (int i = 0; i < 40; ++i)
        make(u"file%1.dat"_s.arg(i, 2, 10, QChar(u'0')));
    view.setFolder(dir.path());
    ASSERT_GT(view.verticalScrollBar()->maximum(), 0);
    const QList<std::function<void()>> resets{
        [this] { view.resize(700, 420); },
        [this] { view.setSortColumn(TQVXColumn::mecType); },
        [this] { view.setFilterSearch(u"file"_s); },
    };
    // Each reset starts from a scroll value of 200, so a return to 0 can be seen.
    for (const auto &reset : resets)
    {
        view.verticalScrollBar()->setValue(200);
        reset();
        EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    }
}

TEST_F(FolderViewTest, RightToLeftViewsRunFromTheRight)
{
    make(u"one"_s);
    make(u"two"_s);
    view.setFolder(dir.path());
    const QRect leftToRight = view.VisualRect(tile(u"one"_s));
    view.setLayoutDirection(Qt::RightToLeft);
    const QRect rightToLeft = view.VisualRect(tile(u"one"_s));
    EXPECT_LT(leftToRight.left(), view.viewport()->width() / 2);
    EXPECT_GT(rightToLeft.right(), view.viewport()->width() / 2);
    // The right-to-left rectangle must mirror the left-to-right one: its right edge is
    // width-1-left. For example, left 4 in a 620-pixel viewport puts the right edge at 615.
    EXPECT_EQ(rightToLeft.right(), view.viewport()->width() - 1 - leftToRight.left());
}

TEST_F(FolderViewTest, ThumbnailsFillThePictureModesOnly)
{
    Fixtures::writePicture(dir.filePath(u"wide.png"_s), {400, 200});
    Fixtures::writeTruncatedPng(dir.filePath(u"cut.png"_s));
    make(u"plain.txt"_s, "text\n");
    make(u"Sub/x"_s);
    QSignalSpy done(&view, &TQVXFolderView::ThumbnailsDone);
    view.setFolder(dir.path());
    // Three tiles queue a thumbnail: the picture, the damaged picture and the text file, but not
    // the subfolder.
    EXPECT_EQ(view.PendingThumbnails(), 3);
    ASSERT_TRUE(DurvanTest::waitUntil([&done] { return done.size() == 1; }, 15000));
    // 400x200 fits the 128x128 box as 128x64, text fills the whole box, and the damaged file and
    // the folder keep null thumbnails.
    EXPECT_EQ(tile(u"wide.png"_s)->FThumb.size(), QSize(128, 64));
    EXPECT_EQ(tile(u"plain.txt"_s)->FThumb.size(), QSize(128, 128));
    EXPECT_TRUE(tile(u"cut.png"_s)->FThumb.isNull()) << "a damaged file keeps its icon";
    EXPECT_TRUE(tile(u"Sub"_s)->FThumb.isNull());

    // Details and list modes queue nothing, either in the view or in its pool.
    for (const TQVXViewMode mode : {TQVXViewMode::mvmDetails, TQVXViewMode::mvmList})
    {
        view.setViewMode(mode);
        EXPECT_EQ(view.PendingThumbnails(), 0);
        EXPECT_EQ(view.ThumbnailPool().PendingCount(), 0);
    }
}

TEST_F(FolderViewTest, AGalleryKeepsItsPlaceWhilePicturesArrive)
{
    for (int i = 0; i < 30; ++i)
        Fixtures::writePicture(dir.filePath(u"p%1.png"_s.arg(i)), {300, 100 + 7 * i});
    view.setViewMode(TQVXViewMode::mvmGalery);
    QSignalSpy done(&view, &TQVXFolderView::ThumbnailsDone);
    view.setFolder(dir.path());
    ASSERT_GT(view.verticalScrollBar()->maximum(), 300);
    // Scrolled to 300 before the pictures arrive; as tiles take their pictures' heights, the
    // scroll value must not move.
    view.verticalScrollBar()->setValue(300);
    ASSERT_TRUE(DurvanTest::waitUntil([&done] { return done.size() == 1; }, 15000));
    DurvanTest::waitUntil([] { return false; }, 50);
    EXPECT_EQ(view.verticalScrollBar()->value(), 300);
    // Gallery tiles are as high as their pictures.
    EXPECT_EQ(tile(u"p0.png"_s)->Geometry.height(), 85 + 8);
}

TEST_F(FolderViewTest, TheWatcherReloadsKeepingTheSelection)
{
    make(u"first.txt"_s);
    make(u"second.txt"_s);
    view.setFolder(dir.path());
    click(u"second.txt"_s);
    QSignalSpy changed(&view, &TQVXFolderView::OnFolderContentChanged);
    // The watcher may become active only after setFolder returns, so the new file is written once
    // it is.
    ASSERT_TRUE(DurvanTest::waitUntil([this] { return view.FolderMonitor().IsActive(); }, 1000));
    make(u"third.txt"_s);
    ASSERT_TRUE(DurvanTest::waitUntil([&changed] { return changed.size() >= 1; }, 4000));
    // After the reload, the new tile exists and second.txt is still both the focused tile and the
    // only selected one.
    EXPECT_NE(tile(u"third.txt"_s), nullptr);
    ASSERT_NE(view.SelectedTile(), nullptr);
    EXPECT_EQ(view.SelectedTile()->FFileName, u"second.txt"_s);
    EXPECT_EQ(selectedNames(), QStringList{u"second.txt"_s});
}

TEST_F(FolderViewTest, DetailsWatchSizesAndTimesTheOtherModesOnlyNames)
{
    make(u"a.txt"_s);
    view.setFolder(dir.path());
    // Outside details mode only name changes are watched; details also watches size and last write
    // time.
    const TChangeTypes names = TChangeType::ctFileName | TChangeType::ctDirName;
    EXPECT_EQ(view.FolderMonitor().MonitoredChanges(), names);
    view.setViewMode(TQVXViewMode::mvmDetails);
    EXPECT_EQ(view.FolderMonitor().MonitoredChanges(), names | TChangeType::ctSize | TChangeType::ctLastWriteTime);
    // The watcher starts again once the new tiles are on screen.
    EXPECT_TRUE(DurvanTest::waitUntil([this] { return view.FolderMonitor().IsActive(); }, 1000));
    view.setViewMode(TQVXViewMode::mvmLarge);
    EXPECT_EQ(view.FolderMonitor().MonitoredChanges(), names);
    EXPECT_TRUE(DurvanTest::waitUntil([this] { return view.FolderMonitor().IsActive(); }, 1000));
}

TEST_F(FolderViewTest, DoubleClicksOpenFoldersHereAndFilesElsewhere)
{
    make(u"Inner/deep.txt"_s);
    make(u"note.txt"_s);
    make(u"run.desktop"_s, "[Desktop Entry]\nExec=true\n");
    QStringList opened;
    view.setFolder(dir.path());
    // Without a file opener set, the .desktop launcher must produce exactly one prompt.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.VisualRect(tile(u"run.desktop"_s)).center());
    EXPECT_EQ(prompts.said.size(), 1) << "a launcher is refused";
    // Once an opener is set, a double-clicked file is handed to it by full path. A double-clicked
    // folder instead becomes the view's folder, with a trailing slash, and sends one
    // directory-changed signal.
    view.setFileOpener([&opened](const QString &path) { opened.append(path); });
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.VisualRect(tile(u"note.txt"_s)).center());
    EXPECT_EQ(opened, QStringList{dir.filePath(u"note.txt"_s)});
    QSignalSpy directoryChanged(&view, &TQVXFolderView::OnDirectoryChanged);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.VisualRect(tile(u"Inner"_s)).center());
    EXPECT_EQ(view.Folder(), dir.filePath(u"Inner/"_s));
    EXPECT_EQ(directoryChanged.size(), 1);
    EXPECT_EQ(names(), QStringList{u"deep.txt"_s});
}

TEST_F(FolderViewTest, DeletingAsksFirstThenTrashesTheWholeSelection)
{
    for (const QString &name : {u"one.txt"_s, u"two.txt"_s, u"three.txt"_s, u"kept.txt"_s})
        make(name);
    view.setFolder(dir.path());
    click(u"one.txt"_s);
    click(u"two.txt"_s, Qt::ControlModifier);
    click(u"three.txt"_s, Qt::ControlModifier);
    // The menu over the selection offers deleting it; the one over the folder does not.
    QAction extra(u"rename"_s);
    view.addContextActions({&extra});
    // true builds the menu for the selection, false the one for the folder background.
    const std::unique_ptr<QMenu> onTiles = view.BuildContextMenu(true);
    const std::unique_ptr<QMenu> onFolder = view.BuildContextMenu(false);
    auto texts = [](const QMenu &menu) {
        QStringList list;
        for (const QAction *action : menu.actions())
            list.append(action->text());
        return list;
    };
    EXPECT_TRUE(texts(*onTiles).contains(Durvan::ExplorerTexts::EditDelete()));
    EXPECT_TRUE(texts(*onTiles).contains(u"rename"_s));
    EXPECT_FALSE(texts(*onFolder).contains(Durvan::ExplorerTexts::EditDelete()));
    EXPECT_TRUE(texts(*onFolder).contains(Durvan::ExplorerTexts::EditPaste()));

    // Answering No leaves all four files. Answering Yes takes the three selected ones out of the
    // folder, leaving kept.txt.
    prompts.fallback = IExplorerPrompts::Answer::No;
    view.DeleteSelected();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
    prompts.fallback = IExplorerPrompts::Answer::Yes;
    view.DeleteSelected();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"kept.txt"_s});
    // The tile list only shrinks to one later, so it is waited for rather than checked at once.
    ASSERT_TRUE(DurvanTest::waitUntil([this] { return view.Items().size() == 1; }, 4000));
}

TEST_F(FolderViewTest, EntriesTheViewDoesNotListCauseNoReloads)
{
    make(u"plain.txt"_s);
    // A FIFO and a dangling symlink sit beside one regular file; only the regular file is listed.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(u"pipe"_s)).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.filePath(u"gone"_s), dir.filePath(u"broken-link"_s)));
    QSignalSpy changed(&view, &TQVXFolderView::OnFolderContentChanged);
    view.setFolder(dir.path());
    EXPECT_EQ(names(), QStringList{u"plain.txt"_s});
    ASSERT_TRUE(DurvanTest::waitUntil([this] { return view.FolderMonitor().IsActive(); }, 1000));
    // A quiet 200 ms after the watcher starts: no content-changed signal may arrive for entries
    // the view does not show.
    DurvanTest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(changed.size(), 0);
}
