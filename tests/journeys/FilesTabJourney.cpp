#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPushButton>
#include <QRegularExpression>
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
#include "shell/widgets/MainWindowActions.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/TDirectoryTree.h"
#include "shell/widgets/UnitDurvanMain.h"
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
    QTest::qWaitFor(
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
    Durvan::setDialogAnswerer([&](TQVDForm &box) {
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
} // namespace
