// Words the windows showed wrong to a Persian reader: a letter missing, an Arabic yeh beside its
// Persian twin, two words run together, English names in a Persian list, a dialog or a title.

#include <functional>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include "ShellFakes.h"
#include "app/MainWindowWiring.h"
#include "books/BankFile.h"
#include "books/Warehouse.h"
#include "books/widgets/UnitfrmBank.h"
#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVDBCtrls.h"
#include "foundation/widgets/QVDForm.h"
#include "sheet/Invoice.h"
#include "sheet/widgets/QVECEditors.h"
#include "shell/parties/PartyTexts.h"
#include "shell/startup/FileTypeHandlers.h"
#include "shell/startup/SheetChooserTexts.h"
#include "shell/startup/StartupParams.h"
#include "shell/startup/widgets/TfrmOpenDurvanInterface.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TQVRibbonGroup.h"
#include "support/TempHome.h"
#include "support/WindowParts.h"
#include "toolwindows/widgets/UnitFormCalculator.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The question the navigator asks when its delete button is clicked.
QStringList navigatorDeleteQuestion()
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(u"مشتری"_s));
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.toFirst();
    TQVDBNavigator navigator;
    navigator.setDataSource(&mapper);
    navigator.setConfirmDelete(true);
    navigator.show();
    QStringList asked;
    Durvan::setDialogAnswerer([&asked](TQVDForm &box) {
        if (const auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName)))
            asked << label->text();
        if (auto *cancel = box.findChild<QAbstractButton *>(u"btnCancel"_s))
            cancel->click();
    });
    QTest::mouseClick(navigator.GetButtons(TNavigateBtn::nbDelete), Qt::LeftButton);
    Durvan::setDialogAnswerer({});
    return asked;
}

// The sheet chooser's button beside its menu entry of the same word.
QStringList sheetChooserOpen()
{
    TSheetPackFileReader reader;
    FakePrompts prompts;
    TfrmOpenDurvanInterface chooser(reader, prompts, false);
    chooser.show();
    const auto *open = chooser.findChild<TQVColorButton *>(u"btnOK"_s);
    return {open ? open->Caption() : QString(), Durvan::SheetChooserTexts::OpenMenuItem()};
}

// The warehouse search's price comparisons.
QStringList warehousePriceComparisons()
{
    DurvanTest::TempHome home;
    Durvan::Warehouse warehouse(home.filePath(u"Data.qkdf"_s));
    warehouse.names() = Durvan::DefaultWarehouseNames();
    TBankWindowHost host;
    host.warehouse = &warehouse;
    TfrmBank window(host);
    QStringList items;
    if (const auto *box = window.findChild<QComboBox *>(u"cmbASPriceLogic"_s))
    {
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
    }
    return items;
}

// The kinds of file a file dialog offers, as its list names them.
QStringList fileKinds(const QString &filter)
{
    QStringList kinds;
    for (const QString &kind : Durvan::QtFileFilter(filter).split(u";;"_s))
        kinds << kind.left(kind.indexOf(u" ("_s));
    return kinds;
}

// The calculator's title strip and the title the desktop lists it by.
QStringList calculatorTitles()
{
    TfrmCalculator calculator;
    const auto *caption = calculator.findChild<QLabel *>(u"lblCaption"_s);
    return {caption ? caption->text() : QString(), calculator.windowTitle()};
}

// The colour list of the options and of a colour field.
QStringList colourList()
{
    QVECColorBox box;
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}
} // namespace

TEST(PersianWords, TheWindowsShowTheWordsSpeltAsAPersianReaderExpects)
{
    struct Case
    {
        const char *where;
        std::function<QStringList()> shown;
        QStringList expected;
    };
    const QString colours[] = {u"مشکی"_s,         u"زرشکی"_s,     u"سبز"_s,        u"زیتونی"_s,  u"سرمه ای"_s,
                               u"بنفش"_s,         u"سبز آبی"_s,   u"خاکستری"_s,    u"نقره ای"_s, u"قرمز"_s,
                               u"سبز روشن"_s,     u"زرد"_s,       u"آبی"_s,        u"سرخابی"_s,  u"فیروزه ای"_s,
                               u"سفید"_s,         u"سبز کمرنگ"_s, u"آبی آسمانی"_s, u"کرم"_s,     u"خاکستری میانه"_s,
                               u"رنگ دلخواه..."_s};
    const Case cases[] = {
        {"the customer delete question (\"مود\")", navigatorDeleteQuestion, {u"آیا از حذف این مورد مطمئنید؟"_s}},
        {"the sheet chooser's open button (Arabic yeh)", sheetChooserOpen, {u"فراخوانی"_s, u"فراخوانی"_s}},
        {"the warehouse's price comparisons (run together)",
         warehousePriceComparisons,
         {u"مساوی"_s, u"بیشتر"_s, u"کمتر"_s, u"بیشتر مساوی"_s, u"کمتر مساوی"_s, u"مخالف"_s}},
        {"the colour list (English)", colourList, QStringList(std::begin(colours), std::end(colours))},
        {"the private key's file dialog (English)",
         [] { return fileKinds(Durvan::PartyTexts::KeyFileFilter()); },
         {u"فایل کلید خصوصی"_s, u"همه فایلها"_s}},
        {"the goods picture's file dialog (English)",
         [] { return fileKinds(Durvan::PartyTexts::GoodsPictureFilter()); },
         {u"تصاویر"_s}},
        {"the calculator's title (English)", calculatorTitles, {u"ماشین حساب"_s, u"ماشین حساب"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.shown(), c.expected) << c.where;
}

// Captions on the ribbon are words of the reader's own script: no Arabic yeh or kaf where the
// Persian letters belong ("جديد", "ذخيره" stood on the first page).
TEST(PersianWords, TheRibbonShowsNoArabicYehOrKaf)
{
    FreshSettingsFolder();
    Durvan::TStartupState state;
    state.StartupDone = true;
    FakePrompts prompts;
    Invoice invoice;
    const std::unique_ptr<TfrmDurvanMain> window = MakeMainWindow(TShellServices{}, invoice, state, prompts).window;
    TQVRibbon *ribbon = RibbonOf(*window);
    ribbon->makePages();
    static const QRegularExpression arabicLetters(u"[\u064A\u0643]"_s);
    QStringList wrong;
    for (const QString &tab : ribbon->tabCaptions())
    {
        if (tab.contains(arabicLetters))
            wrong << tab;
    }
    for (const TQVRibbonGroup *group : ribbon->findChildren<TQVRibbonGroup *>())
    {
        if (group->caption().contains(arabicLetters))
            wrong << group->caption();
        for (const QToolButton *button : group->findChildren<QToolButton *>())
        {
            const QString caption = TQVRibbonGroup::captionLines(button).join(u' ');
            if (caption.contains(arabicLetters))
                wrong << caption;
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u" | ").toStdString();
}
