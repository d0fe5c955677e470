/*
 * Tests the window shown while the desktop keyring waits on the user. Calls to begin nest. Each
 * call registers a stop callback, and the first one shows the window. The window goes away only
 * once every begin has been matched by an end. One Cancel click runs every registered callback.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "foundation/widgets/KeyringWaitDialog.h"
#include "foundation/widgets/QVDForm.h"

using namespace Qt::Literals::StringLiterals;

// The window the program shows while the desktop's keyring asks the user something.
TEST(KeyringWaitDialog, ShowsTheWaitWithoutTakingTheFocusAndItsCancelStopsEveryWaitUnderWay)
{
    KeyringWaitDialog wait;
    int outerStops = 0;
    int innerStops = 0;
    wait.begin([&] { ++outerStops; });
    TQVDForm *box = wait.window();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal) << "the program's other windows wait too";
    EXPECT_TRUE(box->testAttribute(Qt::WA_ShowWithoutActivating))
        << "a password being typed into the keyring's window stays there";
    EXPECT_EQ(box->findChild<QLabel *>(u"lblText"_s)->text(), KeyringWaitDialog::Text());
    EXPECT_EQ(box->findChild<QLabel *>(u"lblElapsed"_s)->text(), KeyringWaitDialog::ElapsedText(0));
    // Waiting just over a second lets the elapsed label tick from 0 to 1 second.
    QTest::qWait(1100);
    EXPECT_EQ(box->findChild<QLabel *>(u"lblElapsed"_s)->text(), KeyringWaitDialog::ElapsedText(1));

    // A second call to the keyring while the first waits shares the window.
    wait.begin([&] { ++innerStops; });
    EXPECT_EQ(wait.window(), box);
    auto *cancel = box->findChild<QPushButton *>(u"btnCancel"_s);
    ASSERT_NE(cancel, nullptr);
    // A single Cancel click runs both stop callbacks, the outer one and the inner one.
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(outerStops, 1);
    EXPECT_EQ(innerStops, 1);

    wait.end();
    EXPECT_NE(wait.window(), nullptr) << "the outer wait still runs";
    // The second end matches the first begin, so the window is released and hidden.
    wait.end();
    EXPECT_EQ(wait.window(), nullptr);
    EXPECT_FALSE(box->isVisible());
}
