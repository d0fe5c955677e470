/*
 * Tests the customer and seller pages of the main window. The edits are bound both ways to the
 * invoice header, and the strip above the grid sums up the customer. Report dynamic texts resolve
 * seller and customer fields by caption. Switching seller profiles applies numbering, the tax key
 * shows only as a placeholder, and the layout is checked in both themes. makeWindow builds a new
 * window each time with the fixture's invoice, state, prompts and a SecretStore, and switches it
 * to dark mode when asked. The window is never shown, so visibility is tested with isHidden and
 * isVisibleTo, and pictures come from grab.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QApplication>

#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "sheet/Invoice.h"
#include "sheet/TemplateTexts.h"
#include "sheet/TemplateVariables.h"
#include "shell/Numbering.h"
#include "shell/PartyTexts.h"
#include "shell/ReportWindowValues.h"
#include "shell/SellerProfiles.h"
#include "shell/StartupParams.h"
#include "shell/widgets/MainWindowDocument.h"
#include "shell/widgets/PartyPages.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "sheet/DurvanDocument.h"
#include "ShellFakes.h"
#include "ShellWidgetFakes.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
class PartyPagesTest : public ::testing::Test
{
protected:
    void SetUp() override { FreshSettingsFolder(); }

    std::unique_ptr<TfrmDurvanMain> makeWindow(bool dark = false)
    {
        TShellServices services;
        services.Secrets = &secrets;
        services.TaxProductionAddress = u"https://tp.tax.gov.ir/requestsmanager"_s;
        auto window = std::make_unique<TfrmDurvanMain>(std::move(services), invoice, state, prompts, nullptr, false);
        // The window is left unmaximised so that the 1366×768 resize is the size used for the
        // layout checks and the pictures.
        window->setWindowState(Qt::WindowNoState);
        window->resize(1366, 768);
        // Dark mode is reached the same way a user reaches it, through actDarkMode.
        if (dark)
            window->action(u"actDarkMode"_s)->trigger();
        return window;
    }

    template <typename T>
    static T *control(const TfrmDurvanMain &window, const QString &name)
    {
        // Returns nullptr when no child has that name and type; call sites that dereference
        // directly rely on the control existing.
        return window.findChild<T *>(name);
    }

    ProgramLook look;
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    QTemporaryDir secretFolder;
    // secretFolder is declared just above, so its temporary path exists when secrets is built from
    // it.
    SecretStore secrets{secretFolder.path(), SecretStore::Backend::OwnerOnlyFiles};
};
} // namespace

TEST_F(PartyPagesTest, TheCustomerFieldsAreTheInvoicesAndReportTextsFindThemByCaption)
{
    auto window = makeWindow();
    auto *name = control<QLineEdit>(*window, u"edtCustName"_s);
    ASSERT_NE(name, nullptr);
    name->setText(u"شرکت نمونه"_s);
    // Typing in the edit writes the header value, and SetHeaderValue below updates the edit and
    // the combo, so the binding runs both ways.
    EXPECT_EQ(invoice.HeaderValue(u"CustName"_s), u"شرکت نمونه"_s);
    control<QLineEdit>(*window, u"edtCustCompany"_s)->setText(u"هلدینگ"_s);
    EXPECT_EQ(invoice.HeaderValue(u"CustCompany"_s), u"هلدینگ"_s);
    invoice.SetHeaderValue(u"CustTell"_s, u"021-555"_s);
    invoice.SetHeaderValue(u"CustType"_s, u"حقوقی"_s);
    EXPECT_EQ(control<QLineEdit>(*window, u"edtCustTell"_s)->text(), u"021-555"_s);
    EXPECT_EQ(control<QComboBox>(*window, u"cmbCustType"_s)->currentText(), u"حقوقی"_s);

    // The strip above the grid: the name and the first fact that is set.
    EXPECT_EQ(control<QLabel>(*window, u"lblTopCustName"_s)->text(), u"شرکت نمونه"_s);
    // With both company and phone set, the extra-info label ends with the phone, written as " :
    // 021-555".
    EXPECT_TRUE(control<QLabel>(*window, u"lblTopCustExInfo"_s)->text().endsWith(u" : 021-555"_s));
    window->action(u"actHideTopCustInfo"_s)->setChecked(true);
    // Hiding the customer info brings the top panel down to 29 px, and showing it again brings the
    // panel back to 56 px.
    EXPECT_EQ(control<QWidget>(*window, u"pnlTopEdit"_s)->height(), 29);
    window->action(u"actHideTopCustInfo"_s)->setChecked(false);
    EXPECT_EQ(control<QWidget>(*window, u"pnlTopEdit"_s)->height(), 56);

    // Report texts: "مشتری." and "مشخصات." reach the fields through their captions.
    control<QLineEdit>(*window, u"edtComTell"_s)->setText(u"021-777"_s);
    control<QPlainTextEdit>(*window, u"mmoComName"_s)->setPlainText(u"فروشگاه یک\nلوازم التحریر"_s);
    TemplateVariables &templates = invoice.Templates();
    // The key is a fixed prefix plus the field's caption; the seller's name and description are
    // the first and second lines of mmoComName.
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_CUSTOMER + u"نام"_s), u"شرکت نمونه"_s);
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_CUSTOMER + u"تلفن"_s), u"021-555"_s);
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_SELLER + u"تلفن"_s), u"021-777"_s);
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_SELLER + u"نام"_s), u"فروشگاه یک"_s);
    EXPECT_EQ(templates.ResolveDynamicTextEqual(Durvan::TemplateTexts::DYNAMIC_SELLER + u"توضیح"_s),
              u"لوازم التحریر"_s);

    // Clearing leaves the customer type and the heading.
    window->partyPages().ClearCustInfo();
    EXPECT_EQ(invoice.HeaderValue(u"CustName"_s), QString());
    EXPECT_EQ(invoice.HeaderValue(u"CustCompany"_s), QString());
    EXPECT_EQ(invoice.HeaderValue(u"CustType"_s), u"حقوقی"_s);
    EXPECT_EQ(control<QLabel>(*window, u"lblTopCustName"_s)->text(), QString());
}

TEST_F(PartyPagesTest, SwitchingWhileTheNumberMayChangeShowsTheNextNumberUnraised)
{
    {
        // The numbering parts are saved before the window is built, so the window starts with the
        // increment counter at "41".
        TQVIniFiles ini;
        Durvan::NumberingParts parts{};
        parts[0] = {static_cast<int>(Durvan::TNumbering::ntIncrement), u"41"_s};
        Durvan::WriteNumberingParts(ini, 1, parts);
        ASSERT_TRUE(ini.SaveToFile(Durvan::OptionsIniPath()).ok());
    }
    auto window = makeWindow();
    MainWindowDocument *commands = window->documentCommands();
    ASSERT_NE(commands, nullptr);
    invoice.SetHeaderValue(u"Number"_s, u"7"_s);

    // While auto-change is off, switching profiles must leave the typed "7" alone.
    commands->document().setCanAutoChangeNumber(false);
    window->sellerProfiles().SelectCom(2);
    EXPECT_EQ(invoice.Number(), u"7"_s) << "a number the user typed stays";

    commands->document().setCanAutoChangeNumber(true);
    // Setting index 0 first makes the move to index 1 a real change, so the switch runs; combo
    // index 1 is profile 2.
    control<QComboBox>(*window, u"cmbComSelect"_s)->setCurrentIndex(0);
    control<QComboBox>(*window, u"cmbComSelect"_s)->setCurrentIndex(1);
    EXPECT_EQ(window->SelectedCom(), 2);
    // The invoice shows 41 while the saved counter is still 41: the next number is displayed
    // without raising the counter.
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
    auto *placeholder = control<QWidget>(*window, u"pnlComTaxKeyPlaceHolder"_s);
    ASSERT_NE(placeholder, nullptr);
    // isVisibleTo answers against the window itself, so it works without showing the window.
    EXPECT_FALSE(placeholder->isVisibleTo(window.get()));
    QSignalSpy renamed(&window->sellerProfiles(), &ISellerProfiles::profileNamesChanged);
    auto *name = control<QLineEdit>(*window, u"edtCom1"_s);
    name->setText(u"دفتر مرکزی"_s);
    // setText does not emit editingFinished, so it is emitted by hand to trigger the rename.
    emit name->editingFinished();
    EXPECT_EQ(renamed.count(), 1);
    // Profile entries read "number. name" and count from 1.
    EXPECT_EQ(control<QComboBox>(*window, u"cmbComSelect"_s)->itemText(0), u"1. دفتر مرکزی"_s);
    EXPECT_EQ(window->sellerProfiles().ProfileNames().first(), u"1. دفتر مرکزی"_s);
}

TEST_F(PartyPagesTest, BothTabsInBothThemesWithNothingCut)
{
    for (const bool dark : {false, true})
    {
        auto window = makeWindow(dark);
        invoice.SetHeaderValue(u"CustName"_s, u"شرکت بازرگانی نمونه پارس"_s);
        invoice.SetHeaderValue(u"CustAdr"_s, u"تهران، خیابان ولیعصر، کوچه نهم، پلاک ۱۲"_s);
        control<QPlainTextEdit>(*window, u"mmoComName"_s)->setPlainText(u"فروشگاه یک\nلوازم التحریر"_s);
        // The tsDurvan page is checked for labels only; the box-height check below skips it.
        for (const int page : {TfrmDurvanMain::tsCustumer, TfrmDurvanMain::tsShoper, TfrmDurvanMain::tsDurvan})
        {
            window->pageTabs()->setCurrentIndex(page);
            // grab renders the unshown window at its resized size, which the next check compares
            // with 1366×768.
            const QImage picture = window->grab().toImage();
            EXPECT_EQ(control<QPlainTextEdit>(*window, u"mmoComName"_s)->toPlainText(), u"فروشگاه یک\nلوازم التحریر"_s);
            EXPECT_EQ(picture.size(), QSize(1366, 768));
            // Every caption of the page shows whole.
            for (const QLabel *label : window->pages()->widget(page)->findChildren<QLabel *>())
            {
                // Hidden, empty and word-wrapped labels are skipped; each other label must be at
                // least as wide as its minimum size hint.
                if (label->isVisibleTo(window.get()) && !label->text().isEmpty() && !label->wordWrap())
                {
                    EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->objectName().toStdString();
                }
            }
            // and every box stands at its full height.
            for (const QWidget *box : window->pages()->widget(page)->findChildren<QWidget *>())
            {
                // Only named line edits and plain text edits are measured, against the larger of
                // their minimum height and minimum hint height.
                if ((qobject_cast<const QLineEdit *>(box) || qobject_cast<const QPlainTextEdit *>(box))
                    && !box->objectName().isEmpty() && box->isVisibleTo(window.get()) && page != TfrmDurvanMain::tsDurvan)
                {
                    EXPECT_GE(box->height(), std::max(box->minimumHeight(), box->minimumSizeHint().height()))
                        << box->objectName().toStdString();
                }
            }
            // Pictures are saved only when DURVAN_PICTURES is set, named by the page value and the
            // theme.
            const QByteArray folder = qgetenv("DURVAN_PICTURES");
            if (!folder.isEmpty())
                picture.save(QString::fromLocal8Bit(folder)
                             + u"/party-page%1-%2.png"_s.arg(page).arg(dark ? u"dark"_s : u"light"_s));
        }
        // Triggering actDarkMode again undoes the switch that makeWindow made for the dark pass.
        if (dark)
            window->action(u"actDarkMode"_s)->trigger();
    }
}
