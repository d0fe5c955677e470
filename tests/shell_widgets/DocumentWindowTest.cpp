#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "WindowTestSupport.h"
#include "documents/DocumentTexts.h"
#include "documents/Numbering.h"
#include "documents/widgets/UnitfrmTemplate.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/commands/widgets/GridEditing.h"
#include "shell/commands/widgets/MainWindowDocument.h"
#include "shell/startup/StartupParams.h"
#include "shell/startup/widgets/TfrmOpenDurvanInterface.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/SearchPanel.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/SmallDisk.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
class DocumentWindow : public WindowTest::SampleSheetWindow
{
protected:
    void SetUp() override
    {
        SampleSheetWindow::SetUp();
        startWindow(services());
        ASSERT_FALSE(HasFailure());
    }

    QString path(const QString &name) const { return QDir(Durvan::GetDocumentsPath()).filePath(name); }
};
} // namespace

TEST_F(DocumentWindow, TypedSavedClosedReopenedAndMadeATemplateByKeysAndRibbon)
{
    invoice.SetCell(0, 1, 1, u"دفتر ۱۰۰ برگ"_s);
    EXPECT_TRUE(window->document().Changed());
    dialogs.saveNames = {path(u"first.qkf"_s)};
    window->actions().acSave->trigger();
    ASSERT_TRUE(QFile::exists(path(u"first.qkf"_s)));
    EXPECT_FALSE(window->document().Changed());

    window->actions().acNew->trigger();
    EXPECT_TRUE(invoice.Cell(0, 1, 1).isEmpty());
    QMenu *recent = window->findChild<QMenu *>(u"mnuRecents"_s);
    ASSERT_NE(recent, nullptr);
    ASSERT_FALSE(recent->actions().isEmpty());
    recent->actions().first()->trigger();
    EXPECT_EQ(invoice.Cell(0, 1, 1), u"دفتر ۱۰۰ برگ"_s);
    EXPECT_EQ(window->document().FileName(), path(u"first.qkf"_s));

    window->actions().actTemplateSelect->trigger();
    // The list opens after its short delay, later on a busy machine.
    TfrmTemplate *popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (popup = window->findChild<TfrmTemplate *>()) != nullptr; }, 5000));
    popup->findChild<QLineEdit *>(u"edtNewName"_s)->setText(u"نوشت افزار"_s);
    popup->OnAddClick();
    ASSERT_EQ(popup->list()->names(), QStringList{u"نوشت افزار"_s});
    popup->findChild<QListWidget *>(u"lstTemplates"_s)->setCurrentRow(0);
    popup->OnOpenClick();
    EXPECT_EQ(invoice.Cell(0, 1, 1), u"دفتر ۱۰۰ برگ"_s);
    EXPECT_TRUE(window->document().FileName().isEmpty()) << "a new invoice from the template";

    // The start page and the grid's menus, in both themes.
    const QByteArray folder = qgetenv("DURVAN_PICTURES");
    for (const bool dark : {false, true})
    {
        if (dark)
            window->actions().actDarkMode->trigger();
        helpers.documentCommands->ShowStart();
        const QImage start = window->grab().toImage();
        helpers.documentCommands->CloseStart();
        // Shown again before the event loop ran: still one chooser on the page.
        helpers.documentCommands->ShowStart();
        int choosers = 0;
        for (const TfrmOpenDurvanInterface *chooser : window->findChildren<TfrmOpenDurvanInterface *>())
            choosers += chooser->isVisible() ? 1 : 0;
        EXPECT_EQ(choosers, 1);
        helpers.documentCommands->CloseStart();
        TQVGride *grid = window->gridTabs()->ActiveGride();
        ASSERT_NE(grid, nullptr);
        QMenu *rows = window->findChild<QMenu *>(u"pmGride"_s);
        ASSERT_NE(rows, nullptr);
        // One switch on, so the picture shows how a checked item looks.
        window->findChild<QAction *>(u"actAutoHeightRows"_s)->setChecked(!dark);
        rows->popup(window->mapToGlobal(QPoint(700, 300)));
        QCoreApplication::processEvents();
        const QImage menu = rows->grab().toImage();
        rows->hide();
        QMenu *header = window->findChild<QMenu *>(u"pmGrideHeader"_s);
        ASSERT_NE(header, nullptr);
        header->popup(window->mapToGlobal(QPoint(500, 280)));
        QCoreApplication::processEvents();
        const QImage headerMenu = header->grab().toImage();
        header->hide();
        window->invoicePage()->searchPanel()->Search();
        QCoreApplication::processEvents();
        const QImage search = window->grab().toImage();
        window->invoicePage()->searchPanel()->hide();
        if (!folder.isEmpty())
        {
            const QString theme = dark ? u"dark"_s : u"light"_s;
            start.save(QString::fromLocal8Bit(folder) + u"/window-start-"_s + theme + u".png"_s);
            menu.save(QString::fromLocal8Bit(folder) + u"/row-menu-"_s + theme + u".png"_s);
            headerMenu.save(QString::fromLocal8Bit(folder) + u"/header-menu-"_s + theme + u".png"_s);
            search.save(QString::fromLocal8Bit(folder) + u"/window-search-"_s + theme + u".png"_s);
        }
    }
}

// A template saved from the templates list on a full disk said so, and then a second box said to
// check that the program has full access to its files. One box says the disk is full, and the
// list stays as it was.
TEST_F(DocumentWindow, ATemplateSavedOnAFullDiskIsToldOnce)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(512);
    if (disk.isEmpty())
        return;
    // The profile's templates folder lies on the small disk.
    const QString templates = Durvan::GetTemplatesFolder();
    ASSERT_TRUE(QDir(templates).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(disk + u"/Templates"_s));
    ASSERT_TRUE(QFile::link(disk + u"/Templates"_s, QDir::cleanPath(templates)));
    invoice.SetCell(0, 1, 1, QString(4000, u'ن'));
    DurvanTest::FillDisk(disk);

    window->actions().actTemplateSelect->trigger();
    TfrmTemplate *popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (popup = window->findChild<TfrmTemplate *>()) != nullptr; }, 5000));
    popup->findChild<QLineEdit *>(u"edtNewName"_s)->setText(u"نوشت افزار"_s);
    popup->OnAddClick();
    const QStringList said = dialogs.messages + prompts.messages;
    ASSERT_EQ(said.size(), 1) << qPrintable(said.join(u"\n--\n"_s));
    EXPECT_TRUE(said.first().endsWith(Durvan::DISK_FULL_TEXT)) << qPrintable(said.first());
    EXPECT_TRUE(popup->list()->names().isEmpty());
    EXPECT_EQ(QDir(disk + u"/Templates"_s).entryList(QDir::Files), QStringList());
}

// Another copy of the program on this profile (a document opened from the file manager starts
// one) drew the number a new invoice here showed: the invoice shows the next one, on its own.
TEST_F(DocumentWindow, TheNumberShownMovesOnWhenAnotherCopyDrawsIt)
{
    Durvan::Numbering &numbering = helpers.documentCommands->numbering();
    numbering.LoadProfile(0);
    Durvan::NumberingParts parts{};
    parts[0] = {static_cast<int>(Durvan::TNumbering::ntIncrement), u"102"_s};
    numbering.setParts(parts);
    ASSERT_TRUE(numbering.SaveProfile().ok());
    if (!window->actions().actNewNumberSaveAs->isChecked())
        window->actions().actNewNumberSaveAs->trigger();
    window->actions().acNew->trigger();
    ASSERT_EQ(invoice.Number(), u"103"_s);

    Durvan::Numbering otherCopy(Durvan::OptionsIniPath(), nullptr);
    ASSERT_EQ(otherCopy.GetNumbering(true, 0).value(), u"103"_s);
    EXPECT_TRUE(QTest::qWaitFor([this] { return invoice.Number() == u"104"_s; }, 5000))
        << invoice.Number().toStdString();
    EXPECT_FALSE(window->document().Changed());
    ASSERT_EQ(otherCopy.GetNumbering(true, 0).value(), u"104"_s);
    EXPECT_TRUE(QTest::qWaitFor([this] { return invoice.Number() == u"105"_s; }, 5000)) << "and again";
}

TEST_F(DocumentWindow, AFileFromTheCommandLineThatCannotBeOpenedIsToldToTheUser)
{
    QFile broken(path(u"broken.qkf"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an invoice");
    broken.close();
    for (const QString &file : {path(u"missing.qkf"_s), path(u"broken.qkf"_s)})
    {
        dialogs.messages.clear();
        // The start-up opens the command line's file through this.
        EXPECT_FALSE(window->OpenDocument(file)) << file.toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1) << file.toStdString();
        EXPECT_FALSE(dialogs.messages.first().isEmpty());
        EXPECT_NE(window->document().FileName(), file);
    }
}

TEST_F(DocumentWindow, TheDateBoxTakesDigitsOnlyAndADayPickedWithOneClick)
{
    TSolarDatePicker *date = window->invoicePage()->dateBox();
    window->activateWindow();
    date->setFocus();
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Backspace);
    ASSERT_TRUE(date->text().isEmpty());
    // A Persian keyboard sends its digits as text without a key code; a letter between them.
    for (const QChar c : u"۱۴۰۳۰۲ب۱۵"_s)
    {
        QTest::sendKeyEvent(QTest::Press, date, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, date, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    EXPECT_EQ(invoice.HeaderValue(u"Date"_s), u"1403/02/15"_s);

    date->Drop();
    TCustomSolarCalendar *calendar = date->SolarCalendar();
    ASSERT_NE(calendar, nullptr);
    // 1403/02/15 is a Saturday, the first day of its week: the next day stands beside it.
    const QRect next = calendar->cellRect(calendar->selectedCol() + 1, calendar->selectedRow());
    QTest::mouseClick(calendar->grid(), Qt::LeftButton, {}, next.center());
    EXPECT_EQ(invoice.HeaderValue(u"Date"_s), u"1403/02/16"_s);
    EXPECT_FALSE(date->DropDownWindow()->isVisible());
}
