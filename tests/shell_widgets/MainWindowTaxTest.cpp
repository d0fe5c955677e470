/*
 * Builds a real main window with the tax wiring, backed by a secret store in a temporary home, and
 * drives the tax send and status actions through a document's states. Each refused send must leave
 * exactly one message in the fake prompts. Tax results are then added to file options attached to
 * the invoice, and UpdateEnables is called after every change, since the status action is only
 * refreshed then.
 */
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "app/MainWindowWiring.h"
#include "app/TaxWiring.h"
#include "foundation/SecretStore.h"
#include "sheet/DurvanFileOptions.h"
#include "sheet/Invoice.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;

// The ribbon's tax commands as the program wires them: the send refuses what is not ready, in
// order, and the status action follows the results the document holds.
TEST(MainWindowTax, SendRefusesAndStatusFollowsTheDocument)
{
    DurvanTest::TempHome home;
    SecretStore secrets(SecretStore::DefaultFileFolder());
    // The wiring reaches the store through a lambda that captures it by reference, so secrets must
    // outlive tax; declaring it first gives that order.
    TaxWiring tax([&secrets] { return &secrets; });
    TShellServices services;
    services.Tax = &tax.services();
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    const MadeMainWindow made = MakeMainWindow(std::move(services), invoice, state, prompts);
    TfrmDurvanMain &window = *made.window;
    // Attached after MakeMainWindow, since it takes the window and the document commands that the
    // call returns.
    tax.AttachWindow(window, made.helpers.documentCommands, prompts);

    TAction *status = window.actions().actQTaxStatus;
    EXPECT_FALSE(status->isVisible());
    window.actions().actTaxSend->trigger();
    EXPECT_EQ(prompts.messages, QStringList{u"ابتدا میبایست یک برگه انتخاب نمایید"_s});

    ASSERT_TRUE(window.LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // Cleared so the next check sees only the message from the second send.
    prompts.messages.clear();
    window.actions().actTaxSend->trigger();
    EXPECT_EQ(prompts.messages, QStringList{u"ابتدا فاکتور را در یک محل ثابت ذخیره نمایید"_s});

    TDurvanFileOptions options;
    options.AddQTax(u"T1"_s, QString(), u"1"_s, u"uid-1"_s, QString(), u"1402/10/26"_s, QString(), 1, true);
    invoice.SetDocumentOptions(&options);
    window.UpdateEnables();
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->property("ImageIndex").toInt(), 17);
    options.AddQTax(u"T2"_s, u"T1"_s, u"2"_s, u"uid-2"_s, QString(), u"1402/10/27"_s, QString(), 3, false);
    window.UpdateEnables();
    EXPECT_EQ(status->property("ImageIndex").toInt(), 4);
    // Detaching the options leaves no tax results, and the refreshed status action hides again.
    invoice.SetDocumentOptions(nullptr);
    window.UpdateEnables();
    EXPECT_FALSE(status->isVisible());
}
