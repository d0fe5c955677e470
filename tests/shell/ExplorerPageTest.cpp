#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "documents/CustomerFolder.h"
#include "explorer/ExplorerTabTexts.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/TDirectoryTree.h"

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
        page = new TExplorerPage(actions);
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
    template <typename T>
    T *part(const char16_t *name) const
    {
        return page->findChild<T *>(QString::fromUtf16(name));
    }

    QTemporaryDir dir;
    QObject owner;
    MainWindowActions actions;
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

    actions.actExpShowPreview->setChecked(false);
    view->select({folder(u"customer/photo.png"_s), u"photo.png"_s, false});
    EXPECT_TRUE(view->previewPath.isEmpty()) << "nothing is drawn while the pane is off";
    EXPECT_FALSE(part<QWidget>(u"pnlExpRightBar")->isVisible());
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
        QTest::qWaitFor([&] { return files->rowCount(place) == 2; }, 5000);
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
