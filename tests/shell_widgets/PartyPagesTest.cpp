/*
 * Tests for the customer and seller pages of the main window, each running a window built by
 * MakeMainWindow against the fixture's invoice, secret store and fake prompts. The pages are built
 * only when first shown; until then the invoice header, the options file's seller profiles and
 * fixed caption lists answer the strip, the report texts and the messages, and the tests check
 * that the answers match before and after a page exists. The fixture replaces the open-file
 * chooser with one that records each request and returns chosenFile. answerBoxes installs an
 * answerer that records and answers every dialog, and TearDown removes it. Other tests cover
 * caption renaming, pictures, the key dialog, the strip's folding, layout in both themes and the
 * print switches.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "../sheet/SheetPackTestSupport.h"
#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "app/MainWindowWiring.h"
#include "books/WebServiceTexts.h"
#include "documents/Numbering.h"
#include "foundation/QVDialogRules.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingSwitch.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/ShellControls.h"
#include "output/SheetPrintSettings.h"
#include "sheet/DurvanDocument.h"
#include "sheet/Invoice.h"
#include "sheet/TemplateTexts.h"
#include "sheet/TemplateVariables.h"
#include "sheet/ValueResolver.h"
#include "shell/MainSettings.h"
#include "shell/ReportWindowValues.h"
#include "shell/commands/widgets/MainWindowDocument.h"
#include "shell/parties/PartyTexts.h"
#include "shell/parties/PartyValues.h"
#include "shell/parties/SellerLabels.h"
#include "shell/parties/SellerProfiles.h"
#include "shell/parties/widgets/CustomerPage.h"
#include "shell/parties/widgets/PartyPages.h"
#include "shell/parties/widgets/SellerPage.h"
#include "shell/sms/InvoiceSmsValues.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
class PartyPagesTest : public ::testing::Test
{
protected:
    // Runs before each test body, so the options file that several tests write before calling
    // makeWindow is written into the folder FreshSettingsFolder prepares.
    void SetUp() override { FreshSettingsFolder(); }

    // Builds the window through MakeMainWindow, the same path the program takes, with services
    // pointing at the fixture's secret store and a recording file chooser. The fixed 1366 by 768
    // size makes the strip heights, gaps and grabbed picture sizes checked below comparable from
    // run to run. When dark is set, the dark-mode action is triggered after sizing.
    std::unique_ptr<TfrmDurvanMain> makeWindow(bool dark = false)
    {
        TShellServices services;
        services.Secrets = &secrets;
        services.TaxProductionAddress = u"https://tp.tax.gov.ir/requestsmanager"_s;
        // Each request is recorded as "title | filter", and the chooser returns chosenFile. While
        // chosenFile is empty, the window behaves as if the dialog was cancelled:
        // PicturesAreChosenOrClearedAndTheProfileKeepsThem relies on that, since nothing changes.
        services.ChooseOpenFile = [this](const QString &title, const QString &filter) {
            fileDialogs.append(title + u" | "_s + filter);
            return chosenFile;
        };
        // The fixture's invoice is the one the pages write to, which is why tests read
        // invoice.HeaderValue directly after editing a control.
        MadeMainWindow made = MakeMainWindow(std::move(services), invoice, state, prompts);
        // The helpers of the window made last, as the program hands them on.
        helpers = made.helpers;
        std::unique_ptr<TfrmDurvanMain> window = std::move(made.window);
        // Clears any maximized or full-screen state, so the resize below decides the window's
        // size.
        window->setWindowState(Qt::WindowNoState);
        window->resize(1366, 768);
        if (dark)
            window->actions().actDarkMode->trigger();
        return window;
    }

    // findChild searches recursively by object name. It returns null when no child has that name
    // or the child is of another type, so tests assert non-null first wherever a control may not
    // exist yet.
    template <typename T>
    static T *control(const TfrmDurvanMain &window, const QString &name)
    {
        return window.findChild<T *>(name);
    }

    // A sheet, so that the seller captions have the sheet's settings file to live in.
    QString writeSheet()
    {
        // Writes a minimal pack into the temporary folder, with only an Info section giving a name
        // and GID, enough for LoadDurvanInterface to give the window a sheet settings file.
        const QString pack = sheetFolder.filePath(u"PARTYSHEET.qvd"_s);
        SheetPackTest::WriteFile(pack, SheetPackTest::PackBytes(u"[Info]\nName=Party\nGID=PARTYSHEET\n"_s));
        return pack;
    }
    // Answers every box of the program: types `typed` into an input box and presses `button`;
    // keeps each box's caption and text.
    void answerBoxes(int button, const QString &typed = QString())
    {
        // Called for every dialog the program opens. It records "caption | label text" (an empty
        // text when the box has no label), types `typed` into the box's edit when there is one,
        // then clicks the button whose result id is `button`.
        Durvan::setDialogAnswerer([this, button, typed](TQVDForm &box) {
            const auto *text = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName));
            boxes.append(box.Caption() + u" | "_s + (text ? text->text() : QString()));
            if (auto *edit = box.findChild<QLineEdit *>(QString::fromUtf16(Durvan::DialogEditName)))
                edit->setText(typed);
            if (auto *pressed = box.findChild<QPushButton *>(Durvan::DialogButtonName(button)))
                pressed->click();
        });
    }
    // Removes the answerer so a later test, or code running after this fixture, does not get this
    // test's recorded answers.
    void TearDown() override { Durvan::setDialogAnswerer({}); }

    QTemporaryDir sheetFolder;
    QStringList fileDialogs;
    // Empty by default, which the chooser above reports as a cancelled dialog.
    QString chosenFile;
    // One entry per dialog answered, in the order the dialogs opened; tests count entries to prove
    // a confirmation was asked.
    QStringList boxes;
    ProgramLook look;
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    // Declared before `secrets` because members initialize in declaration order, and the store is
    // built from this folder's path.
    QTemporaryDir secretFolder;
    SecretStore secrets{secretFolder.path(), SecretStore::Backend::OwnerOnlyFiles};
    // Replaced by each makeWindow call; tests reach the party pages, seller profiles and document
    // commands through it.
    MainWindowHelpers helpers;
};
} // namespace

// Both pages are built up front here, so edits go through the real controls in both directions:
// control to invoice header, and header to control.
TEST_F(PartyPagesTest, TheCustomerFieldsAreTheInvoicesAndReportTextsFindThemByCaption)
{
    auto window = makeWindow();
    MadePageOf(*window, TfrmDurvanMain::tsCustumer);
    MadePageOf(*window, TfrmDurvanMain::tsShoper);
    auto *name = control<QLineEdit>(*window, u"edtCustName"_s);
    ASSERT_NE(name, nullptr);
    // Setting the text alone, with no editing-finished signal, already writes the invoice header.
    name->setText(u"شرکت نمونه"_s);
    EXPECT_EQ(invoice.HeaderValue(u"CustName"_s), u"شرکت نمونه"_s);
    control<QLineEdit>(*window, u"edtCustCompany"_s)->setText(u"هلدینگ"_s);
    EXPECT_EQ(invoice.HeaderValue(u"CustCompany"_s), u"هلدینگ"_s);
    // The reverse direction: writing the header updates the shown edit and combo at once.
    invoice.SetHeaderValue(u"CustTell"_s, u"021-555"_s);
    invoice.SetHeaderValue(u"CustType"_s, u"حقوقی"_s);
    EXPECT_EQ(control<QLineEdit>(*window, u"edtCustTell"_s)->text(), u"021-555"_s);
    EXPECT_EQ(control<QComboBox>(*window, u"cmbCustType"_s)->currentText(), u"حقوقی"_s);

    // The strip above the grid: the name and the first fact that is set.
    EXPECT_EQ(control<QLabel>(*window, u"lblTopCustName"_s)->text(), u"شرکت نمونه"_s);
    // The extra-info label ends with the phone value set just above, after a " : " separator.
    EXPECT_TRUE(control<QLabel>(*window, u"lblTopCustExInfo"_s)->text().endsWith(u" : 021-555"_s));
    // Folding the customer info shrinks the strip to 29 pixels; unfolding restores 56.
    window->actions().actHideTopCustInfo->setChecked(true);
    EXPECT_EQ(control<QWidget>(*window, u"pnlTopEdit"_s)->height(), 29);
    window->actions().actHideTopCustInfo->setChecked(false);
    EXPECT_EQ(control<QWidget>(*window, u"pnlTopEdit"_s)->height(), 56);

    // Report texts: "مشتری." and "مشخصات." reach the fields through their captions.
    control<QLineEdit>(*window, u"edtComTell"_s)->setText(u"021-777"_s);
    control<QPlainTextEdit>(*window, u"mmoComName"_s)->setPlainText(u"فروشگاه یک\nلوازم التحریر"_s);
    // The report texts resolve a party prefix plus a caption text by looking up the label with
    // that caption and reading its field.
    TemplateVariables &templates = invoice.Templates();
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_CUSTOMER + u"نام"_s), u"شرکت نمونه"_s);
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_CUSTOMER + u"تلفن"_s), u"021-555"_s);
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_SELLER + u"تلفن"_s), u"021-777"_s);
    // The seller memo splits into two answers: its first line is the name, and the remaining lines
    // answer the description caption on the next check.
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_SELLER + u"نام"_s), u"فروشگاه یک"_s);
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_SELLER + u"توضیح"_s),
              u"لوازم التحریر"_s);

    // Clearing leaves the heading; the customer's kind goes with the customer, or the next invoice
    // carries it as its buyer's.
    helpers.partyPages->ClearCustInfo();
    EXPECT_EQ(invoice.HeaderValue(u"CustName"_s), QString());
    EXPECT_EQ(invoice.HeaderValue(u"CustCompany"_s), QString());
    EXPECT_EQ(invoice.HeaderValue(u"CustType"_s), QString());
    EXPECT_EQ(control<QComboBox>(*window, u"cmbCustType"_s)->currentText(), QString());
    EXPECT_EQ(control<QLabel>(*window, u"lblTopCustName"_s)->text(), QString());
}

// The customer page is made when first shown. Until then the invoice holds its values, the strip
// and report texts find them by the page's captions; once made it shows them and follows them.
TEST_F(PartyPagesTest, TheCustomerPageIsMadeWhenFirstShownWithTheInvoicesValues)
{
    // The window is shown, yet no CustomerPage exists until its tab is chosen.
    auto window = makeWindow();
    window->show();
    EXPECT_EQ(window->findChild<CustomerPage *>(), nullptr);
    // Values set before the page exists, including the heading caption, must be what the page
    // shows once built.
    invoice.SetHeaderValue(u"CustName"_s, u"شرکت نمونه"_s);
    invoice.SetHeaderValue(u"CustTell"_s, u"021-555"_s);
    invoice.SetHeaderValue(u"CustType"_s, u"حقوقی"_s);
    invoice.SetHeaderValue(u"CustCaption"_s, u"خریدار"_s);
    TemplateVariables &templates = invoice.Templates();
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_CUSTOMER + u"نام"_s), u"شرکت نمونه"_s);
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_CUSTOMER + u"تلفن"_s), u"021-555"_s);
    EXPECT_TRUE(control<QLabel>(*window, u"lblTopCustExInfo"_s)->text().endsWith(u" : 021-555"_s));

    // Clicking the centre of tab 1's rectangle goes through the tab bar's own mouse handling, as a
    // user's switch would, and that switch builds the page.
    QTest::mouseClick(PageTabsOf(*window), Qt::LeftButton, {}, PageTabsOf(*window)->tabRect(1).center());
    auto *page = window->findChild<CustomerPage *>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(control<QLineEdit>(*window, u"edtCustName"_s)->text(), u"شرکت نمونه"_s);
    EXPECT_EQ(control<QLineEdit>(*window, u"edtCustTell"_s)->text(), u"021-555"_s);
    EXPECT_EQ(control<QComboBox>(*window, u"cmbCustType"_s)->currentText(), u"حقوقی"_s);
    EXPECT_EQ(control<QLineEdit>(*window, u"edtCustCaption"_s)->text(), u"خریدار"_s);
    // Once built, the page writes to the invoice and follows writes from it, checked for the phone
    // and the heading.
    control<QLineEdit>(*window, u"edtCustTell"_s)->setText(u"021-666"_s);
    EXPECT_EQ(invoice.HeaderValue(u"CustTell"_s), u"021-666"_s);
    invoice.SetHeaderValue(u"CustCaption"_s, u"مشتری"_s);
    EXPECT_EQ(control<QLineEdit>(*window, u"edtCustCaption"_s)->text(), u"مشتری"_s);
    // Leaving the tab and coming back must reuse the page: exactly one CustomerPage child exists
    // afterwards.
    PageTabsOf(*window)->setCurrentIndex(0);
    PageTabsOf(*window)->setCurrentIndex(1);
    EXPECT_EQ(window->findChildren<CustomerPage *>().size(), 1);
}

// Until the customer page is made, its captions are answered from a list: the list is the page's.
TEST_F(PartyPagesTest, TheCustomerCaptionsWithoutThePageAreThePagesOwn)
{
    // A standalone page with no window pieces, built only to read its labels' names and captions
    // in order.
    CustomerPage page(invoice, nullptr, nullptr, {}, nullptr);
    QList<Durvan::CaptionLabel> shown;
    for (const TShellLabel *label : page.labels())
        shown.append({label->objectName(), label->text()});
    // With an empty announcer, the caption list must match the page's labels one for one, in the
    // same order.
    const QList<Durvan::CaptionLabel> listed = Durvan::CustomerCaptionLabels({});
    ASSERT_EQ(listed.size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
    {
        EXPECT_EQ(listed.at(i).name, shown.at(i).name);
        EXPECT_EQ(listed.at(i).caption, shown.at(i).caption) << shown.at(i).name.toStdString();
    }
    // A caption the customer book announced stands for the page's own.
    const auto announced = [](const QString &label) -> std::optional<QString> {
        return label == u"lblCustTell"_s ? std::optional<QString>(u"تلفن ثابت"_s) : std::nullopt;
    };
    for (const Durvan::CaptionLabel &label : Durvan::CustomerCaptionLabels(announced))
    {
        if (label.name == u"lblCustTell"_s)
        {
            EXPECT_EQ(label.caption, u"تلفن ثابت"_s);
        }
    }
}

// The seller page is made when first shown. Until then the settings hold the profiles' names,
// the chosen profile its fields and the invoice the heading: sheets, report texts and messages
// read them, and the captions written, as they read them once the page shows them all.
TEST_F(PartyPagesTest, TheSellerPageIsMadeWhenFirstShownWithWhatWasReadAndWrittenBefore)
{
    {
        // The ini object is scoped so it is saved and gone before the window reads the options
        // file. Profile names live in the main settings section (edtCom2 is profile 2's name
        // edit), and profile 2's fields live in their own section. The memo is stored as a line
        // count plus one key per line.
        TQVIniFiles ini;
        ini.WriteString(Durvan::SettingsSection(), u"edtCom2.Text"_s, u"شعبه دو"_s);
        const QString section = Durvan::SellerProfileSection(2);
        ini.WriteString(section, u"edtComBCode.Text"_s, u"14000000000"_s);
        ini.WriteString(section, u"edtComTell.Text"_s, u"021-777"_s);
        ini.WriteInteger(section, u"mmoComName.Lines_Count"_s, 2);
        ini.WriteString(section, u"mmoComName.Lines[0]"_s, u"فروشگاه دو"_s);
        ini.WriteString(section, u"mmoComName.Lines[1]"_s, u"پوشاک"_s);
        ASSERT_TRUE(ini.SaveToFile(Durvan::OptionsIniPath()).ok());
    }
    auto window = makeWindow();
    // Loads the sales sheet so sheet settings and sheet controls exist for the SMS values and the
    // heading checks.
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    window->show();
    EXPECT_EQ(window->findChild<SellerPage *>(), nullptr);
    // A document opened chooses the second profile and brings its heading; the sheet renames a
    // caption and hides another.
    invoice.SetHeaderValue(u"SelectedCom"_s, u"2"_s);
    invoice.SetHeaderValue(u"ComCaption"_s, u"فروشنده کالا"_s);
    ValueResolver &names = invoice.Resolver();
    // Resolver keys ending in ".cap" override a caption, "<Hide>" hides the label, and the "@lbl"
    // form renames a label directly.
    names.Write(u"@ComTell.cap"_s, u"تلفن دفتر"_s);
    names.Write(u"@ComFax.cap"_s, u"<Hide>"_s);
    names.Write(u"@lblComWeb"_s, u"سایت"_s);
    // The SMS values read the sheet's controls through a lambda, so they see whatever controls the
    // window holds at each call.
    const InvoiceSmsValues sms(invoice, [&window] { return window->sheetControls(); });
    // Twelve readings covering resolver fields and captions, report texts, SMS texts, the profile
    // list and the selection. They are gathered once before the page exists and again after, and
    // the two lists must be equal.
    const auto answers = [&] {
        TemplateVariables &templates = invoice.Templates();
        const QString seller = Durvan::TemplateTexts::DYNAMIC_SELLER;
        return QStringList{names.Read(u"@ComBCode"_s),
                           names.Read(u"@mmoComName"_s),
                           names.Read(u"@ComTell.cap"_s),
                           names.Read(u"@edtComWeb.cap"_s),
                           names.Read(u"@lblComAdr"_s),
                           templates.ResolveDynamicTextEqual(seller + u"تلفن دفتر"_s),
                           templates.ResolveDynamicTextEqual(seller + u"نام"_s),
                           templates.ResolveDynamicTextEqual(seller + u"عنوان"_s),
                           sms.ResolveDynamicTextEqual(WebServiceTexts::GroupSeller + u".تلفن دفتر"_s),
                           sms.ResolveDynamicTextEqual(WebServiceTexts::GroupSeller + u".توضیح"_s),
                           helpers.sellerProfiles().ProfileNames().at(1),
                           QString::number(helpers.sellerProfiles().SelectedCom())};
    };
    const QStringList before = answers();
    // The profile list entry is the profile number, a dot and a space, then its name. The address
    // label, not renamed by the sheet, answers with the page's default caption.
    EXPECT_EQ(before, (QStringList{u"14000000000"_s, u"فروشگاه دو\nپوشاک"_s, u"تلفن دفتر"_s, u"سایت"_s, u"نشانی"_s,
                                   u"021-777"_s, u"فروشگاه دو"_s, u"فروشنده کالا"_s, u"021-777"_s, u"پوشاک"_s,
                                   u"2. شعبه دو"_s, u"2"_s}));
    // The sheet's settings keep both headings, as they did when the pages kept them.
    ASSERT_TRUE(window->SaveSheetSettings().ok());
    TQVIniFiles sheetSettings;
    ASSERT_TRUE(sheetSettings.LoadFromFile(window->SheetSettingsPath()));
    QString heading;
    sheetSettings.ReadString(Durvan::SheetFormSection(), u"edtComCaption.Text"_s, QString(), heading);
    EXPECT_EQ(heading, u"فروشنده کالا"_s);
    sheetSettings.ReadString(Durvan::SheetFormSection(), u"edtCustCaption.Text"_s, QString(), heading);
    EXPECT_EQ(heading, invoice.HeaderValue(u"CustCaption"_s));

    // Clicking the seller tab builds the page, and every reading must stay the same as before.
    QTest::mouseClick(PageTabsOf(*window), Qt::LeftButton, {},
                      PageTabsOf(*window)->tabRect(TfrmDurvanMain::tsShoper).center());
    auto *page = window->findChild<SellerPage *>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(answers(), before);
    auto *box = control<QComboBox>(*window, u"cmbComSelect"_s);
    // Combo index is the profile number minus one: profile 2 sits at index 1, and index 0 selects
    // profile 1 further down.
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(box->itemText(1), u"2. شعبه دو"_s);
    // Only the chosen profile's name edit is visible; the other profiles' name edits stay hidden.
    EXPECT_TRUE(control<QWidget>(*window, u"edtCom2"_s)->isVisible());
    EXPECT_FALSE(control<QWidget>(*window, u"edtCom1"_s)->isVisible());
    EXPECT_EQ(control<QLineEdit>(*window, u"edtCom2"_s)->text(), u"شعبه دو"_s);
    EXPECT_EQ(control<QLineEdit>(*window, u"edtComBCode"_s)->text(), u"14000000000"_s);
    EXPECT_EQ(control<QPlainTextEdit>(*window, u"mmoComName"_s)->toPlainText(), u"فروشگاه دو\nپوشاک"_s);
    EXPECT_EQ(control<QLineEdit>(*window, u"edtComCaption"_s)->text(), u"فروشنده کالا"_s);
    EXPECT_EQ(control<QLabel>(*window, u"lblComTell"_s)->text(), u"تلفن دفتر"_s);
    EXPECT_EQ(control<QLabel>(*window, u"lblComWeb"_s)->text(), u"سایت"_s);
    // The "<Hide>" value written for the fax caption hides its label once the page applies the
    // sheet's captions.
    EXPECT_FALSE(control<QLabel>(*window, u"lblComFax"_s)->isVisible());

    // From now on the page is what is read and written: the box chooses for the invoice too.
    control<QLineEdit>(*window, u"edtComTell"_s)->setText(u"021-888"_s);
    EXPECT_EQ(names.Read(u"@ComTell"_s), u"021-888"_s);
    box->setCurrentIndex(0);
    EXPECT_EQ(helpers.sellerProfiles().SelectedCom(), 1);
    EXPECT_EQ(invoice.HeaderValue(u"SelectedCom"_s), u"1"_s);
    PageTabsOf(*window)->setCurrentIndex(0);
    // Coming back to the seller tab reuses the same page instead of building a second one.
    PageTabsOf(*window)->setCurrentIndex(TfrmDurvanMain::tsShoper);
    EXPECT_EQ(window->findChildren<SellerPage *>().size(), 1);
}

// Until the seller page is made, its captions are kept in a list: the list is the page's, each
// label naming the field it is the buddy of.
TEST_F(PartyPagesTest, TheSellerCaptionsWithoutThePageAreThePagesOwn)
{
    // The third argument is a one-entry list. The page is only read for its labels, each compared
    // by order with SellerLabels on name, caption and buddy name (empty when the label has no
    // buddy).
    SellerPage page(nullptr, {}, {u"https://tax"_s});
    const SellerLabels listed;
    ASSERT_EQ(listed.all().size(), page.labels().size());
    for (qsizetype i = 0; i < page.labels().size(); ++i)
    {
        const TShellLabel *shown = page.labels().at(i);
        const SellerLabel &held = listed.all().at(i);
        EXPECT_EQ(held.name, shown->objectName());
        EXPECT_EQ(held.text, shown->text()) << held.name.toStdString();
        EXPECT_EQ(held.field, shown->buddy() ? shown->buddy()->objectName() : QString()) << held.name.toStdString();
    }
}

// Each profile field shows in the control sheets address by the field's key and comes back from
// it as edited; the key's reference is the profile's, never the page's.
TEST_F(PartyPagesTest, TheSellerPageShowsEveryProfileFieldInItsNamedControl)
{
    // Two entries here, so the send-mode combo has more than one item when index 0 is chosen
    // below.
    SellerPage page(nullptr, {}, {u"https://tax"_s, u"https://sandbox"_s});
    SellerProfile value;
    int n = 0;
    // Each profile field has exactly one of a lines, text or number member pointer. Each field
    // gets a distinct short value, "ش" plus a counter, so a value landing in the wrong control
    // shows up.
    for (const Durvan::SellerProfileField &field : Durvan::SellerProfileFields())
    {
        // Short enough for the tax id's nine characters, and no two alike.
        const QString text = u"ش%1"_s.arg(++n);
        if (field.lines)
            value.*field.lines = {text, u"دوم"_s};
        else if (field.text)
            value.*field.text = text;
        else
            value.*field.number = 1;
    }
    // ShowProfile fills each control named by field.control(), through the Qt property named by
    // field.property(); the loop reads those properties back.
    page.ShowProfile(value);
    for (const Durvan::SellerProfileField &field : Durvan::SellerProfileFields())
    {
        const QObject *control = page.findChild<QObject *>(field.control());
        ASSERT_NE(control, nullptr) << field.key.toStdString();
        const QVariant shown = control->property(field.property().constData());
        if (field.lines)
            EXPECT_EQ(shown.toStringList(), value.*field.lines) << field.key.toStdString();
        else if (field.text)
            EXPECT_EQ(shown.toString(), value.*field.text) << field.key.toStdString();
        else
            EXPECT_EQ(shown.toInt(), value.*field.number) << field.key.toStdString();
    }
    // ReadProfile must leave keyReference alone: the preset value is copied into the expected
    // profile, so equality proves it survived and that every other field came back as shown.
    SellerProfile read;
    read.keyReference = u"secret:seller-key"_s;
    page.ReadProfile(read);
    value.keyReference = read.keyReference;
    EXPECT_EQ(read, value);

    // Editing controls directly must reach the next ReadProfile, checked for a text field and a
    // combo-backed number.
    page.findChild<QLineEdit *>(u"edtComTell"_s)->setText(u"021-1234"_s);
    page.findChild<QComboBox *>(u"cmbComTaxSendMode"_s)->setCurrentIndex(0);
    page.ReadProfile(read);
    EXPECT_EQ(read.phone, u"021-1234"_s);
    EXPECT_EQ(read.sendMode, 0);
}

TEST_F(PartyPagesTest, SwitchingWhileTheNumberMayChangeShowsTheNextNumberUnraised)
{
    {
        TQVIniFiles ini;
        // Part 0 is an incrementing counter with text 41, written under index 1 before the window
        // reads the options file.
        Durvan::NumberingParts parts{};
        parts[0] = {static_cast<int>(Durvan::TNumbering::ntIncrement), u"41"_s};
        Durvan::WriteNumberingParts(ini, 1, parts);
        ASSERT_TRUE(ini.SaveToFile(Durvan::OptionsIniPath()).ok());
    }
    auto window = makeWindow();
    MainWindowDocument *commands = helpers.documentCommands;
    ASSERT_NE(commands, nullptr);
    invoice.SetHeaderValue(u"Number"_s, u"7"_s);

    // While the number may not change by itself, switching profiles keeps the number already in
    // the header.
    commands->document().setCanAutoChangeNumber(false);
    helpers.sellerProfiles().SelectCom(2);
    EXPECT_EQ(invoice.Number(), u"7"_s) << "a number the user typed stays";

    commands->document().setCanAutoChangeNumber(true);
    MadePageOf(*window, TfrmDurvanMain::tsShoper);
    // Going to index 0 and then back to 1 makes the combo emit a change ending on profile 2, even
    // though profile 2 was already selected.
    control<QComboBox>(*window, u"cmbComSelect"_s)->setCurrentIndex(0);
    control<QComboBox>(*window, u"cmbComSelect"_s)->setCurrentIndex(1);
    EXPECT_EQ(helpers.sellerProfiles().SelectedCom(), 2);
    // The header shows the counter's next number as text, but the file still holds 41 afterwards,
    // so showing it did not raise the counter.
    EXPECT_EQ(invoice.Number(), u"41"_s);
    EXPECT_TRUE(commands->document().CanAutoChangeNumber());
    TQVIniFiles ini;
    ASSERT_TRUE(ini.LoadFromFile(Durvan::OptionsIniPath()).ok());
    EXPECT_EQ(Durvan::ReadNumberingParts(ini, 1)[0].text, u"41"_s) << "the counter did not move";
    // Only the chosen profile's name edit shows.
    EXPECT_FALSE(control<QWidget>(*window, u"edtCom2"_s)->isHidden());
    EXPECT_TRUE(control<QWidget>(*window, u"edtCom1"_s)->isHidden());
}

TEST_F(PartyPagesTest, TheKeyShowsOnlyAsItsPlaceholderAndTheProfileListFollowsItsNames)
{
    auto window = makeWindow();
    MadePageOf(*window, TfrmDurvanMain::tsShoper);
    auto *placeholder = control<QWidget>(*window, u"pnlComTaxKeyPlaceHolder"_s);
    ASSERT_NE(placeholder, nullptr);
    // The key itself is never shown: its placeholder panel is hidden relative to the window.
    EXPECT_FALSE(placeholder->isVisibleTo(window.get()));
    QSignalSpy renamed(&helpers.sellerProfiles(), &ISellerProfiles::profileNamesChanged);
    auto *name = control<QLineEdit>(*window, u"edtCom1"_s);
    name->setText(u"دفتر مرکزی"_s);
    // setText does not emit editingFinished, so it is emitted by hand. The rename must produce
    // exactly one profileNamesChanged and a "1. " prefixed entry in both the combo and the profile
    // list.
    emit name->editingFinished();
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_EQ(control<QComboBox>(*window, u"cmbComSelect"_s)->itemText(0), u"1. دفتر مرکزی"_s);
    EXPECT_EQ(helpers.sellerProfiles().ProfileNames().first(), u"1. دفتر مرکزی"_s);
}

TEST_F(PartyPagesTest, RenamingASellerLabelKeepsItForTheSheetAndReportTextsFindItsField)
{
    auto window = makeWindow();
    // Loading a sheet gives the renamed captions a sheet settings file to be written into.
    ASSERT_TRUE(window->LoadDurvanInterface(writeSheet()));
    MadePageOf(*window, TfrmDurvanMain::tsShoper);
    auto *label = control<QLabel>(*window, u"lblComTell"_s);
    // The rename action is looked up by name; the label's context menu request below decides which
    // label it renames.
    auto *rename = window->findChild<QAction *>(u"mnuChangeName"_s);
    ASSERT_NE(rename, nullptr);
    control<QLineEdit>(*window, u"edtComTell"_s)->setText(u"021-777"_s);
    // The name's label has no menu: its field is read by "نام" and "توضیح".
    EXPECT_NE(control<QLabel>(*window, u"lblComName"_s)->contextMenuPolicy(), Qt::CustomContextMenu);
    ASSERT_EQ(label->contextMenuPolicy(), Qt::CustomContextMenu);

    // Cancel keeps the caption.
    emit label->customContextMenuRequested(QPoint(2, 2));
    // The answerer is installed before the trigger. Cancel leaves the caption unchanged even
    // though text was typed, and one box was still asked.
    answerBoxes(Durvan::mrCancel, u"ignored"_s);
    rename->trigger();
    EXPECT_EQ(label->text(), u"تلفن"_s);
    ASSERT_EQ(boxes.size(), 1);
    // The box caption is the rename title followed by the current caption, and its label text is
    // the rename prompt.
    EXPECT_EQ(boxes.first(), Durvan::PartyTexts::RenameTitle() + u"تلفن | "_s + Durvan::PartyTexts::RenamePrompt());

    answerBoxes(Durvan::mrOk, u"تلفن دفتر"_s);
    rename->trigger();
    EXPECT_EQ(label->text(), u"تلفن دفتر"_s);
    TQVIniFiles sheet;
    ASSERT_TRUE(sheet.LoadFromFile(window->SheetSettingsPath()));
    QString stored;
    // The new caption is stored in the seller caption section under the label name plus
    // ".Caption".
    sheet.ReadString(Durvan::SellerCaptionSection(), u"lblComTell.Caption"_s, QString(), stored);
    EXPECT_EQ(stored, u"تلفن دفتر"_s);
    // Every caption the table keeps is written, each from its own label.
    QStringList written;
    // The section holds exactly as many keys as SellerCaptionKeys. Each key's part before the
    // first dot names its label, e.g. "lblComTell.Caption" gives "lblComTell", and the stored text
    // must equal that label's text.
    sheet.ReadSection(Durvan::SellerCaptionSection(), written);
    ASSERT_EQ(written.size(), Durvan::SellerCaptionKeys().size());
    for (const Durvan::PropertyStoreKey &key : Durvan::SellerCaptionKeys())
    {
        sheet.ReadString(Durvan::SellerCaptionSection(), key.key, QString(), stored);
        EXPECT_EQ(stored, control<QLabel>(*window, key.key.section(u'.', 0, 0))->text()) << key.key.toStdString();
    }
    QString value;
    // Lookup by the new caption and the "lblCom" prefix finds the phone field's value.
    EXPECT_TRUE(helpers.partyPages->GetValueByCaption(u"تلفن دفتر"_s, u"lblCom"_s, value));
    EXPECT_EQ(value, u"021-777"_s);
}

// The key dialog shows the files keys come in (.pem and .key as well as .txt) and all files.
TEST_F(PartyPagesTest, TheKeyDialogOffersKeyFilesAndAllFiles)
{
    auto window = makeWindow();
    MadePageOf(*window, TfrmDurvanMain::tsShoper);
    auto *load = control<QPushButton>(*window, u"btnLoadPKey"_s);
    ASSERT_NE(load, nullptr);
    load->click();
    ASSERT_EQ(fileDialogs.size(), 1);
    // The recorded entry is "title | filter"; the part after the first separator is the program's
    // filter, which QtFileFilter turns into Qt form before the pattern checks.
    const QString filter = Durvan::QtFileFilter(fileDialogs.first().section(u" | "_s, 1));
    EXPECT_TRUE(filter.contains(u"(*.pem *.key *.txt)"_s)) << filter.toStdString();
    EXPECT_TRUE(filter.contains(u"(*.*)"_s)) << filter.toStdString();
}

TEST_F(PartyPagesTest, PicturesAreChosenOrClearedAndTheProfileKeepsThem)
{
    auto window = makeWindow();
    MadePageOf(*window, TfrmDurvanMain::tsShoper);
    // Reads profile 1's section, with "(none)" as the default so a missing key differs from a
    // stored empty string. If the file cannot be loaded, the result is an empty string.
    const auto storedPicture = [](const QString &key) {
        TQVIniFiles ini;
        QString value;
        if (ini.LoadFromFile(Durvan::OptionsIniPath()).ok())
            ini.ReadString(Durvan::SellerProfileSection(1), key, u"(none)"_s, value);
        return value;
    };
    // Cancelling the dialog changes nothing.
    window->findChild<QAction *>(u"txtimgArmChoose"_s)->trigger();
    EXPECT_EQ(fileDialogs,
              QStringList{Durvan::PartyTexts::PictureTitle() + u" | "_s + Durvan::PartyTexts::PictureFilter()});
    EXPECT_TRUE(control<QLineEdit>(*window, u"txtimgArm"_s)->text().isEmpty());

    // Each choose action takes the file current at its trigger, so the logo and signature get
    // different paths, and both reach the options file at once.
    chosenFile = sheetFolder.filePath(u"logo.png"_s);
    window->findChild<QAction *>(u"txtimgArmChoose"_s)->trigger();
    chosenFile = sheetFolder.filePath(u"sign.png"_s);
    window->findChild<QAction *>(u"txtComEmzaChoose"_s)->trigger();
    EXPECT_EQ(control<QLineEdit>(*window, u"txtimgArm"_s)->text(), sheetFolder.filePath(u"logo.png"_s));
    EXPECT_EQ(storedPicture(u"txtimgArm.Text"_s), sheetFolder.filePath(u"logo.png"_s));
    EXPECT_EQ(storedPicture(u"txtComEmza.Text"_s), sheetFolder.filePath(u"sign.png"_s));

    // Clearing asks first: Cancel keeps the picture, OK empties the field and the profile.
    answerBoxes(Durvan::mrCancel);
    window->findChild<QAction *>(u"txtComEmzaClear"_s)->trigger();
    EXPECT_EQ(storedPicture(u"txtComEmza.Text"_s), sheetFolder.filePath(u"sign.png"_s));
    answerBoxes(Durvan::mrOk);
    window->findChild<QAction *>(u"txtComEmzaClear"_s)->trigger();
    EXPECT_TRUE(control<QLineEdit>(*window, u"txtComEmza"_s)->text().isEmpty());
    EXPECT_EQ(storedPicture(u"txtComEmza.Text"_s), QString());
    EXPECT_EQ(storedPicture(u"txtimgArm.Text"_s), sheetFolder.filePath(u"logo.png"_s));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.first(),
              Durvan::PartyTexts::ClearFieldCaption() + u" | "_s + Durvan::PartyTexts::ClearFieldQuestion());
}

TEST_F(PartyPagesTest, AProfilesNameComesWithoutBlankLinesAroundIt)
{
    {
        TQVIniFiles ini;
        const QString section = Durvan::SellerProfileSection(2);
        // Blank lines before and after the name are stored on purpose, five lines in all, counted
        // by Lines_Count.
        const QStringList lines{QString(), u"فروشگاه دو"_s, u"پوشاک"_s, QString(), QString()};
        ini.WriteInteger(section, u"mmoComName.Lines_Count"_s, qint32(lines.size()));
        for (int i = 0; i < lines.size(); ++i)
            ini.WriteString(section, u"mmoComName.Lines[%1]"_s.arg(i), lines.at(i));
        ASSERT_TRUE(ini.SaveToFile(Durvan::OptionsIniPath()).ok());
    }
    auto window = makeWindow();
    helpers.sellerProfiles().SelectCom(2);
    MadePageOf(*window, TfrmDurvanMain::tsShoper);
    // The memo shows the name without the surrounding blank lines, and the name caption answers
    // with its first non-blank line.
    EXPECT_EQ(control<QPlainTextEdit>(*window, u"mmoComName"_s)->toPlainText(), u"فروشگاه دو\nپوشاک"_s);
    QString name;
    EXPECT_TRUE(helpers.partyPages->GetValueByCaption(u"نام"_s, u"lblCom"_s, name));
    EXPECT_EQ(name, u"فروشگاه دو"_s);
}

// A sheet without tables gives the editing page to its fields: they start just below the customer
// strip, whichever height the strip has, and it never covers them.
TEST_F(PartyPagesTest, WithoutTablesTheFieldsStartBelowTheStrip)
{
    auto window = makeWindow();
    const QString pack = sheetFolder.filePath(u"NOTABLES01.qvd"_s);
    // A pack with a summary panel and one end calculation but no table, so the summary fields take
    // the editing page.
    SheetPackTest::WriteFile(pack, SheetPackTest::PackBytes(uR"([Info]
Name=No tables
GID=NOTABLES01
[Settings]
SH_SummaryPanel=true
AppBuild=1007
[EndCalcs]
Count=1
name0=pay
cap0=Pay
)"_s));
    ASSERT_TRUE(window->LoadDurvanInterface(pack));
    window->show();
    auto *strip = control<QWidget>(*window, u"pnlTopEdit"_s);
    auto *fields = control<QWidget>(*window, u"pnlSummary"_s);
    ASSERT_TRUE(fields->isVisible());
    for (const bool compact : {true, false})
    {
        window->actions().actHideTopCustInfo->setChecked(compact);
        // Lets the layout react to the fold before positions are measured.
        QApplication::processEvents();
        // Both positions are mapped into window coordinates. The fields' top must be at or below
        // the strip's bottom, with at most a 12-pixel gap, in both the folded and unfolded
        // heights.
        const int stripBottom = strip->mapTo(window.get(), QPoint(0, strip->height())).y();
        const int fieldsTop = fields->mapTo(window.get(), QPoint(0, 0)).y();
        EXPECT_EQ(strip->height(), compact ? 29 : 56);
        EXPECT_GE(fieldsTop, stripBottom) << compact;
        EXPECT_LE(fieldsTop - stripBottom, 12) << compact;
        // When DURVAN_PICTURES names a folder, a picture of each state is saved there for
        // inspection.
        if (const QByteArray folder = qgetenv("DURVAN_PICTURES"); !folder.isEmpty())
            window->grab().save(QString::fromLocal8Bit(folder) + u"/no-tables-strip-%1.png"_s.arg(compact));
    }
}

TEST_F(PartyPagesTest, BothTabsInBothThemesWithNothingCut)
{
    for (const bool dark : {false, true})
    {
        // A fresh window for each theme; the seller page is built first, so all three tabs can be
        // visited.
        auto window = makeWindow(dark);
        MadePageOf(*window, TfrmDurvanMain::tsShoper);
        // Long name and address values, so cut-off captions or boxes would show up.
        invoice.SetHeaderValue(u"CustName"_s, u"شرکت بازرگانی نمونه پارس"_s);
        invoice.SetHeaderValue(u"CustAdr"_s, u"تهران، خیابان ولیعصر، کوچه نهم، پلاک ۱۲"_s);
        control<QPlainTextEdit>(*window, u"mmoComName"_s)->setPlainText(u"فروشگاه یک\nلوازم التحریر"_s);
        for (const int page : {TfrmDurvanMain::tsCustumer, TfrmDurvanMain::tsShoper, TfrmDurvanMain::tsDurvan})
        {
            PageTabsOf(*window)->setCurrentIndex(page);
            const QImage picture = window->grab().toImage();
            EXPECT_EQ(control<QPlainTextEdit>(*window, u"mmoComName"_s)->toPlainText(), u"فروشگاه یک\nلوازم التحریر"_s);
            EXPECT_EQ(picture.size(), QSize(1366, 768));
            // Every caption of the page shows whole.
            for (const QLabel *label : PagesOf(*window)->widget(page)->findChildren<QLabel *>())
            {
                // Only visible, non-empty, non-wrapping labels are checked against their minimum
                // size hint's width.
                if (label->isVisibleTo(window.get()) && !label->text().isEmpty() && !label->wordWrap())
                {
                    EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->objectName().toStdString();
                }
            }
            // and every box stands at its full height.
            for (const QWidget *box : PagesOf(*window)->widget(page)->findChildren<QWidget *>())
            {
                // Only named line and plain-text edits that are visible on the customer and seller
                // pages must have at least their minimum height.
                if ((qobject_cast<const QLineEdit *>(box) || qobject_cast<const QPlainTextEdit *>(box))
                    && !box->objectName().isEmpty() && box->isVisibleTo(window.get())
                    && page != TfrmDurvanMain::tsDurvan)
                {
                    EXPECT_GE(box->height(), std::max(box->minimumHeight(), box->minimumSizeHint().height()))
                        << box->objectName().toStdString();
                }
            }
            const QByteArray folder = qgetenv("DURVAN_PICTURES");
            if (!folder.isEmpty())
                picture.save(QString::fromLocal8Bit(folder)
                             + u"/party-page%1-%2.png"_s.arg(page).arg(dark ? u"dark"_s : u"light"_s));
        }
        // After the dark pass, the dark switch is triggered again, switching the theme
        // makeWindow(true) turned on back off.
        if (dark)
            window->actions().actDarkMode->trigger();
    }
}

// The strip above the grid folds its summary away by the program's setting; a load of the
// settings or any switch that writes it folds it, not only the ribbon's switch.
TEST_F(PartyPagesTest, TheStripFoldsByItsSetting)
{
    auto window = makeWindow();
    window->show();
    auto *strip = control<QWidget>(*window, u"pnlTopEdit"_s);
    ASSERT_NE(strip, nullptr);
    for (const bool hidden : {true, false})
    {
        // Writes the fold setting through the settings object instead of the ribbon action, and
        // the strip must still follow it after events run.
        Durvan::WriteSwitch(window->settings(), &MainSettings::hideTopCustInfoChanged, hidden);
        QApplication::processEvents();
        EXPECT_EQ(strip->height(), hidden ? 29 : 56) << hidden;
    }
}

// The heading boxes of both pages show whether the printout carries the party's block, as the
// sheet's print settings hold it, and a click sets the ribbon's switch.
TEST_F(PartyPagesTest, TheHeadingBoxesShowTheirPrintSettingAndSetTheSwitch)
{
    SheetPrintSettings print;
    QAction customerSwitch;
    QAction sellerSwitch;
    for (QAction *action : {&customerSwitch, &sellerSwitch})
        action->setCheckable(true);
    CustomerPage customer(
        invoice, nullptr, &customerSwitch,
        SettingSwitch(print, &SheetPrintSettings::ShowCustInfo, &SheetPrintSettings::showCustInfoChanged), nullptr);
    SellerPage seller(&sellerSwitch,
                      SettingSwitch(print, &SheetPrintSettings::ShowComInfo, &SheetPrintSettings::showComInfoChanged),
                      {u"https://tax"_s});
    auto *customerBox = customer.findChild<QCheckBox *>(u"chkShowCustInfo"_s);
    auto *sellerBox = seller.findChild<QCheckBox *>(u"chkShowComInfo"_s);
    ASSERT_NE(customerBox, nullptr);
    ASSERT_NE(sellerBox, nullptr);
    // Both boxes start checked from the setting's default, though the actions are unchecked.
    EXPECT_TRUE(customerBox->isChecked()) << "the setting's default, whatever the switch shows";
    EXPECT_TRUE(sellerBox->isChecked());

    // Writing one setting changes only its own page's box.
    Durvan::WriteSwitch(print, &SheetPrintSettings::showCustInfoChanged, false);
    EXPECT_FALSE(customerBox->isChecked());
    EXPECT_TRUE(sellerBox->isChecked());
    Durvan::WriteSwitch(print, &SheetPrintSettings::showComInfoChanged, false);
    EXPECT_FALSE(sellerBox->isChecked());

    // Clicking the box checks its switch action; per the message, the switch in turn sets the
    // setting.
    customerBox->click();
    EXPECT_TRUE(customerSwitch.isChecked()) << "the box sets the switch, which sets the setting";
}
