// The card-pay button in the main window: its menu, the sheet's own device and switch, F12, and
// its look.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>

#include "../sheet/SheetPackTestSupport.h"
#include "BrowserTestSupport.h"
#include "CardPayTestSupport.h"
#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "app/MainWindowWiring.h"
#include "cardpay/CardPayController.h"
#include "cardpay/CardPayDevices.h"
#include "cardpay/CardPayTexts.h"
#include "cardpay/widgets/CardPayButton.h"
#include "cardpay/widgets/UnitfrmCardPaySettings.h"
#include "foundation/DurvanDefines.h"
#include "foundation/SettingSwitch.h"
#include "foundation/widgets/QVColorButton.h"
#include "sheet/Invoice.h"
#include "shell/SheetSwitches.h"
#include "shell/cardpay/widgets/MainWindowCardPay.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::CardPayTexts;

namespace
{
// Builds the smallest sheet these tests load: the gid appears as both name suffix and GID, with a
// three-column goods table, one end calculation and the summary panel on.
QString sheetConfig(const QString &gid)
{
    // Every %1 in the raw string takes the same gid through a single arg call.
    return uR"([Info]
Name=Card %1
GID=%1
[Settings]
SH_SummaryPanel=true
AppBuild=1007
[Table]
Caption=Goods
Cols=3
name0=radif
name1=sharh
name2=price
[EndCalcs]
Count=1
name0=pay
cap0=Pay
)"_s.arg(gid);
}

// Builds a main window in a fresh settings folder, with a fake card-pay engine whose calls go into
// log and a web-page opener that only records URLs in pages.
class CardPayWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts from its own settings folder, which writeDevice later writes device
        // files into.
        FreshSettingsFolder();
        TShellServices services;
        // The window creates and owns the engine; engine keeps only a raw pointer to it and stays
        // null until the window asks for one.
        services.CreateCardPayEngine = [this] {
            auto made = std::make_unique<FakeCardPayEngine>(&log);
            engine = made.get();
            return std::unique_ptr<ICardPayEngine>(std::move(made));
        };
        // Pages are recorded rather than opened, for AddDeviceAndHelpOpenTheirPages.
        services.OpenWebPage = [this](const QString &url) { pages.append(url); };
        // Member order matters: window is declared after invoice, state, prompts, log and answers,
        // so it is destroyed before any of them.
        MadeMainWindow made = MakeMainWindow(std::move(services), invoice, state, prompts);
        window = std::move(made.window);
        helpers = made.helpers;
        // A fixed size, so menu placement and the saved pictures do not rest on default geometry.
        window->resize(1366, 768);
    }

    // Packs the sheet for gid into dir as <gid>.qvd and returns the path for LoadDurvanInterface.
    QString writeSheet(const QString &gid)
    {
        const QString path = dir.path() + u'/' + gid + u".qvd"_s;
        SheetPackTest::WriteFile(path, SheetPackTest::PackBytes(sheetConfig(gid)));
        return path;
    }

    // Valid only after SetUp has filled helpers.
    CardPayButton &button() { return *helpers.cardPay->button(); }

    // Object names of the button's menu actions, in the order the menu holds them.
    QStringList menuNames()
    {
        QStringList names;
        for (QAction *action : button().menu()->actions())
            names.append(action->objectName());
        return names;
    }

    // Object name of the first checked device item, or an empty string when none is checked.
    QString checkedDevice()
    {
        for (QAction *item : button().deviceItems())
        {
            if (item->isChecked())
                return item->objectName();
        }
        return {};
    }

    // Writes a settings file for one device, telling the file writer every terminal key the engine
    // offers; engine must already exist.
    void writeDevice(const QString &key, int port, const QString &ip)
    {
        QStringList keys;
        for (const TQVPCPosTerminalsItem &terminal : engine->terminals)
            keys.append(terminal.Key);
        TQVPOSData data;
        data.Key = key;
        data.Port = port;
        data.IP = ip;
        // ASSERT_TRUE in a void helper ends only this helper on failure, not the calling test.
        ASSERT_TRUE(CardPayDeviceFiles(Durvan::GetSettingsFolder(), keys).Write(data).ok());
    }

    ProgramLook look;
    QTemporaryDir dir;
    QStringList log;
    QStringList pages;
    Durvan::TStartupState state;
    FakePrompts prompts;
    // A device chosen without settings asks for them: the tests cancel.
    CardPayDialogAnswers answers{[](TfrmCardPaySettings &dialog) { dialog.btnCancelClick(); }};
    // Non-owning; set by CreateCardPayEngine.
    FakeCardPayEngine *engine = nullptr;
    Invoice invoice;
    std::unique_ptr<TfrmDurvanMain> window;
    MainWindowHelpers helpers;
};
} // namespace

TEST_F(CardPayWindow, MenuOffersTheDevicesLastFirstAboveItsOwnEntries)
{
    // Before a sheet: no devices, no settings, and nothing to charge.
    window->UpdateEnables();
    EXPECT_EQ(button().payButton()->Caption(), Texts::NoDeviceChosen());
    EXPECT_FALSE(button().settingsButton()->isEnabled());
    EXPECT_FALSE(button().payButton()->isEnabled());
    // F12 is bound to paying before any sheet is loaded.
    EXPECT_EQ(window->actions().actCardPayDoPay->shortcut(), QKeySequence(Qt::Key_F12));

    ASSERT_TRUE(window->LoadDurvanInterface(writeSheet(u"CARDSHEETA"_s)));
    QStringList expected;
    for (const TQVPCPosTerminalsItem &terminal : engine->terminals)
        expected.prepend(u"mnu_pcpos_"_s + terminal.Key);
    // The menu's own entries follow the device items.
    expected << u"mnuCardPayLine"_s << u"actCardPayConverToRial"_s << u"mnuCardPayRefreshDevice"_s
             << u"mnuCardPayHelp"_s;
    EXPECT_EQ(menuNames(), expected);
    // With no saved choice, the engine's first terminal is checked and its name becomes the pay
    // button's caption.
    EXPECT_EQ(checkedDevice(), u"mnu_pcpos_mellat"_s);
    EXPECT_EQ(button().payButton()->Caption(), engine->terminals.first().Name);
    EXPECT_TRUE(button().settingsButton()->isEnabled());
    EXPECT_TRUE(button().payButton()->isEnabled());

    // The device items are radio items: one checked at a time.
    button().deviceItems().at(2)->trigger(); // top down: irankish, mabnacard, mehr
    EXPECT_EQ(checkedDevice(), u"mnu_pcpos_mehr"_s);
    // It has no settings yet: the notice, then the dialog, cancelled here.
    EXPECT_EQ(answers.boxes, QStringList{Texts::NoSettingsYet()});
    EXPECT_EQ(answers.settingsDialogs, 1);
    // Seven device items, and after the trigger only the one at index 2 is checked.
    EXPECT_EQ(button().deviceItems().size(), 7);
    for (QAction *item : button().deviceItems())
        EXPECT_EQ(item->isChecked(), item == button().deviceItems().at(2));
}

TEST_F(CardPayWindow, EachSheetKeepsItsOwnDeviceAndToman)
{
    // A device file saved before either sheet is loaded; choosing that device later must hand its
    // IP and port to the engine.
    writeDevice(u"parsian"_s, 5000, u"10.0.0.9"_s);
    const QString sheetA = writeSheet(u"CARDSHEETA"_s);
    const QString sheetB = writeSheet(u"CARDSHEETB"_s);
    ASSERT_TRUE(window->LoadDurvanInterface(sheetA));
    // Switched in the card-pay menu: the window's switch follows.
    QAction *toman = button().menu()->findChild<QAction *>(u"actCardPayConverToRial"_s);
    ASSERT_NE(toman, nullptr);
    toman->trigger();
    EXPECT_TRUE(window->actions().actCardPayConverToRial->isChecked());
    // Picks the device that has a saved file, so its address reaches the engine.
    for (QAction *item : button().deviceItems())
    {
        if (item->objectName() == u"mnu_pcpos_parsian"_s)
            item->trigger();
    }
    EXPECT_EQ(engine->host, u"10.0.0.9"_s);

    // A sheet without settings of its own: no switch left over, and the first device.
    ASSERT_TRUE(window->LoadDurvanInterface(sheetB));
    EXPECT_FALSE(window->actions().actCardPayConverToRial->isChecked());
    EXPECT_FALSE(toman->isChecked());
    EXPECT_EQ(checkedDevice(), u"mnu_pcpos_mellat"_s);
    EXPECT_EQ(engine->selected.Key, u"mellat"_s);
    EXPECT_TRUE(engine->host.isEmpty());

    // Reloading sheet A brings back its switch and its device, port included.
    ASSERT_TRUE(window->LoadDurvanInterface(sheetA));
    EXPECT_TRUE(window->actions().actCardPayConverToRial->isChecked());
    EXPECT_EQ(checkedDevice(), u"mnu_pcpos_parsian"_s);
    EXPECT_EQ(engine->host, u"10.0.0.9"_s);
    EXPECT_EQ(engine->port, 5000);
    // None of the switching went through the window's prompts.
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(CardPayWindow, AddDeviceAndHelpOpenTheirPages)
{
    // Add-device goes through services.OpenWebPage, recorded in pages; help goes through the
    // browser, recorded by BrowserTest.
    window->actions().actCardPayAddDevice->trigger();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().endsWith(u"/docs/durvan/pcpos.html"_s));

    // Recording spans only the help trigger, so exactly one URL is expected.
    BrowserTest::recordOpenedUrls();
    button().menu()->findChild<QAction *>(u"mnuCardPayHelp"_s)->trigger();
    BrowserTest::stopRecording();
    ASSERT_EQ(BrowserTest::openedUrls().size(), 1);
    EXPECT_EQ(BrowserTest::openedUrls().first().fileName(), u"cardpay.html"_s);
}

TEST_F(CardPayWindow, ButtonMenuAndProgressInBothThemes)
{
    ASSERT_TRUE(window->LoadDurvanInterface(writeSheet(u"CARDSHEETA"_s)));
    // Pictures are saved only when DURVAN_PICTURES names a folder; otherwise the loop only checks.
    const QByteArray folder = qgetenv("DURVAN_PICTURES");
    window->actions().actCardPayConverToRial->setChecked(true);
    // The same checks run in the light theme, then in the dark one.
    for (const bool dark : {false, true})
    {
        // trigger flips a checkable action, so it is called only when the state differs from the
        // wanted one.
        if (window->actions().actDarkMode->isChecked() != dark)
            window->actions().actDarkMode->trigger();
        window->show();
        CardPayController &pay = helpers.cardPay->controller();
        // Drives the controller with a connecting status; the button must then show its progress
        // panel and cancel button.
        pay.handleStatus(TQVPCPOSStatus::pcpConnecting, u"درحال اتصال به کارتخوان"_s);
        EXPECT_FALSE(button().progressPanel()->isHidden());
        EXPECT_FALSE(button().cancelButton()->isHidden());
        const QImage withProgress = window->grab().toImage();
        // The panel's text is shown whole.
        EXPECT_GE(button().progressText()->width(), button().progressText()->sizeHint().width());
        // A ready status hides the panel again before the menu is opened.
        pay.handleStatus(TQVPCPOSStatus::pcpReady, u"ارتباط پایان یافت"_s);
        EXPECT_TRUE(button().progressPanel()->isHidden());

        button().PopupMenu();
        QMenu *menu = button().menu();
        EXPECT_TRUE(menu->isVisible());
        // Its right edge at the button's right, below the button, or above it where the screen
        // has no room below (the button sits at the window's foot).
        const QRect payButton(button().payButton()->mapToGlobal(QPoint(0, 0)), button().payButton()->size());
        // Both rectangles are in global coordinates, so right edges compare directly.
        EXPECT_EQ(menu->geometry().right(), payButton.right());
        // QRect's bottom is top + height - 1, hence the + 1: a button at y 700 with height 30 has
        // bottom 729, so a menu below starts at 730.
        EXPECT_TRUE(menu->geometry().top() == payButton.bottom() + 1
                    || menu->geometry().bottom() + 1 == payButton.top())
            << menu->geometry().top() << " " << menu->geometry().bottom() << " " << payButton.top();
        // The window with the menu open over it, as the user sees them.
        QImage withMenu = window->grab().toImage();
        {
            QPainter painter(&withMenu);
            // The menu is its own top-level window and is missing from the window's grab, so it is
            // painted on at its position mapped into window coordinates.
            painter.drawImage(window->mapFromGlobal(menu->pos()), menu->grab().toImage());
        }
        const QImage strip = button().grab().toImage();
        menu->hide();
        if (!folder.isEmpty())
        {
            // Names such as cardpay-dark-menu.png, one set per theme.
            const QString prefix =
                QDir(QString::fromLocal8Bit(folder)).filePath(dark ? u"cardpay-dark"_s : u"cardpay-light"_s);
            withProgress.save(prefix + u"-progress.png"_s);
            withMenu.save(prefix + u"-menu.png"_s);
            strip.save(prefix + u"-button.png"_s);
        }
    }
}

// The menu's toman entry shows the sheet's setting: a sheet's settings loaded or a switch
// elsewhere that writes it ticks the entry.
TEST_F(CardPayWindow, TheMenusTomanEntryShowsTheSheetsSetting)
{
    QAction *toman = button().menu()->findChild<QAction *>(u"actCardPayConverToRial"_s);
    ASSERT_NE(toman, nullptr);
    // Both on and off are written, so an entry stuck in either state fails.
    for (const bool on : {true, false})
    {
        // Writes the sheet switch through its change signal; the menu entry must follow it without
        // any trigger.
        Durvan::WriteSwitch(window->sheetSwitches(), &SheetSwitches::cardPayConverToRialChanged, on);
        EXPECT_EQ(toman->isChecked(), on);
    }
}
