/*
 * Drives the main window end to end against real sheet packs. Each test builds a fresh window
 * through MakeMainWindow with fake prompts, chooser, warehouse and quick-goods services. It then
 * loads the bundled sales sheet or a packed variant of BARE_SHEET and checks what the grid tabs,
 * field list, panels, actions and the shared Invoice show. The fixture owns the Invoice, startup
 * state and fakes, so they record the window's calls and outlive it when a test resets the window.
 * Settings that loading and clearing write to disk are read back with iniValue.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "../sheet/SheetPackTestSupport.h"
#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "app/MainWindowWiring.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/ShellControls.h"
#include "sheet/FormulaFunctions.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "sheet/ValueResolver.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/MainSettings.h"
#include "shell/ShellDocument.h"
#include "shell/ShellTexts.h"
#include "shell/parties/ISellerProfiles.h"
#include "shell/startup/SheetLoading.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/ScriptedDocumentUi.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
namespace Texts = Durvan::ShellTexts;
using SheetPackTest::PackBytes;
using SheetPackTest::WriteFile;

// Every panel switch off, and no table.
const QString BARE_SHEET = uR"([Info]
Name=Bare
GID=BARESHEET1
[Settings]
SH_Note=false
SH_SummaryPanel=true
SH_CustomerPage=false
SH_Number=false
SH_Tittle=false
AppBuild=1007
[EndCalcs]
Count=1
name0=pay
cap0=Pay
)"_s;

// Returns "<unreadable>" when the file will not load and "<missing>" when the key is absent, so a
// failed read shows up as its own value in an assertion message instead of an empty string.
QString iniValue(const QString &path, const QString &section, const QString &key)
{
    TQVIniFiles ini;
    if (!ini.LoadFromFile(path).ok())
        return u"<unreadable>"_s;
    QString value;
    ini.ReadString(section, key, u"<missing>"_s, value);
    return value;
}

// Members are destroyed in reverse order, so window goes before the invoice, fakes and state it
// was built with.
class SheetWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings folder is prepared before the window exists, because loading and clearing
        // sheets write INI files there that the tests read back.
        FreshSettingsFolder();
        window = makeWindow();
    }

    std::unique_ptr<TfrmDurvanMain> makeWindow()
    {
        TShellServices services;
        services.SheetChooser = &chooser;
        services.Warehouse = &warehouse;
        // The created panel is kept in quickGoods so tests can reach it; it is parented to the
        // widget the window passes in, so the fixture never deletes it.
        services.CreateQuickGoods = [this](QWidget *parent) { return quickGoods = new FakeQuickGoods(&log, parent); };
        services.OpenWebPage = [this](const QString &url) { openedPages.append(url); };
        MadeMainWindow made = MakeMainWindow(std::move(services), invoice, state, prompts);
        // A fixed size lets the layout checks measure against known numbers, such as the note
        // panel near 30% of 1366 or the summary host above half of 768.
        made.window->resize(1366, 768);
        helpers = made.helpers;
        return std::move(made.window);
    }

    QString writeSheet(const QString &config, const QString &name)
    {
        // The config text is packed into a sheet file in the test's temporary folder, which is
        // removed with the fixture.
        const QString path = dir.path() + u'/' + name;
        WriteFile(path, PackBytes(config));
        return path;
    }

    QString installSales()
    {
        // Copies the sales sheet into the sheets folder, where lookups by sheet id search. EXPECT
        // is used because ASSERT may only be used in functions returning void.
        const QString path = Durvan::GetSheetsFolder() + u"0sales.qvd"_s;
        QDir().mkpath(Durvan::GetSheetsFolder());
        EXPECT_TRUE(QFile::copy(QStringLiteral(DURVAN_SALES_SHEET), path));
        return path;
    }

    // Looks a widget up by object name; it returns nullptr when none matches, and the tests
    // dereference the result directly.
    QWidget *child(const QString &name) { return window->findChild<QWidget *>(name); }

    QTemporaryDir dir;
    Durvan::TStartupState state;
    FakePrompts prompts;
    FakeSheetChooser chooser;
    QStringList openedPages;
    FakeWarehouse warehouse;
    FakeQuickGoods *quickGoods = nullptr;
    QStringList log;
    Invoice invoice;
    std::unique_ptr<TfrmDurvanMain> window;
    MainWindowHelpers helpers;
};
} // namespace

TEST_F(SheetWindow, SampleSheetFillsTheWindow)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(window->IsSheetLoaded());
    EXPECT_TRUE(window->currentSheet().Loaded());
    EXPECT_TRUE(RibbonOf(*window)->caption().startsWith(window->currentSheet().ConfigDataInfo.Name));
    EXPECT_TRUE(window->actions().acSave->isEnabled());

    TQVGrideTab *tabs = window->gridTabs();
    ASSERT_EQ(tabs->Count(), 1);
    EXPECT_TRUE(tabs->isEnabled());
    EXPECT_FALSE(tabs->isHidden());
    TQVGrideModel *grid = tabs->Gride(0)->Model();
    // Nine columns shown, and the goods' code kept without showing.
    EXPECT_EQ(grid->ColCount(), 10);
    // Column 9 holds the goods' code and stays in the model while its view column is hidden.
    EXPECT_TRUE(tabs->Gride(0)->View()->isColumnHidden(9));
    EXPECT_EQ(grid->DataRowCount(), 5);
    EXPECT_EQ(grid->Caption().trimmed(), window->currentSheet().ConfigDataTable.at(0).Caption);
    // Header column 1 of the first grid matches the sheet's caption for table 0, column 1.
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              window->currentSheet().GetColCaption(0, 1));
    EXPECT_EQ(grid->ColumnEditor(3), TQVGrideModel::EditorKind::List);
    EXPECT_EQ(tabs->Gride(0)->RowHeight(), window->currentSheet().ConfigDataTable.at(0).RowHeight);

    ASSERT_NE(window->fieldList(), nullptr);
    EXPECT_EQ(window->fieldList()->Count(), 4);
    EXPECT_FALSE(window->fieldList()->Formul().isEmpty());

    // The sheet's switches: note, summary and customer page shown; its captions and title.
    EXPECT_FALSE(child(u"pnlNote"_s)->isHidden());
    EXPECT_FALSE(child(u"pnlSummary"_s)->isHidden());
    // Four page tabs with the customer page switched on; the bare sheet, which turns it off, gives
    // three.
    EXPECT_EQ(PageTabsOf(*window)->count(), 4);
    EXPECT_EQ(PageTabsOf(*window)->currentIndex(), 0);
    EXPECT_FALSE(child(u"edtNumber"_s)->isHidden());
    EXPECT_EQ(window->findChild<QComboBox *>(u"cmbTittle"_s)->currentText(),
              window->currentSheet().ConfigDataSettings.def_Tittle);
    // The seller page is made first, as its caption field is looked up by name right after.
    MadePageOf(*window, TfrmDurvanMain::tsShoper);
    EXPECT_EQ(window->findChild<TShellEdit *>(u"edtComCaption"_s)->text(),
              window->currentSheet().ConfigDataSettings.def_ComCaption);
    EXPECT_FALSE(window->actions().actMiladiDate->isChecked());
    // grab() renders the window, so the width checked next comes from a laid-out window rather
    // than default sizes.
    window->grab();
    // The note's share of the window, beside the fields; the border between them can be dragged.
    EXPECT_NEAR(child(u"pnlNote"_s)->width(), window->width() * 30 / 100, 12);
    // Loading a sheet does not by itself mark the document as changed.
    EXPECT_FALSE(window->document().Changed());
}

TEST_F(SheetWindow, EachSheetKeepsItsOwnTaxColumnMap)
{
    const QString bare = writeSheet(BARE_SHEET, u"bare.qvd"_s);
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // The map is set while the sales sheet is loaded, so it belongs to that sheet.
    window->settings().TaxCurrentMap2 = u"2,3,4"_s;
    // A sheet without a map of its own starts without one: the send guesses afresh.
    ASSERT_TRUE(window->LoadDurvanInterface(bare));
    EXPECT_EQ(window->settings().TaxCurrentMap2, QString());
    window->settings().TaxCurrentMap2 = u"1"_s;
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // Switching back brings the sales sheet's map back, and the next load restores "1" for the
    // bare sheet, so each map is kept per sheet across loads.
    EXPECT_EQ(window->settings().TaxCurrentMap2, u"2,3,4"_s);
    ASSERT_TRUE(window->LoadDurvanInterface(bare));
    EXPECT_EQ(window->settings().TaxCurrentMap2, u"1"_s);
}

TEST_F(SheetWindow, PanelsFollowTheSheetsSwitches)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // The sales sheet is loaded first, so the checks below prove that switching sheets hides
    // panels that were already shown.
    ASSERT_TRUE(window->LoadDurvanInterface(writeSheet(BARE_SHEET, u"bare.qvd"_s)));
    EXPECT_TRUE(child(u"pnlNote"_s)->isHidden());
    EXPECT_TRUE(child(u"edtNumber"_s)->isHidden());
    EXPECT_TRUE(child(u"lblNumber"_s)->isHidden());
    EXPECT_TRUE(child(u"cmbTittle"_s)->isHidden());
    // The files tab moves to index 1, so the tab the bare sheet drops is the customer page.
    EXPECT_EQ(PageTabsOf(*window)->count(), 3);
    EXPECT_EQ(PageTabsOf(*window)->tabText(1), Texts::PageTabFiles());
    // No table: no grid tabs, the fields take the editing area.
    EXPECT_EQ(window->gridTabs()->Count(), 0);
    EXPECT_TRUE(window->gridTabs()->isHidden());
    EXPECT_EQ(window->fieldList()->Count(), 1);
    const QImage bare = window->grab().toImage();
    EXPECT_TRUE(child(u"pnlEditTab"_s)->isHidden());
    // With no grid tabs, the summary host takes more than half the height, more than 384 of 768
    // pixels.
    EXPECT_GT(child(u"pnlSummaryHost"_s)->height(), window->height() / 2);
    // A picture of the bare layout is saved only when DURVAN_PICTURES names a folder.
    if (const QByteArray folder = qgetenv("DURVAN_PICTURES"); !folder.isEmpty())
        bare.save(QString::fromLocal8Bit(folder) + u"/sheet-no-tables.png"_s);
    // The sheet gives no captions: the program's own.
    MadePageOf(*window, TfrmDurvanMain::tsCustumer);
    MadePageOf(*window, TfrmDurvanMain::tsShoper);
    EXPECT_EQ(window->findChild<TShellEdit *>(u"edtComCaption"_s)->text(), Texts::DefaultSellerCaption());
    EXPECT_EQ(window->findChild<TShellEdit *>(u"edtCustCaption"_s)->text(), Texts::DefaultCustomerCaption());

    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    EXPECT_EQ(PageTabsOf(*window)->count(), 4);
    EXPECT_EQ(window->gridTabs()->Count(), 1);
    window->grab();
    EXPECT_FALSE(child(u"pnlEditTab"_s)->isHidden());
    EXPECT_GE(child(u"pnlEditTab"_s)->height(), 150);
    // With a table, the summary host is tall enough for every field item yet stays under half the
    // window.
    EXPECT_GE(child(u"pnlSummaryHost"_s)->height(), window->fieldList()->ItemsHeight());
    EXPECT_LT(child(u"pnlSummaryHost"_s)->height(), window->height() / 2);
}

TEST_F(SheetWindow, RefusedSheetsLeaveNoSheet)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // Only AppBuild changes, from 1007 to 1008, so the refusal comes from the version check alone.
    const QString newer = writeSheet(QString(BARE_SHEET).replace(u"AppBuild=1007"_s, u"AppBuild=1008"_s), u"new.qvd"_s);
    EXPECT_FALSE(window->LoadDurvanInterface(newer));
    EXPECT_EQ(prompts.messages, QStringList{Texts::SheetNeedsNewerProgram()});
    // A sheet needing a newer program also opens the product page, once.
    EXPECT_EQ(openedPages, QStringList{Durvan::ProductPageUrl()});
    EXPECT_TRUE(window->currentSheet().HaveErrorBadVerion());
    EXPECT_FALSE(window->currentSheet().Loaded());
    EXPECT_FALSE(window->IsSheetLoaded());
    EXPECT_FALSE(window->actions().acSave->isEnabled());
    EXPECT_EQ(window->gridTabs()->Count(), 0);
    EXPECT_FALSE(window->document().Changed());

    prompts.messages.clear();
    // Bytes that are no pack at all give the unreadable message.
    WriteFile(dir.path() + u"/broken.qvd"_s, "not a sheet");
    EXPECT_FALSE(window->LoadDurvanInterface(dir.path() + u"/broken.qvd"_s));
    EXPECT_EQ(prompts.messages, QStringList{Texts::SheetUnreadable()});
    EXPECT_FALSE(window->IsSheetLoaded());
    EXPECT_FALSE(window->currentSheet().Loaded());
    EXPECT_EQ(window->gridTabs()->Count(), 0);
    EXPECT_EQ(window->fieldList()->Count(), 0);
    // An unreadable sheet opens no product page, so the count stays at the one from the version
    // refusal.
    EXPECT_EQ(openedPages.size(), 1);
}

TEST_F(SheetWindow, EachSheetKeepsItsOwnSettings)
{
    // The paths are worked out from the sheets' GIDs before any load, so the files can be found
    // after the window writes them.
    const QString salesFile = Durvan::SheetSettingsPath(u"QVSALES0001"_s).value();
    const QString bareFile = Durvan::SheetSettingsPath(u"BARESHEET1"_s).value();
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    window->actions().actAutoCorrect->setChecked(true);
    window->settings().NumberColor = u"FF0000"_s;

    // Loading another sheet writes the first one's file before reading its own.
    ASSERT_TRUE(window->LoadDurvanInterface(writeSheet(BARE_SHEET, u"bare.qvd"_s)));
    // Loading the bare sheet first wrote the sales sheet's state, with auto-correct checked, to
    // its own file.
    EXPECT_EQ(iniValue(salesFile, Durvan::SheetFormSection(), u"actAutoCorrect.Checked"_s).toLower(), u"true"_s);
    EXPECT_FALSE(window->actions().actAutoCorrect->isChecked());
    EXPECT_EQ(window->settings().NumberColor, u"actNumberColor"_s);

    window->ClearInterface();
    EXPECT_FALSE(window->IsSheetLoaded());
    EXPECT_EQ(window->settings().NumberColor, u"clDefault"_s);
    // ClearInterface writes the bare sheet's state before emptying the window.
    EXPECT_EQ(iniValue(bareFile, Durvan::SheetFormSection(), u"actAutoCorrect.Checked"_s).toLower(), u"false"_s);
    // Nothing is written while no sheet is in the window.
    QFile::remove(bareFile);
    // A second clear with no sheet loaded must not write the file again.
    window->ClearInterface();
    EXPECT_FALSE(QFile::exists(bareFile));

    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // Reloading the sales sheet reads back the checked state it saved.
    EXPECT_TRUE(window->actions().actAutoCorrect->isChecked());
}

TEST_F(SheetWindow, SheetIdThatIsNoNameGetsNoSettingsFile)
{
    // Such a pack is refused as damaged; nothing is written beside the settings folder.
    const QString evil = QString(BARE_SHEET).replace(u"GID=BARESHEET1"_s, u"GID=../../../escaped"_s);
    // A GID made of "../" segments is refused as unreadable rather than used as a file name.
    EXPECT_FALSE(window->LoadDurvanInterface(writeSheet(evil, u"evil.qvd"_s)));
    EXPECT_EQ(prompts.messages, QStringList{Texts::SheetUnreadable()});
    window->actions().actAutoCorrect->setChecked(true);
    window->ClearInterface();
    const QDir settings(Durvan::SheetSettingsFolder());
    // Every depth the GID's three "../" steps could reach from the settings folder is checked for
    // a stray file.
    for (const QString &place :
         {settings.absoluteFilePath(u"../../../escaped.ini"_s), settings.absoluteFilePath(u"../../escaped.ini"_s),
          settings.absoluteFilePath(u"../escaped.ini"_s)})
        EXPECT_FALSE(QFile::exists(place)) << place.toStdString();
}

TEST_F(SheetWindow, LoadingBySheetId)
{
    const QString sales = installSales();
    EXPECT_TRUE(window->LoadInterfaceWithFGID(u"QVSALES0001"_s));
    EXPECT_TRUE(window->IsSheetLoaded());
    // The id is matched after trimming spaces and ignoring case.
    EXPECT_TRUE(window->LoadInterfaceWithFGID(u" qvsales0001 "_s));

    // None of these ids finds an installed sheet, and none of them is handed to the chooser.
    for (const QString &id : {u"0"_s, u"abcd"_s, u"NOSUCHSHEET"_s})
    {
        EXPECT_FALSE(window->LoadInterfaceWithFGID(id)) << id.toStdString();
        EXPECT_TRUE(chooser.asked.isEmpty()) << id.toStdString();
    }
    // A failed lookup leaves the loaded sheet alone and says nothing.
    EXPECT_TRUE(window->IsSheetLoaded());
    EXPECT_TRUE(prompts.messages.isEmpty());

    // A five-character id goes to the chooser; cancelled, nothing loads.
    window->ClearInterface();
    // The chooser's empty answer counts as cancelled, so the load fails.
    EXPECT_FALSE(window->LoadInterfaceWithFGID(u"QVSAL"_s));
    EXPECT_EQ(chooser.asked, QStringList{u"QVSAL"_s});
    EXPECT_FALSE(window->IsSheetLoaded());
    // Answering with the installed path makes the same id load.
    chooser.answer = sales;
    EXPECT_TRUE(window->LoadInterfaceWithFGID(u"QVSAL"_s));
    EXPECT_TRUE(window->IsSheetLoaded());
}

TEST_F(SheetWindow, DefaultSheetAndChoosingAnother)
{
    window->SetDefaultFGID(u"QVSALES0001"_s);
    EXPECT_EQ(window->DefaultSheetId(), u"QVSALES0001"_s);
    // The default id is also written to the options INI, under actDefaultFGID.Caption.
    EXPECT_EQ(iniValue(Durvan::OptionsIniPath(), Durvan::SettingsSection(), u"actDefaultFGID.Caption"_s),
              u"QVSALES0001"_s);

    // Cancelled chooser: nothing changes.
    window->actions().actOpenInterface->trigger();
    EXPECT_FALSE(window->IsSheetLoaded());
    chooser.answer = QStringLiteral(DURVAN_SALES_SHEET);
    window->actions().actOpenInterface->trigger();
    EXPECT_TRUE(window->IsSheetLoaded());
    EXPECT_FALSE(window->document().Changed());
}

TEST_F(SheetWindow, WarehouseAndQuickGoodsFollowTheSheet)
{
    const QString item = u"{\"Code\":\"A1\"}"_s;
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // Each sheet load reloads the warehouse once, so the count is 1 now and 2 after the second
    // load.
    EXPECT_EQ(warehouse.loads, 1);
    ASSERT_NE(quickGoods, nullptr);
    EXPECT_FALSE(window->findChild<QWidget *>(u"pnlCQSBankSlider"_s)->isHidden());
    // One item goes into the quick goods' memory and one into the warehouse, so the clear below
    // has something to empty.
    quickGoods->LoadQSBankMem({item});
    warehouse.items.append(FakeDataMem());

    // Unloading keeps the sheet's quick goods with its settings and empties what is in memory.
    window->ClearInterface();
    EXPECT_FALSE(quickGoods->QSBankHasCode(u"A1"_s));
    EXPECT_EQ(warehouse.ItemCount(), 0);
    EXPECT_TRUE(window->findChild<QWidget *>(u"pnlCQSBankSlider"_s)->isHidden());

    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // The item comes back on reload, so clearing stored it with the sheet's settings before
    // emptying memory.
    EXPECT_TRUE(quickGoods->QSBankHasCode(u"A1"_s));
    EXPECT_EQ(warehouse.loads, 2);
}

TEST_F(SheetWindow, RecalculatingFillsRowsFooterAndEndFields)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    TQVGrideModel *grid = window->gridTabs()->Gride(0)->Model();
    // Two rows: quantity in column 2, unit price in column 4.
    grid->SetCell(1, 1, u"pen"_s);
    grid->SetCell(2, 1, u"2"_s);
    grid->SetCell(4, 1, u"1000"_s);
    grid->SetCell(1, 2, u"ink"_s);
    grid->SetCell(2, 2, u"3"_s);
    grid->SetCell(4, 2, u"500"_s);
    window->CalcAll();

    // Strips thousands separators and gives -1 when the text is no number, so a bad cell cannot
    // pass as a real value.
    const auto number = [](const QString &text) {
        bool ok = false;
        const double value = QString(text).remove(u',').toDouble(&ok);
        return ok ? value : -1.0;
    };
    // Row 1: 2 * 1000 = 2000; row 2: 3 * 500 = 1500; the footer of column 5 sums them to 3500.
    EXPECT_EQ(number(grid->Cell(5, 1)), 2000);
    EXPECT_EQ(number(grid->Cell(5, 2)), 1500);
    EXPECT_EQ(number(grid->FooterText(5)), 3500);
    EXPECT_EQ(number(grid->FooterText(8)), number(grid->Cell(8, 1)) + number(grid->Cell(8, 2)));

    // The end fields read the footer sums by name.
    ValueResolver &names = invoice.Resolver();
    EXPECT_EQ(number(names.Read(u"%jam"_s)), 3500);
    EXPECT_EQ(number(names.Read(u"%maliyat"_s)), number(grid->FooterText(7)));
    EXPECT_GT(number(names.Read(u"%maliyat"_s)), 0);
    // %pay is the footer sum of column 5 plus the column 7 footer that %maliyat reads, so it is
    // 3500 plus that tax.
    EXPECT_EQ(number(names.Read(u"%pay"_s)), 3500 + number(grid->FooterText(7)));
    EXPECT_EQ(names.Read(u"@edtComCaption"_s), window->currentSheet().ConfigDataSettings.def_ComCaption);

    // The total and its words, under the fields.
    EXPECT_EQ(number(window->invoicePage()->totalLabel()->text()), number(names.Read(u"%pay"_s)));
    EXPECT_EQ(window->invoicePage()->totalWordsLabel()->text(), invoice.TotalWords());
    // The words end with a space and the price unit from CalculationOptions.
    EXPECT_TRUE(invoice.TotalWords().endsWith(u' ' + CalculationOptions().priceUnit));
}

TEST_F(SheetWindow, ADocumentOpensIntoTheWindowsInvoice)
{
    // The sheet is installed so that, after the window is cleared, opening the saved document can
    // find its sheet there.
    installSales();
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // One row for table 0: pen, quantity 2, an empty column 3 and unit price 1000.
    invoice.AppendRows(0, {{u"pen"_s, u"2"_s, QString(), u"1000"_s}});
    invoice.SetHeaderValue(u"Number"_s, u"77"_s);
    DurvanTest::ScriptedDocumentUi ui;
    ui.saveAs = dir.filePath(u"saved"_s);
    InvoiceDocumentScreen screen(invoice, window->DocumentScreenHooks());
    TDurvanDocument document(&screen, &ui);
    ASSERT_TRUE(document.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false));

    // Clearing first proves that opening the document brings back the sheet as well as the values.
    window->ClearInterface();
    ASSERT_TRUE(document.Open(true, document.FileName(), false, false));
    EXPECT_TRUE(window->IsSheetLoaded());
    EXPECT_EQ(window->findChild<TShellEdit *>(u"edtNumber"_s)->text(), u"77"_s);
    // Column 5 was never saved with a value; it reads 2000 because the opened rows are
    // recalculated.
    EXPECT_EQ(window->gridTabs()->Gride(0)->Model()->Cell(5, 1).remove(u','), u"2000"_s);
    EXPECT_EQ(window->invoicePage()->totalLabel()->text(), invoice.TotalText());
}

TEST_F(SheetWindow, CalculationMessagesGoThroughThePrompts)
{
    const QString order = QString(BARE_SHEET).replace(u"AppBuild=1007"_s, u"AppBuild=1007\nCalcsOrder=e,3"_s);
    ASSERT_TRUE(window->LoadDurvanInterface(writeSheet(order, u"order.qvd"_s)));
    // The sheet has one end calc, so index 3 in CalcsOrder is out of range and reported through
    // the prompts.
    EXPECT_EQ(prompts.messages, QStringList{u"Error in index \"3\" in CalcsOrder"_s});
    window.reset();
    // The invoice outlives the window and no longer reports to it.
    invoice.Recalculate();
    EXPECT_EQ(prompts.messages.size(), 1);
}

TEST_F(SheetWindow, TypingIntoTheGridRecalculatesAndMarksTheInvoice)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    TQVGrideModel *grid = window->gridTabs()->Gride(0)->Model();
    // What the user types arrives through the model, as an editor commits it.
    ASSERT_TRUE(grid->setData(grid->index(0, 2), u"2"_s, Qt::EditRole));
    ASSERT_TRUE(grid->setData(grid->index(0, 4), u"1000"_s, Qt::EditRole));
    const auto number = [](const QString &text) { return QString(text).remove(u',').toDouble(); };
    EXPECT_EQ(number(grid->Cell(5, 1)), 2000);
    EXPECT_EQ(number(invoice.Resolver().Read(u"%jam"_s)), 2000);
    EXPECT_TRUE(window->document().Changed());
}

TEST_F(SheetWindow, HeaderControlsShowTheInvoiceAndTypingMarksTheDocument)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    ASSERT_FALSE(window->document().Changed());
    // What the sheet set shows in the controls and stands in the invoice.
    MadePageOf(*window, TfrmDurvanMain::tsShoper);
    // After loading, the invoice holds the sheet's default title, the seller caption and date
    // shown, and seller 1 as selected.
    EXPECT_EQ(invoice.HeaderValue(u"Tittle"_s), window->currentSheet().ConfigDataSettings.def_Tittle);
    EXPECT_EQ(invoice.HeaderValue(u"ComCaption"_s), window->findChild<TShellEdit *>(u"edtComCaption"_s)->text());
    EXPECT_EQ(invoice.Date(), window->findChild<QWidget *>(u"txtDate"_s)->property("Text").toString());
    EXPECT_EQ(invoice.HeaderValue(u"SelectedCom"_s), u"1"_s);

    // A document's values reach the controls; what the user types reaches the invoice.
    invoice.SetHeaderValue(u"Number"_s, u"1403-17"_s);
    // Setting SelectedCom to 3 in the invoice reaches the seller profiles as the number 3.
    invoice.SetHeaderValue(u"SelectedCom"_s, u"3"_s);
    EXPECT_EQ(window->findChild<TShellEdit *>(u"edtNumber"_s)->text(), u"1403-17"_s);
    EXPECT_EQ(helpers.sellerProfiles().SelectedCom(), 3);
    // The flag is cleared before each step, so each Changed() check belongs to the action just
    // before it.
    window->document().SetChanged(false);
    window->findChild<QPlainTextEdit *>(u"mmoNote"_s)->setPlainText(u"تحویل فوری"_s);
    EXPECT_EQ(invoice.HeaderValue(u"Note"_s), u"تحویل فوری"_s);
    EXPECT_TRUE(window->document().Changed());

    // A field the user changes marks the document and runs the calculation.
    window->document().SetChanged(false);
    QSignalSpy runs(&invoice, &Invoice::recalculated);
    invoice.Fields().Item(1).userSetText(u"100"_s);
    EXPECT_TRUE(window->document().Changed());
    // One edit by the user gives exactly one recalculation.
    EXPECT_EQ(runs.count(), 1);
}

TEST_F(SheetWindow, SheetsReachTheInvoiceAndTheDeclaredControlsOnly)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    ValueResolver &names = invoice.Resolver();
    window->findChild<TShellEdit *>(u"edtNumber"_s)->setText(u"42"_s);
    // The header value reads the same under its key name and under its control's name.
    EXPECT_EQ(names.Read(u"@Number"_s), u"42"_s);
    EXPECT_EQ(names.Read(u"@edtNumber"_s), u"42"_s);
    // #sharh writes into column 1 of row 1 of the grid.
    names.Write(u"#sharh"_s, u"first"_s);
    EXPECT_EQ(window->gridTabs()->Gride(0)->Model()->Cell(1, 1), u"first"_s);
    // The ".cap" suffix writes a control's caption, here the number label.
    names.Write(u"@Number.cap"_s, u"No."_s);
    EXPECT_EQ(window->findChild<QLabel *>(u"lblNumber"_s)->text(), u"No."_s);
    EXPECT_EQ(names.Read(u"@PrintRemark"_s), u"true"_s);
    EXPECT_EQ(names.Read(u"@SumAll"_s), invoice.TotalText());

    // A formula reaches no control that is not listed: they read as empty and take no write.
    auto formula = [this](const QString &token) {
        return Durvan::EvaluateFormulaFunction(invoice.Context(), token, {}, QString(), 0).toText();
    };
    window->actions().actDarkMode->setChecked(false);
    // These names are not listed for sheets, so reads give empty text and writes leave the
    // controls alone.
    for (const QString &unlisted : {u"@DarkMode"_s, u"@actDarkMode"_s, u"@ComSelect"_s, u"@Com1"_s, u"@pgcAll"_s})
    {
        EXPECT_EQ(formula(u"__GET.`"_s + unlisted + u'`'), QString()) << unlisted.toStdString();
        formula(u"__SET.`"_s + unlisted + u"`.`true`"_s);
    }
    // Dark mode stays unchecked and seller 1 stays selected, so none of the formula writes took
    // effect.
    EXPECT_FALSE(window->actions().actDarkMode->isChecked());
    EXPECT_EQ(helpers.sellerProfiles().SelectedCom(), 1);

    // Without the window, the invoice still answers for itself.
    window.reset();
    EXPECT_EQ(names.Read(u"@Number"_s), u"42"_s);
    EXPECT_EQ(names.Read(u"@PrintRemark"_s, u"v"_s), u"v"_s);
}

TEST_F(SheetWindow, DeleteInTheGridReachesTheGridNotTheFiles)
{
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // Key presses and focus need a shown, exposed window, so the test waits for it.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWidget *grid = window->gridTabs()->Gride(0);
    grid->setFocus();
    QApplication::processEvents();
    // The edit commands stand aside over the grid, so its keys stay its own.
    const MainWindowActions &a = window->actions();
    // While the grid has focus these actions are disabled, so their shortcuts cannot take the
    // grid's keys.
    for (const TAction *action : {a.actEditDelete, a.actEditCopy, a.actEditPaste, a.actEditSelectAll})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    int deletes = 0;
    QObject::connect(window->actions().actEditDelete, &QAction::triggered, [&deletes] { ++deletes; });
    // The Delete key reaches the grid, and the edit action never fires.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(deletes, 0);
    // An edit field takes them again.
    auto *number = window->findChild<TShellEdit *>(u"edtNumber"_s);
    number->setText(u"42"_s);
    number->setFocus();
    // Once an edit field has focus and a selection, the delete action is enabled again.
    number->selectAll();
    QApplication::processEvents();
    EXPECT_TRUE(window->actions().actEditDelete->isEnabled());
}
