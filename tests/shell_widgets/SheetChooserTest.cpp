/*
 * Exercises the sheet chooser: the list of sheet packs found in the sheets folder, the details
 * panel and preview for the chosen one, the filter box, the menu to open, make default or
 * uninstall, and the modal dialog around it. SetUp writes two valid packs built in memory and one
 * unreadable file. The chooser reads them through a pack reader and reports through fake prompts,
 * whose messages, captions and yes/no answer the tests check and set.
 * Durvan::setSheetChooserAnswerer lets a test act inside the modal dialog. TearDown clears it and
 * puts back the white theme so later tests start alike.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>

#include "../sheet/SheetPackTestSupport.h"
#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "app/MainWindowWiring.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVFilePack.h"
#include "foundation/widgets/QVAdvListBox.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/Invoice.h"
#include "shell/startup/SheetChooserTexts.h"
#include "shell/startup/StartupParams.h"
#include "shell/startup/widgets/SheetChooserDialog.h"
#include "shell/startup/widgets/SheetPreviewPanel.h"
#include "shell/startup/widgets/TfrmOpenDurvanInterface.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
namespace Texts = Durvan::SheetChooserTexts;
using SheetPackTest::WriteFile;

// Encodes an image as PNG bytes in memory, for storing as a pack entry.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A logo in the sheet's colour with its initial, and a page-like preview of the given size.
QByteArray sheetPack(const QString &config, QColor colour, QSize previewSize)
{
    QImage logo(80, 80, QImage::Format_ARGB32);
    logo.fill(colour);
    {
        QPainter painter(&logo);
        painter.setPen(Qt::white);
        QFont font(u"Vazir"_s);
        font.setPixelSize(36);
        painter.setFont(font);
        // The logo's letter is the first character after the first "Name=" in the config text.
        painter.drawText(logo.rect(), Qt::AlignCenter, config.section(u"Name="_s, 1).left(1));
    }
    QImage preview(previewSize, QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter painter(&preview);
        // A coloured bar runs across the top, 20 pixels in from each side. Grey lines then run
        // every 30 pixels from y = 120 while y stays under 40 pixels from the bottom. A 1200-high
        // preview therefore gets lines at 120, 150 and so on up to 1140, which is 35 lines.
        painter.fillRect(QRect(20, 20, previewSize.width() - 40, 60), colour);
        painter.setPen(QColor(0x99, 0x99, 0x99));
        for (int y = 120; y < previewSize.height() - 40; y += 30)
            painter.drawLine(20, y, previewSize.width() - 20, y);
    }
    // The pack carries the sheet-pack header and four entries: config, logo, preview and a minimal
    // report.
    TQVFilePack pack;
    pack.setHeader(SHEET_PACK_HEADER);
    pack.AddFile(u"config.ini"_s, config.toUtf8());
    pack.AddFile(u"logo"_s, png(logo));
    pack.AddFile(u"preview"_s, png(preview));
    pack.AddFile(u"report"_s, QByteArray("<report/>"));
    return pack.SaveToBytes();
}

// Groups=1,9 is expected to show as GroupNames() entries 0 and 8, so group numbers count from 1.
const QString SALES = uR"([Info]
Name=فاکتور فروش رسمی
GID=SHEETA01
Version=1.5
Aouther=کوارولتون
Website=https://quarvelton.ir
Email=info@quarvelton.ir
Groups=1,9
PageSize=A4
Disc=فاکتور فروش با مالیات بر ارزش افزوده و تخفیف در پایان برگه
)"_s;

const QString LETTER = uR"([Info]
Name=نامه اداری
GID=SHEETB01
Version=2
Groups=2
PageSize=A5
Disc=سربرگ نامه
)"_s;

class SheetChooser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from an empty sheets folder so only the files written here are listed.
        QDir(Durvan::GetSheetsFolder()).removeRecursively();
        // Older installs sort first; the list shows the newest first.
        WriteFile(sheet(u"0001.qvd"_s), sheetPack(SALES, QColor(0x1E, 0x7F, 0x86), QSize(900, 1200)));
        WriteFile(sheet(u"0002.qvd"_s), sheetPack(LETTER, QColor(0xE0, 0x7B, 0x24), QSize(600, 850)));
        // Not a pack at all: the list leaves it out, which is why only two items are expected.
        WriteFile(sheet(u"0003.qvd"_s), "no sheet at all");
    }

    void TearDown() override
    {
        // An empty answerer, so a later chooser is not steered by a callback a test left set.
        Durvan::setSheetChooserAnswerer({});
        Durvan::SetApplicationTheme(TQVTheme::mtWhite);
    }

    // The folder path is joined to the name with no separator, so the folder path itself ends with
    // one.
    static QString sheet(const QString &name) { return Durvan::GetSheetsFolder() + name; }

    std::unique_ptr<TfrmOpenDurvanInterface> makeChooser(bool warehouseOnly = false)
    {
        // warehouseOnly picks the reduced layout with a plain OK button and no details panel.
        auto chooser = std::make_unique<TfrmOpenDurvanInterface>(reader, prompts, warehouseOnly);
        chooser->resize(1250, 700);
        return chooser;
    }

    template <typename T>
    static T *part(const QWidget &chooser, const QString &name)
    {
        // Looks a child up by object name; when it is absent, the test records a failure with the
        // name and gets null.
        T *found = chooser.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    static QString value(const QWidget &chooser, const QString &name) { return part<QLabel>(chooser, name)->text(); }

    ProgramLook look;
    TSheetPackFileReader reader;
    FakePrompts prompts;
};

TEST_F(SheetChooser, ListsTheSheetsAndShowsTheChosenOnesDetails)
{
    const auto chooser = makeChooser();
    TQVAdvListBox *list = part<TQVAdvListBox>(*chooser, u"lstDurvans"_s);
    // Newest first: item 0 is 0002.qvd (the letter) and item 1 is 0001.qvd (the sales sheet).
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items(0).Caption, u"نامه اداری"_s);
    EXPECT_EQ(list->Items(0).Info, u"A5"_s);
    EXPECT_EQ(list->Items(1).GID, u"SHEETA01"_s);
    EXPECT_FALSE(list->Items(1).Image.isNull());

    list->SelectItem(1);
    EXPECT_EQ(chooser->FileName(), sheet(u"0001.qvd"_s));
    EXPECT_EQ(value(*chooser, u"lblName"_s), u"فاکتور فروش رسمی"_s);
    EXPECT_EQ(value(*chooser, u"lblVersion"_s), u"1.5"_s);
    EXPECT_EQ(value(*chooser, u"lblAouther"_s), u"کوارولتون"_s);
    EXPECT_EQ(value(*chooser, u"lblWebsite"_s), u"https://quarvelton.ir"_s);
    EXPECT_EQ(value(*chooser, u"lblEmail"_s), u"info@quarvelton.ir"_s);
    EXPECT_EQ(value(*chooser, u"lblGroups"_s), Texts::GroupNames().at(0) + u',' + Texts::GroupNames().at(8));
    EXPECT_EQ(value(*chooser, u"lblPageSize"_s), u"A4"_s);
    EXPECT_EQ(part<TQVEdit>(*chooser, u"edtFGID"_s)->text(), u"SHEETA01"_s);
    auto *preview = part<TSheetPreviewPanel>(*chooser, u"sbPreview"_s);
    // The picture keeps its stored 900 by 1200 size and starts at its top-left corner.
    EXPECT_EQ(preview->pictureSize(), QSize(900, 1200));
    EXPECT_EQ(preview->pictureOffset(), QPoint(0, 0));

    // A file that no longer reads leaves the details as they were.
    WriteFile(sheet(u"0002.qvd"_s), "broken now");
    // The list isn't refreshed, so item 0 still stands for the file that is now broken.
    list->SelectItem(0);
    EXPECT_EQ(value(*chooser, u"lblName"_s), u"فاکتور فروش رسمی"_s);

    // The search box filters by name, size, note or id, without regard to case.
    auto *filter = part<TQVEdit>(*chooser, u"edtFilter"_s);
    const struct
    {
        QString text;
        bool letterShown;
        bool salesShown;
    } cases[] = {
        {u"sheetb"_s, true, false}, {u"A4"_s, false, true}, {u"سربرگ"_s, true, false}, {QString(), true, true}};
    for (const auto &c : cases)
    {
        filter->setText(c.text);
        EXPECT_EQ(list->IsItemShown(0), c.letterShown) << c.text.toStdString();
        EXPECT_EQ(list->IsItemShown(1), c.salesShown) << c.text.toStdString();
    }
}

TEST_F(SheetChooser, OpeningNeedsAChoice)
{
    const auto chooser = makeChooser();
    QSignalSpy selected(chooser.get(), &TfrmOpenDurvanInterface::OnSelect);
    // With nothing selected, opening only warns and OnSelect is not emitted.
    chooser->OpenSelected();
    EXPECT_EQ(prompts.messages, QStringList{Texts::NothingSelected()});
    EXPECT_EQ(selected.count(), 0);

    part<TQVAdvListBox>(*chooser, u"lstDurvans"_s)->SelectItem(0);
    // The context menu's open entry emits OnSelect once for the chosen item, 0002.qvd.
    part<QMenu>(*chooser, u"pmnDurvans"_s)->findChild<QAction *>(u"mniOpen"_s)->trigger();
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(chooser->FileName(), sheet(u"0002.qvd"_s));

    // An empty sheets folder: nothing to choose.
    QDir(Durvan::GetSheetsFolder()).removeRecursively();
    // RefreshList rereads the folder, now removed, and leaves an empty list, so opening warns
    // again.
    chooser->RefreshList();
    EXPECT_EQ(part<TQVAdvListBox>(*chooser, u"lstDurvans"_s)->Count(), 0);
    prompts.messages.clear();
    chooser->OpenSelected();
    EXPECT_EQ(prompts.messages, QStringList{Texts::NothingSelected()});
}

TEST_F(SheetChooser, MenuMakesTheDefaultAndUninstalls)
{
    const auto chooser = makeChooser();
    QStringList defaults;
    chooser->setDefaultSheetSetter([&defaults](const QString &id) { defaults.append(id); });
    auto *menu = part<QMenu>(*chooser, u"pmnDurvans"_s);
    auto *list = part<TQVAdvListBox>(*chooser, u"lstDurvans"_s);

    // Without a choice the setter is not called and the user is told nothing is selected.
    menu->findChild<QAction *>(u"mniSetDefault"_s)->trigger();
    EXPECT_TRUE(defaults.isEmpty());
    EXPECT_EQ(prompts.messages, QStringList{Texts::NothingSelected()});
    list->SelectItem(1);
    menu->findChild<QAction *>(u"mniSetDefault"_s)->trigger();
    EXPECT_EQ(defaults, QStringList{u"SHEETA01"_s});

    prompts.messages.clear();
    // A no to the uninstall question leaves the file and the list as they were; the question's
    // caption ends with the sheet's id.
    prompts.answerYes = false;
    menu->findChild<QAction *>(u"mniUninstall"_s)->trigger();
    EXPECT_EQ(prompts.captions.last(), Texts::UninstallCaptionPrefix() + u"SHEETA01"_s);
    EXPECT_TRUE(QFile::exists(sheet(u"0001.qvd"_s)));
    EXPECT_EQ(list->Count(), 2);

    list->SelectItem(1);
    prompts.answerYes = true;
    // A yes deletes the pack, reports it, drops it from the list, and clears both the id box and
    // FileName.
    menu->findChild<QAction *>(u"mniUninstall"_s)->trigger();
    EXPECT_FALSE(QFile::exists(sheet(u"0001.qvd"_s)));
    EXPECT_EQ(prompts.messages, QStringList{Texts::UninstallDone()});
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Items(0).GID, u"SHEETB01"_s);
    EXPECT_EQ(part<TQVEdit>(*chooser, u"edtFGID"_s)->text(), QString());
    EXPECT_EQ(chooser->FileName(), QString());
}

TEST_F(SheetChooser, FindsASheetByIdWithoutAsking)
{
    const auto chooser = makeChooser();
    // The id is matched without regard to case, and the match becomes the list's selection, item
    // 1.
    EXPECT_TRUE(chooser->SelectByGID(u"sheeta01"_s));
    EXPECT_EQ(chooser->FileName(), sheet(u"0001.qvd"_s));
    EXPECT_EQ(part<TQVAdvListBox>(*chooser, u"lstDurvans"_s)->Selected(), 1);
    // An unknown id returns false without any message.
    EXPECT_FALSE(chooser->SelectByGID(u"NOSUCHSHEET"_s));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(SheetChooser, ListShareFollowsTheWidthAndTheSplitter)
{
    const auto chooser = makeChooser();
    chooser->show();
    auto *listPanel = part<QWidget>(*chooser, u"pnlCList"_s);
    // 500 of 1250 and 400 of 1000 are 40%, while 351 of 701 is about half, so the list's share is
    // not one fixed fraction at every width.
    for (const auto &[width, listWidth] : {std::pair{1250, 500}, std::pair{1000, 400}, std::pair{701, 351}})
    {
        chooser->resize(width, 600);
        QApplication::processEvents();
        EXPECT_EQ(listPanel->width(), listWidth) << width;
    }
    // Dragging the splitter by hand: its share holds until the next resize.
    auto *splitter = part<QSplitter>(*chooser, u"splList"_s);
    QWidget *handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    // A 100-pixel drag to the left on the splitter's first handle, starting at its centre.
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(-100, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(-100, 0));
    EXPECT_NE(listPanel->width(), 351);
    // ListShare reports the dragged share as list width over window width.
    EXPECT_DOUBLE_EQ(chooser->ListShare(), static_cast<double>(listPanel->width()) / chooser->width());
    chooser->resize(1000, 600);
    QApplication::processEvents();
    // After resizing to 1000 the list is back to the 400 pixels it had before the drag.
    EXPECT_EQ(listPanel->width(), 400);
}

TEST_F(SheetChooser, PreviewPansWithoutGapsAndTheWheelGoesByThePointer)
{
    // Enough sheets for the list to scroll.
    for (int i = 0; i < 12; ++i)
        WriteFile(sheet(u"01%1.qvd"_s.arg(i, 2, 10, QChar(u'0'))),
                  sheetPack(QString(LETTER).replace(u"SHEETB01"_s, u"SHEETC%1"_s.arg(i)), Qt::darkBlue,
                            QSize(600, 850)));
    const auto chooser = makeChooser();
    chooser->show();
    QApplication::processEvents();
    auto *list = part<TQVAdvListBox>(*chooser, u"lstDurvans"_s);
    // With newest first, the last item is 0001.qvd, the sales sheet, whose 900 by 1200 preview is
    // what room is measured against.
    list->SelectItem(list->Count() - 1);
    list->verticalScrollBar()->setValue(0);
    auto *preview = part<TSheetPreviewPanel>(*chooser, u"sbPreview"_s);
    // room is panel size minus picture size. Both parts must be negative, meaning the picture
    // overflows each way, and the offset then ranges from room up to 0 on each axis.
    const QSize room = preview->size() - QSize(900, 1200);
    ASSERT_LT(room.width(), 0);
    ASSERT_LT(room.height(), 0);

    const QPoint start(100, 100);
    QTest::mousePress(preview, Qt::LeftButton, {}, start);
    // While the button is held, the picture follows the pointer exactly.
    QTest::mouseMove(preview, start + QPoint(-40, -60));
    EXPECT_EQ(preview->pictureOffset(), QPoint(-40, -60));
    // A drag far past the edge stops at room, so no gap opens beyond the picture's far edges; the
    // drag back stops at 0 for the near edges.
    QTest::mouseMove(preview, start + QPoint(-5000, -5000));
    EXPECT_EQ(preview->pictureOffset(), QPoint(room.width(), room.height()));
    QTest::mouseMove(preview, start + QPoint(5000, 5000));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, start + QPoint(5000, 5000));
    EXPECT_EQ(preview->pictureOffset(), QPoint(0, 0));

    // Sends one wheel event at the centre of target; an angle delta of minus 120 per notch is one
    // notch of scrolling down.
    auto turn = [](QWidget *target, int notches) {
        const QPoint at = target->rect().center();
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    };
    // Over the preview, the preview moves and the list stays.
    turn(preview, 1);
    EXPECT_LT(preview->pictureOffset().y(), 0);
    // The list was set to 0 before this notch, so an unchanged 0 shows it didn't scroll.
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    // Anywhere else the list scrolls, two steps a notch.
    const QPoint previewAt = preview->pictureOffset();
    turn(list->viewport(), 1);
    EXPECT_EQ(list->verticalScrollBar()->value(), 2 * list->verticalScrollBar()->singleStep());
    EXPECT_EQ(preview->pictureOffset(), previewAt);
    // A notch over the details panel also goes to the list, taking it from 2 to 4 single steps.
    turn(part<QWidget>(*chooser, u"pnlInfo"_s), 1);
    EXPECT_EQ(list->verticalScrollBar()->value(), 4 * list->verticalScrollBar()->singleStep());
}

TEST_F(SheetChooser, WarehouseOnlyModeHasAPlainOkButton)
{
    const auto chooser = makeChooser(true);
    chooser->show();
    EXPECT_FALSE(part<QWidget>(*chooser, u"pnlInfo"_s)->isVisible());
    auto *ok = part<QPushButton>(*chooser, u"btnOK"_s);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_EQ(ok->text(), Texts::OpenButton());
    // The OK button's top sits 100 pixels above the window's bottom edge.
    EXPECT_EQ(chooser->height() - ok->mapTo(chooser.get(), QPoint(0, 0)).y(), 100);
    QSignalSpy selected(chooser.get(), &TfrmOpenDurvanInterface::OnSelect);
    part<TQVAdvListBox>(*chooser, u"lstDurvans"_s)->SelectItem(1);
    ok->click();
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(SheetChooser, ModalChooserClosesWithOkOrCancel)
{
    // ChooseSheet opens the modal dialog, and the answerer set below acts on that dialog before
    // the result is read.
    TSheetChooser sheets(reader, prompts, false);
    QStringList defaults;
    sheets.setDefaultSheetSetter([&defaults](const QString &id) { defaults.append(id); });

    // OK without a choice keeps the chooser open; a choice then closes it with OK.
    Durvan::setSheetChooserAnswerer([](TSheetChooserDialog &dialog) {
        EXPECT_EQ(dialog.Caption(), Texts::WindowCaption());
        // OK with nothing chosen warns and leaves the result Rejected, so the dialog stays open.
        dialog.chooser().OpenSelected();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // A default with nothing chosen warns too, giving the second NothingSelected message.
        // After item 1 is chosen, the setter gets SHEETA01 and OK closes the dialog.
        dialog.chooser().SetSelectedAsDefault();
        dialog.chooser().findChild<TQVAdvListBox *>(u"lstDurvans"_s)->SelectItem(1);
        dialog.chooser().SetSelectedAsDefault();
        dialog.chooser().OpenSelected();
    });
    QString file;
    // ChooseSheet returns true and puts the chosen file's path in file.
    EXPECT_TRUE(sheets.ChooseSheet(u"SHEET"_s, file));
    EXPECT_EQ(file, sheet(u"0001.qvd"_s));
    EXPECT_EQ(defaults, QStringList{u"SHEETA01"_s});
    EXPECT_EQ(prompts.messages, QStringList(2, Texts::NothingSelected()));

    // Esc cancels.
    Durvan::setSheetChooserAnswerer([](TSheetChooserDialog &dialog) {
        dialog.chooser().findChild<TQVAdvListBox *>(u"lstDurvans"_s)->SelectItem(0);
        // Esc rejects the dialog, so ChooseSheet returns false and leaves file empty even though
        // an item was selected.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    file.clear();
    EXPECT_FALSE(sheets.ChooseSheet(QString(), file));
    EXPECT_EQ(file, QString());
}

TEST_F(SheetChooser, TheWindowAsksItForAFiveCharacterId)
{
    FreshSettingsFolder();
    QDir().mkpath(Durvan::GetSheetsFolder());
    // DURVAN_SALES_SHEET is a pack path given at build time, copied in under the newest name.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DURVAN_SALES_SHEET), sheet(u"0004.qvd"_s)));
    TSheetChooser sheets(reader, prompts, false);
    TShellServices services;
    services.SheetChooser = &sheets;
    Durvan::TStartupState state;
    Invoice invoice;
    // The window is built with this chooser as its SheetChooser service.
    const std::unique_ptr<TfrmDurvanMain> madeWindow =
        MakeMainWindow(std::move(services), invoice, state, prompts).window;
    TfrmDurvanMain &window = *madeWindow;

    QStringList asked;
    Durvan::setSheetChooserAnswerer([&asked](TSheetChooserDialog &dialog) {
        auto *list = dialog.chooser().findChild<TQVAdvListBox *>(u"lstDurvans"_s);
        asked.append(list->Items(0).GID);
        list->SelectItem(0);
        dialog.chooser().OpenSelected();
    });
    // A five-character id opens the chooser; the answerer records the id of item 0 and opens that
    // item.
    EXPECT_TRUE(window.LoadInterfaceWithFGID(u"QVSAL"_s));
    EXPECT_EQ(asked, QStringList{u"QVSALES0001"_s});
    EXPECT_TRUE(window.IsSheetLoaded());
    // A long id is looked up without the chooser.
    window.ClearInterface();
    // A full-length id, here in lower case, is found without the chooser, so asked stays at one
    // entry.
    EXPECT_TRUE(window.LoadInterfaceWithFGID(u"qvsales0001"_s));
    EXPECT_EQ(asked.size(), 1);
    // The print's other-sheet choice asks it too.
    window.actions().actSelOtherPrintReport->setChecked(true);
    window.UpdateEnables();
    window.actions().actSelPrintReport->trigger();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(window.otherSheet().ConfigDataInfo.GID, u"QVSALES0001"_s);
}

// The chooser alone and held in a page, in both themes. With DURVAN_PICTURES set, the pictures
// are kept there to be looked at.
TEST_F(SheetChooser, PicturesInBothThemes)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("DURVAN_PICTURES"));
    for (const bool dark : {false, true})
    {
        // Each pass sets its own theme; TearDown puts back the white theme afterwards.
        Durvan::SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        const QString theme = dark ? u"dark"_s : u"light"_s;

        TSheetChooserDialog dialog(reader, prompts, false);
        dialog.resize(1250, 700);
        dialog.show();
        dialog.chooser().findChild<TQVAdvListBox *>(u"lstDurvans"_s)->SelectItem(1);
        QApplication::processEvents();
        const QImage alone = dialog.grab().toImage();
        ASSERT_EQ(alone.size(), QSize(1250, 700));
        // The details panel wears the theme's panel colour.
        const QWidget *info = dialog.findChild<QWidget *>(u"pnlInfo"_s);
        // A point 4 pixels inside the details panel, mapped into the dialog's picture, so its
        // pixel shows the panel's own fill.
        const QPoint inInfo = info->mapTo(&dialog, QPoint(4, 4));
        EXPECT_EQ(alone.pixelColor(inInfo),
                  Durvan::colorFromTColor(Durvan::ThemeColorOf(Durvan::trPanel, Durvan::CurrentTheme())));
        dialog.hide();

        QWidget page;
        // The chooser held in a right-to-left page under a label, taking the layout's stretch,
        // with the theme applied to the whole page.
        page.setLayoutDirection(Qt::RightToLeft);
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(new QLabel(u"صفحه شروع"_s, &page));
        auto *held = new TfrmOpenDurvanInterface(reader, prompts, false, &page);
        layout->addWidget(held, 1);
        page.resize(1100, 640);
        page.show();
        Durvan::ApplyThemeToForm(&page);
        held->findChild<TQVAdvListBox *>(u"lstDurvans"_s)->SelectItem(0);
        QApplication::processEvents();
        const QImage embedded = page.grab().toImage();
        ASSERT_EQ(embedded.size(), QSize(1100, 640));

        // The size checks run on every pass, but pictures, including one of the warehouse-only
        // layout, are saved only when the folder variable is set.
        if (!folder.isEmpty())
        {
            QDir().mkpath(folder);
            alone.save(folder + u"/chooser-"_s + theme + u".png"_s);
            embedded.save(folder + u"/chooser-embedded-"_s + theme + u".png"_s);
            TfrmOpenDurvanInterface warehouseOnly(reader, prompts, true);
            warehouseOnly.resize(1000, 640);
            warehouseOnly.show();
            Durvan::ApplyThemeToForm(&warehouseOnly);
            warehouseOnly.grab().save(folder + u"/chooser-warehouse-"_s + theme + u".png"_s);
        }
    }
}
} // namespace
