#include <algorithm>

#include <QAbstractProxyModel>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "JourneyHarness.h"
#include "documents/SaveFolders.h"
#include "explorer/qvxFilePreview.h"
#include "explorer/widgets/qvxFolderView.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/QVDForm.h"
#include "sheet/Invoice.h"
#include "sheet/SheetTexts.h"
#include "shell/OptionsValues.h"
#include "shell/ShellDocument.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/TDirectoryTree.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

class FilesJourney : public JourneyTest
{
protected:
    // An invoice with one line, saved through the save-as dialog under `path`.
    void saveInvoiceAs(const QString &path, const QString &goods)
    {
        invoice().SetCell(0, 1, 1, goods);
        dialogs.saveNames = {path};
        trigger(actions().acSaveAs);
        ASSERT_TRUE(QFile::exists(path)) << dialogs.messages.join(u'\n').toStdString();
    }

    // The options' save folder: on a fresh profile Documents/Durvans (the default is settled once
    // a process, so a later journey of the same run may see an earlier profile's).
    QString saveFolder() const { return Durvan::ConfiguredSaveFolder(window().options().DefaultSaveFolder()); }
};

TEST_F(FilesJourney, FileDialogsStartInTheSaveFolderThenInTheOpenDocumentsFolder)
{
    ASSERT_FALSE(startProgram());
    const QString elsewhere = homeFile(u"elsewhere"_s);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    saveInvoiceAs(elsewhere + u"/first.qkf"_s, u"قلم"_s);
    ASSERT_EQ(dialogs.saveFolders.size(), 1);
    EXPECT_EQ(dialogs.saveFolders.first(), saveFolder());
    EXPECT_TRUE(saveFolder().endsWith(u"/Documents/Durvans/"_s)) << saveFolder().toStdString();
    EXPECT_TRUE(QFileInfo(saveFolder()).isDir());
    EXPECT_NE(QDir(dialogs.saveFolders.first()).canonicalPath(), QDir::current().canonicalPath());
    // The dialogs made far from the document (imports, exports, backups, pictures) start there too.
    EXPECT_EQ(Durvan::DialogFolder(), elsewhere + u'/');

    trigger(actions().acSaveAs);
    ASSERT_EQ(dialogs.saveFolders.size(), 2);
    EXPECT_EQ(dialogs.saveFolders.last(), elsewhere + u'/') << "the open document's folder";
    stopProgram();

    // A document opened from another folder: the open and save dialogs start there.
    ASSERT_FALSE(startProgram({elsewhere + u"/first.qkf"_s}));
    ASSERT_EQ(window().document().FileName(), elsewhere + u"/first.qkf"_s);
    dialogs.openName.clear();
    trigger(actions().acOpen);
    ASSERT_FALSE(dialogs.openFolders.isEmpty());
    EXPECT_EQ(dialogs.openFolders.last(), elsewhere + u'/');
    trigger(actions().acNew);
    EXPECT_EQ(Durvan::DialogFolder(), saveFolder()) << "a new invoice has no folder of its own";
}

TEST_F(FilesJourney, TheFilesTabOpensAtTheWizardsFolderAndOpensInvoicesInThisWindow)
{
    // The first-run wizard is taken as it comes: the customers' folder it proposes, which it does
    // not make; the tab makes it when it first opens there.
    ASSERT_FALSE(startProgram());
    const QString customers = homeFile(u"DurvanDocs/"_s);
    EXPECT_EQ(QDir::cleanPath(window().options().CustomersRootFolder()), QDir::cleanPath(customers));
    window().ShowPage(IMainWindow::tsExplorer);
    TExplorerPage *page = window().explorerPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->directoryTree()->Folder(), customers) << "not the save folder nor the file system's root";
    EXPECT_EQ(page->directoryTree()->RootFolder(), customers);
    auto *view = dynamic_cast<TQVXFolderView *>(page->folderView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Folder(), customers);
    ASSERT_TRUE(QFileInfo(customers).isDir());

    window().ShowPage(IMainWindow::tsDurvan);
    saveInvoiceAs(customers + u"کالا.qkf"_s, u"کالای ذخیره شده"_s);
    EXPECT_EQ(dialogs.saveFolders.value(0), saveFolder()) << "the file dialogs keep the save folder";
    trigger(actions().acNew);
    ASSERT_TRUE(invoice().Cell(0, 1, 1).isEmpty());
    invoice().SetCell(0, 1, 1, u"تغییر نگه داشته نشده"_s);

    window().ShowPage(IMainWindow::tsExplorer);
    EXPECT_EQ(view->Folder(), customers);
    TQVXFilePreview *tile = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (TQVXFilePreview *item : view->Items())
            {
                if (item->FFileName == u"کالا.qkf"_s)
                    tile = item;
            }
            return tile != nullptr;
        },
        5000);
    ASSERT_NE(tile, nullptr) << "the saved invoice shows in the tab";
    snapshot(u"files-tab"_s);

    // The unsaved change is asked about first; No drops it and the invoice opens here.
    dialogs.messages.clear();
    dialogs.answers = {IDurvanDocumentUi::Answer::No};
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->VisualRect(tile).center());
    settle();
    EXPECT_EQ(dialogs.messages, QStringList{Durvan::SheetTexts::AskSaveChanges}) << "the unsaved change is asked about";
    EXPECT_EQ(window().document().FileName(), customers + u"کالا.qkf"_s);
    EXPECT_EQ(invoice().Cell(0, 1, 1), u"کالای ذخیره شده"_s);
    EXPECT_EQ(PagesOf(window())->currentIndex(), static_cast<int>(IMainWindow::tsDurvan));
}

TEST_F(FilesJourney, ProgramFontsAndQtPersianTextsComeBeforeTheFirstMessage)
{
    // The installer's message for a sheet file that cannot be read is the first box of this run.
    QFontDatabase::removeAllApplicationFonts();
    const QString broken = homeFile(u"broken.qvd"_s);
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a sheet pack at all");
    file.close();
    QStringList familiesAtFirstBox;
    bool seen = false;
    Durvan::setDialogAnswerer([&](TQVDForm &) {
        if (!seen)
            familiesAtFirstBox = QFontDatabase::families();
        seen = true;
    });
    startProgram({broken});
    ASSERT_TRUE(seen) << "no message was shown";
    EXPECT_TRUE(familiesAtFirstBox.contains(u"Vazir"_s));

    // Qt's own buttons read in Persian, as they do in the program's file dialogs.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    for (const QDialogButtonBox::StandardButton which :
         {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Save})
    {
        const QString text = buttons.button(which)->text().remove(u'&');
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(QRegularExpression(u"[A-Za-z]"_s))) << text.toStdString();
    }
}

// The tree of the tab, right to left as the program shows it, scrolled sideways to a customer's
// deep folder: the names above it start at the bar's edge, as they started before the scroll.
TEST_F(FilesJourney, TheTreesNamesKeepTheirStartWhenItScrollsToADeepFolder)
{
    ASSERT_FALSE(startProgram());
    window().ShowPage(IMainWindow::tsExplorer);
    TExplorerPage *page = window().explorerPage();
    ASSERT_NE(page, nullptr);
    TDirectoryTree *tree = page->directoryTree();
    ASSERT_TRUE(tree->isRightToLeft());
    const QString customer = tree->RootFolder() + u"پوشه مشتری های قدیمی بازرگانی و پخش"_s;
    const QString above = customer + u"/۱۴۰۳/بهار/فروردین/هفته اول/روز دوم/صبح"_s;
    ASSERT_TRUE(QDir().mkpath(above + u"/فاکتورهای فروش"_s));
    const auto *branch = qobject_cast<const QAbstractProxyModel *>(tree->model());
    ASSERT_NE(branch, nullptr);
    QSignalSpy read(qobject_cast<const QFileSystemModel *>(branch->sourceModel()), &QFileSystemModel::directoryLoaded);
    ASSERT_TRUE(tree->setFolder(above + u"/فاکتورهای فروش"_s));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(read.begin(), read.end(),
                               [&above](const QList<QVariant> &signal) { return signal.at(0).toString() == above; });
        },
        5000));
    // The scroll bar follows the names column in a later turn of the event loop.
    QScrollBar *sideways = tree->horizontalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sideways->maximum() == tree->columnWidth(0) - tree->viewport()->width(); },
                                5000));
    ASSERT_GT(sideways->maximum(), 60) << "the deep folder lies beyond the bar";

    // The first two rows, the customers' folder and the customer's: 50 pixels from the start.
    const QPersistentModelIndex top = tree->model()->index(0, 0, tree->rootIndex());
    const QList<QPersistentModelIndex> rows{top, tree->model()->index(0, 0, top)};
    ASSERT_EQ(rows.last().data().toString(), QFileInfo(customer).fileName());
    const auto starts = [&] {
        settle();
        const QImage shown = tree->viewport()->grab().toImage();
        QList<QImage> found;
        for (const QPersistentModelIndex &row : rows)
        {
            const QRect seen = tree->visualRect(row).intersected(tree->viewport()->rect());
            found.append(shown.copy(QRect(seen.right() - 49, seen.top(), 50, seen.height())));
        }
        return found;
    };
    sideways->setValue(sideways->minimum());
    const QList<QImage> before = starts();
    snapshot(u"files-tree-unscrolled"_s, tree);
    sideways->setValue(sideways->maximum());
    const QList<QImage> after = starts();
    snapshot(u"files-tree-scrolled"_s, tree);
    ASSERT_GT(tree->visualRect(rows.last()).right(), tree->viewport()->rect().right()) << "its row starts beyond";
    for (int row = 0; row < rows.size(); ++row)
        EXPECT_TRUE(after.at(row) == before.at(row)) << "row " << row << ": the name's start is not at the bar's edge";
}
} // namespace
