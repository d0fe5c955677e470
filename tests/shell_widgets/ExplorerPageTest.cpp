#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractProxyModel>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "documents/CustomerFolder.h"
#include "explorer/ExplorerTabTexts.h"
#include "foundation/SettingSwitch.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "shell/MainSettings.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/TDirectoryTree.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::ExplorerTabTexts;

namespace
{
// The files tab over a stand-in view, with the actions the window would hand it.
class ExplorerPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (TAction *MainWindowActions::*member :
             {&MainWindowActions::actExpShowPreview, &MainWindowActions::actExpNewFolder,
              &MainWindowActions::actExpRename, &MainWindowActions::actExpViewDetails,
              &MainWindowActions::actExpViewLarge, &MainWindowActions::actExpExtAll,
              &MainWindowActions::actExpExtImage})
            actions.*member = new TAction(QString(), QString(), &owner);
        actions.actExpShowPreview->setCheckable(true);
        actions.actExpShowPreview->setChecked(true);
        page = new TExplorerPage(actions, SettingSwitch(settings, &MainSettings::ExpShowPreview,
                                                        &MainSettings::expShowPreviewChanged));
        view = new FakeFolderView(&log, page);
        page->setFolderView(view);
        page->resize(900, 500);
        page->show();
        QDir(dir.path()).mkpath(u"customer/inner"_s);
    }
    void TearDown() override
    {
        Durvan::setDialogAnswerer({});
        delete page;
    }
    // Answers the next boxes: an input box gets the text and OK; a message box is recorded.
    void answer(const QString &typed)
    {
        Durvan::setDialogAnswerer([this, typed](TQVDForm &box) {
            if (auto *edit = box.findChild<QLineEdit *>(QString::fromUtf16(Durvan::DialogEditName)))
                edit->setText(typed);
            else if (auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName)))
                shown.append(label->text());
            box.findChild<QPushButton *>(Durvan::DialogButtonName(Durvan::mrOk))->click();
        });
    }
    QString folder(const QString &name = QString()) const { return dir.path() + u'/' + name; }
    // The tab opened right to left at a folder with a long name, the tree moved to a folder seven
    // levels below it once every row shows: the names column is wider than the bar.
    TDirectoryTree *deepTreeRightToLeft()
    {
        page->setLayoutDirection(Qt::RightToLeft);
        const QString top = folder(LongName);
        page->hide();
        page->setRootFolder([top] { return top; });
        if (!QDir().mkpath(top + u'/' + AboveDeep + u'/' + DeepName))
            return nullptr;
        page->show();
        TDirectoryTree *tree = page->directoryTree();
        QSignalSpy read(folderModel(tree), &QFileSystemModel::directoryLoaded);
        if (!tree->setFolder(top + u'/' + AboveDeep + u'/' + DeepName))
            return nullptr;
        if (!QTest::qWaitFor([&] { return hasRead(read, top + u'/' + AboveDeep); }, 5000))
            return nullptr;
        // The scroll bar follows the names column in a later turn of the event loop.
        const bool laidOut = QTest::qWaitFor(
            [tree] {
                return tree->horizontalScrollBar()->maximum() == tree->columnWidth(0) - tree->viewport()->width();
            },
            5000);
        return laidOut ? tree : nullptr;
    }
    static const QFileSystemModel *folderModel(const TDirectoryTree *tree)
    {
        const auto *branch = qobject_cast<const QAbstractProxyModel *>(tree->model());
        return branch ? qobject_cast<const QFileSystemModel *>(branch->sourceModel()) : nullptr;
    }
    static bool hasRead(const QSignalSpy &read, const QString &path)
    {
        return std::any_of(read.begin(), read.end(),
                           [&path](const QList<QVariant> &signal) { return signal.at(0).toString() == path; });
    }
    static inline const QString LongName = u"پوشه مشتری های قدیمی بازرگانی و پخش"_s;
    static inline const QString AboveDeep = u"یک/دو/سه/چهار/پنج/شش"_s;
    static inline const QString DeepName = u"پوشه‌ای با نامی بلند"_s;
    template <typename T>
    T *part(const char16_t *name) const
    {
        return page->findChild<T *>(QString::fromUtf16(name));
    }

    QTemporaryDir dir;
    QObject owner;
    MainWindowActions actions;
    MainSettings settings; // the preview's setting, which no switch is bound to here
    QStringList log;
    QStringList shown;
    TExplorerPage *page = nullptr;
    FakeFolderView *view = nullptr;
};

class FixedCustomer final : public ICustomerFolder
{
public:
    explicit FixedCustomer(QString folder) : m_folder(std::move(folder)) {}
    bool GetCurRootFolder(QString &folder) override
    {
        folder = m_folder;
        return true;
    }
    bool CheckRootFlder(const QString &treeFolder) override { return treeFolder == m_folder; }

private:
    QString m_folder;
};

// Counts the paints a widget gets, to wait for the screen to catch up with a change.
class PaintCount final : public QObject
{
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};
} // namespace

TEST_F(ExplorerPageTest, TreeAddressAndViewMoveTogetherWithOneLoad)
{
    ASSERT_TRUE(page->directoryTree()->setFolder(folder(u"customer"_s)));
    EXPECT_EQ(view->Folder(), folder(u"customer/"_s));
    EXPECT_EQ(part<QLineEdit>(u"edtExpAddressBar")->text(), folder(u"customer/"_s));
    EXPECT_EQ(view->loads, 1);
    // The user opens a folder in the view: the tree follows, the view is not loaded again.
    view->setFolder(folder(u"customer/inner/"_s));
    EXPECT_EQ(view->loads, 2);
    EXPECT_EQ(page->directoryTree()->Folder(), folder(u"customer/inner/"_s));
    EXPECT_EQ(part<QLineEdit>(u"edtExpAddressBar")->text(), folder(u"customer/inner/"_s));
    page->GoUpFolder();
    EXPECT_EQ(view->Folder(), folder(u"customer/"_s));
    EXPECT_EQ(view->loads, 3);
    // A typed address that is not there moves nothing.
    part<QLineEdit>(u"edtExpAddressBar")->setText(folder(u"missing"_s));
    QTest::keyClick(part<QLineEdit>(u"edtExpAddressBar"), Qt::Key_Return);
    EXPECT_EQ(view->Folder(), folder(u"customer/"_s));
}

TEST_F(ExplorerPageTest, SearchWaitsForAPauseOrRunsOnEnter)
{
    auto *timer = page->findChild<QTimer *>(u"tmrExpSearch"_s);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1200);
    EXPECT_TRUE(timer->isSingleShot());
    QLineEdit *search = part<QComboBox>(u"cmbSearch")->lineEdit();
    QTest::keyClicks(search, u"inv"_s);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(view->FilterSearch().isEmpty());
    timer->setInterval(10);
    QTest::keyClicks(search, u"o"_s);
    // However busy the machine, the pause runs the search by itself.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !view->FilterSearch().isEmpty(); }, 5000));
    EXPECT_EQ(view->FilterSearch(), u"invo"_s);
    EXPECT_FALSE(timer->isActive());
    timer->setInterval(1200);
    QTest::keyClicks(search, u"ice"_s);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(view->FilterSearch(), u"invoice"_s);
    EXPECT_FALSE(timer->isActive()) << "Enter cancels the pending search";
}

TEST_F(ExplorerPageTest, FiltersAndModesFollowTheirActions)
{
    actions.actExpExtImage->trigger();
    EXPECT_TRUE(view->FilterExt().contains(u"png"_s));
    EXPECT_FALSE(actions.actExpExtAll->isChecked()) << "one filter at a time";
    actions.actExpExtAll->trigger();
    EXPECT_TRUE(view->FilterExt().isEmpty());
    EXPECT_TRUE(actions.actExpViewLarge->isChecked());
    actions.actExpViewDetails->trigger();
    EXPECT_EQ(view->ViewMode(), TQVXViewMode::mvmDetails);
    EXPECT_FALSE(actions.actExpViewLarge->isChecked());
}

TEST_F(ExplorerPageTest, NewFolderNamesAreCheckedBeforeAnythingIsMade)
{
    ASSERT_TRUE(page->directoryTree()->setFolder(folder(u"customer"_s)));
    struct Case
    {
        QString typed;
        QString message; // empty: the folder is made
        QString made;
    };
    const QList<Case> cases{
        {u"Durvan"_s, Texts::ReservedName(), {}},
        {u"  dURVAN "_s, Texts::ReservedName(), {}},
        {u"   "_s, Texts::WrongName(), {}},
        {u"../escape"_s, Texts::WrongName(), {}},
        {u"/etc/x"_s, Texts::WrongName(), {}},
        {u"a"_s + QChar(1) + u"b"_s, Texts::WrongName(), {}},
        {u" 1403/spring "_s, {}, u"customer/1403/spring"_s},
    };
    for (const Case &c : cases)
    {
        shown.clear();
        const int refreshes = view->refreshes;
        answer(c.typed);
        page->actExpNewFolderExecute();
        EXPECT_EQ(shown, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.typed.toStdString();
        EXPECT_EQ(view->refreshes, refreshes + (c.message.isEmpty() ? 1 : 0));
        if (!c.made.isEmpty())
        {
            EXPECT_TRUE(QFileInfo(folder(c.made)).isDir());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(folder(u"escape"_s)));
}

TEST_F(ExplorerPageTest, RenameKeepsTheFileInItsFolderAndNeverOverwrites)
{
    const QString from = folder(u"customer/old.txt"_s);
    QFile(from).open(QIODevice::WriteOnly);
    QFile(folder(u"customer/taken.txt"_s)).open(QIODevice::WriteOnly);
    view->select({from, u"old.txt"_s, false});
    struct Case
    {
        QString typed;
        QString message;
    };
    const QList<Case> cases{
        {u"taken.txt"_s, Texts::RenameFailed()},
        {u"../up.txt"_s, Texts::WrongName()},
        {u"inner/new.txt"_s, Texts::WrongName()},
        {u"new name.txt"_s, {}},
    };
    for (const Case &c : cases)
    {
        shown.clear();
        answer(c.typed);
        page->actExpRenameExecute();
        EXPECT_EQ(shown, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.typed.toStdString();
    }
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_TRUE(QFile::exists(folder(u"customer/new name.txt"_s)));
    EXPECT_TRUE(QFile::exists(folder(u"customer/taken.txt"_s)));
}

TEST_F(ExplorerPageTest, ThePreviewShowsTheSelectedFileOnly)
{
    view->select({folder(u"customer/photo.png"_s), u"photo.png"_s, false});
    EXPECT_EQ(view->previewPath, folder(u"customer/photo.png"_s));
    EXPECT_EQ(view->previewBox.width(), view->previewBox.height());
    ASSERT_TRUE(view->previewHandler);
    QImage thumbnail(40, 30, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    view->previewHandler(thumbnail);
    auto *picture = part<QLabel>(u"imgExpPreview");
    EXPECT_EQ(picture->pixmap().size(), QSize(40, 30));

    view->previewPath.clear();
    view->select({folder(u"customer/inner/"_s), u"inner"_s, true});
    EXPECT_TRUE(view->previewPath.isEmpty()) << "a folder has no preview";
    EXPECT_TRUE(picture->pixmap().isNull());

    Durvan::WriteSwitch(settings, &MainSettings::expShowPreviewChanged, false);
    view->select({folder(u"customer/photo.png"_s), u"photo.png"_s, false});
    EXPECT_TRUE(view->previewPath.isEmpty()) << "nothing is drawn while the pane is off";
    EXPECT_FALSE(part<QWidget>(u"pnlExpRightBar")->isVisible());
}

// The pane follows the setting, not the switch that shows it: the switch alone moves nothing.
TEST_F(ExplorerPageTest, ThePreviewPaneFollowsItsSettingNotTheSwitch)
{
    auto *pane = part<QWidget>(u"pnlExpRightBar");
    ASSERT_TRUE(pane->isVisible());
    actions.actExpShowPreview->setChecked(false);
    EXPECT_TRUE(pane->isVisible()) << "the switch is bound to no setting here";
    Durvan::WriteSwitch(settings, &MainSettings::expShowPreviewChanged, false);
    EXPECT_FALSE(pane->isVisible());
    Durvan::WriteSwitch(settings, &MainSettings::expShowPreviewChanged, true);
    EXPECT_TRUE(pane->isVisible());
}

TEST_F(ExplorerPageTest, TheCustomerButtonGoesToTheCustomersFolderAndSaysSo)
{
    auto *button = page->findChild<QWidget *>(u"btnExpValidDir"_s);
    EXPECT_FALSE(button->property("showsCustomer").toBool());
    page->setCustomerFolder(std::make_unique<FixedCustomer>(folder(u"customer/"_s)));
    page->btnExpValidDirClick();
    EXPECT_EQ(page->directoryTree()->Folder(), folder(u"customer/"_s));
    EXPECT_TRUE(button->property("showsCustomer").toBool());
    page->GoUpFolder();
    EXPECT_FALSE(button->property("showsCustomer").toBool());
}

TEST_F(ExplorerPageTest, ADeepFoldersWholeNameCanBeReadInTheTree)
{
    const QString name = u"پوشه‌ای با نامی بسیار بلند برای مشتری تازه"_s;
    const QString deep = folder(u"customer/inner/"_s + name);
    ASSERT_TRUE(QDir().mkpath(deep));
    TDirectoryTree *tree = page->directoryTree();
    ASSERT_TRUE(tree->setFolder(deep));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->visualRect(tree->currentIndex()).isValid(); }, 5000));
    QCoreApplication::processEvents();
    // The name is not cut: its row is as wide as its text and the tree scrolls sideways to it.
    const int textWidth = tree->fontMetrics().horizontalAdvance(name);
    EXPECT_GE(tree->columnWidth(0), textWidth);
    EXPECT_GT(tree->columnWidth(0), tree->viewport()->width());
    EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
    // The pointer on it shows the whole name.
    const QRect row = tree->visualRect(tree->currentIndex());
    QHelpEvent help(QEvent::ToolTip, row.center(), tree->viewport()->mapToGlobal(row.center()));
    QCoreApplication::sendEvent(tree->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), name);
    QToolTip::hideText();
}

TEST_F(ExplorerPageTest, TheTabOpensAtItsRootAndTheTreeShowsThatBranch)
{
    ASSERT_TRUE(QDir().mkpath(folder(u"other"_s)));
    QString root = folder(u"customer/"_s);
    page->hide();
    page->setRootFolder([&root] { return root; });
    page->show();
    TDirectoryTree *tree = page->directoryTree();
    EXPECT_EQ(tree->Folder(), folder(u"customer/"_s));
    EXPECT_EQ(view->Folder(), folder(u"customer/"_s));
    EXPECT_EQ(part<QLineEdit>(u"edtExpAddressBar")->text(), folder(u"customer/"_s));
    // The folders the tree shows in the temporary folder, once the disk has been read there.
    const auto shownBeside = [this, tree] {
        const auto *branch = qobject_cast<const QAbstractProxyModel *>(tree->model());
        const auto *files = branch ? qobject_cast<const QFileSystemModel *>(branch->sourceModel()) : nullptr;
        if (!files)
            return QStringList{u"<no folder model>"_s};
        const QModelIndex place = files->index(dir.path());
        (void)QTest::qWaitFor([&] { return files->rowCount(place) == 2; }, 5000); // the names say what came
        QStringList names;
        const QModelIndex shown = branch->mapFromSource(place);
        for (int row = 0; row < tree->model()->rowCount(shown); ++row)
            names.append(tree->model()->index(row, 0, shown).data().toString());
        names.sort();
        return names;
    };
    EXPECT_EQ(shownBeside(), QStringList{u"customer"_s}) << "beside the root's branch nothing shows";
    // Out of the root the whole disk shows again.
    page->GoUpFolder();
    EXPECT_EQ(tree->Folder(), folder());
    EXPECT_EQ(shownBeside(), (QStringList{u"customer"_s, u"other"_s}));
    // The options name another root: the tab goes there when next shown.
    root = folder(u"other/"_s);
    page->hide();
    page->show();
    EXPECT_EQ(tree->Folder(), folder(u"other/"_s));
    EXPECT_EQ(shownBeside(), QStringList{u"other"_s});
}

// Scrolled sideways towards a deep folder, the right-to-left tree cut the names above it at their
// start ("شه مشتری…"): a name begins at its row's right end, and that lay beyond the bar. Each
// name now begins at the bar's edge, shortened at its end, and the pointer still shows it whole.
TEST_F(ExplorerPageTest, ANameKeepsItsStartInSightWhenTheTreeScrollsSideways)
{
    TDirectoryTree *tree = deepTreeRightToLeft();
    ASSERT_TRUE(tree);
    // The model may lay its rows out again as the disk is read further.
    const QPersistentModelIndex first = tree->model()->index(0, 0, tree->rootIndex());
    ASSERT_EQ(first.data().toString(), LongName);
    ASSERT_GT(tree->fontMetrics().horizontalAdvance(LongName), tree->viewport()->width()) << "wider than the bar";
    QScrollBar *sideways = tree->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 60) << "the deep folder lies beyond the bar";

    // What the screen shows of the tree, not a fresh paint: a sideways scroll moves what was
    // drawn and paints only the strip it uncovers.
    PaintCount painted(tree->viewport());
    const auto onScreen = [&] {
        const int paints = painted.paints;
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([&] { return painted.paints > paints; }, 2000));
        const QPoint at = tree->viewport()->mapTo(page, QPoint(0, 0));
        const QSize size = tree->viewport()->size();
        return tree->screen()
            ->grabWindow(page->winId(), at.x(), at.y(), size.width(), size.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // The reader's first 60 pixels of the row, at the row's start or at the bar's edge.
    const auto startOf = [tree, first](const QImage &shown) {
        const QRect row = tree->visualRect(first).intersected(tree->viewport()->rect());
        return shown.copy(QRect(row.right() - 59, row.top(), 60, row.height()));
    };
    const QString pictures = qEnvironmentVariable("DURVAN_PICTURES");
    sideways->setValue(sideways->minimum());
    tree->viewport()->update();
    const QImage unscrolled = onScreen();
    ASSERT_TRUE(tree->viewport()->rect().contains(tree->visualRect(first).topRight())) << "the row starts in sight";
    const QImage start = startOf(unscrolled);
    if (!pictures.isEmpty())
        unscrolled.save(pictures + u"/tree-unscrolled.png"_s);

    // The bar dragged step by step to the deep folder's end, as the screen shows each step.
    for (int step = 2; step <= 4; ++step)
    {
        sideways->setValue(sideways->maximum() * step / 4);
        const QImage shown = onScreen();
        ASSERT_GT(tree->visualRect(first).right(), tree->viewport()->rect().right()) << "the row starts beyond the bar";
        EXPECT_TRUE(startOf(shown) == start) << "step " << step << ": the name's start is not at the bar's edge";
        EXPECT_TRUE(shown == tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << "step " << step << ": the screen is not what a fresh paint gives";
        if (!pictures.isEmpty())
            shown.save(pictures + u"/tree-scrolled-%1.png"_s.arg(step));
    }

    // The pointer on what shows of the name gives it whole.
    const QPoint onName(tree->viewport()->rect().right() - 40, tree->visualRect(first).center().y());
    QHelpEvent help(QEvent::ToolTip, onName, tree->viewport()->mapToGlobal(onName));
    QCoreApplication::sendEvent(tree->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), LongName);
    QToolTip::hideText();
}

// Moved to a deep folder, the tree scrolled itself sideways to the middle of its names column,
// which cut the deep folder's own name; and again each time a folder on the way was read (a file
// saved there), under the hand of a user who had scrolled it. The deep folder's name now shows
// whole, and a folder read again leaves the tree where it was.
TEST_F(ExplorerPageTest, TheTreeShowsTheDeepFoldersNameAndStaysWhenAFolderOnTheWayIsReadAgain)
{
    TDirectoryTree *tree = deepTreeRightToLeft();
    ASSERT_TRUE(tree);
    const QPersistentModelIndex current = tree->currentIndex();
    ASSERT_EQ(current.data().toString(), DeepName);
    const auto nameShowsWhole = [tree, &current] {
        const QRect row = tree->visualRect(current);
        return row.right() <= tree->viewport()->rect().right()
               && row.right() + 1 - tree->sizeHintForIndex(current).width() >= 0;
    };
    EXPECT_TRUE(nameShowsWhole());

    QScrollBar *sideways = tree->horizontalScrollBar();
    const int scrolled = sideways->value();
    QSignalSpy read(folderModel(tree), &QFileSystemModel::directoryLoaded);
    const QString above = folder(LongName + u'/' + AboveDeep);
    QFile saved(above + u"/invoice.qkf"_s);
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasRead(read, above); }, 5000)) << "the folder is read again";
    QCoreApplication::processEvents();
    EXPECT_EQ(sideways->value(), scrolled);
    EXPECT_TRUE(nameShowsWhole());
}
