// A dialog of the program opens above every other window of the program and answers the first
// click, whatever is up when it opens: the quick guide, the calculator and the tax queue stay on
// top of the desktop, and the quick goods stand in the invoice window. The offscreen screen keeps
// no stacking order, so the journey follows what decides it: a window that stays on top gives
// that up while a dialog blocks it (the window manager then puts the dialog over it), the dialog
// is the active window, and clicks reach it as the window system delivers them, so a blocked
// window would swallow them.

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "JourneyHarness.h"
#include "foundation/SecretStore.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "support/TaxRoad.h"
#include "support/TopLevels.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using DurvanTest::shownTopLevel;
using Journey::JourneyTest;

bool staysOnTop(const QWidget *window)
{
    return window->windowHandle() && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// A left click as the window system delivers it to the window under the pointer: a window that a
// dialog blocks never sees it.
void clickAsTheWindowSystem(QWidget *target)
{
    QWidget *window = target->window();
    ASSERT_TRUE(window->windowHandle());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, target->rect().center()));
}

class DialogsAboveJourney : public JourneyTest
{
protected:
    // A seller whose profile the queue window's bulk add accepts.
    static void giveTheSellerAProfile()
    {
        SecretStore secrets(SecretStore::DefaultFileFolder());
        TaxRoad::GiveTheSellerAProfile(secrets, u"A1B2C3"_s, u"https://127.0.0.1:9/"_s);
    }

    // Opens a modal dialog with `open` while `under` is up and, inside the dialog's own loop,
    // checks that it stands above `under` and answers a click on its button `closeButton`, which
    // closes it. `under` stays on top again afterwards when it did before.
    void dialogOver(QWidget *under, const std::function<void()> &open, const QString &closeButton,
                    const std::string &what)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(under && under->isVisible());
        const bool wasOnTop = staysOnTop(under);
        QPointer<QWidget> dialog;
        bool seen = false;
        bool closedByClick = false;
        auto *watch = new QTimer(&window());
        watch->setInterval(20);
        QObject::connect(watch, &QTimer::timeout, watch, [&, watch, under] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            watch->deleteLater();
            watch->stop();
            dialog = modal;
            seen = true;
            EXPECT_NE(modal, under->window());
            EXPECT_FALSE(staysOnTop(under)) << "a window that stays on top covers the dialog";
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal)) << "the dialog is not the active window";
            snapshot(QString::fromStdString(what), modal);
            auto *button = modal->findChild<QWidget *>(closeButton);
            ASSERT_NE(button, nullptr) << closeButton.toStdString();
            clickAsTheWindowSystem(button);
            settle();
            closedByClick = !modal->isVisible();
            if (!closedByClick)
                modal->close();
        });
        watch->start();
        open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen && (!dialog || !dialog->isVisible()); }, 10000))
            << "no dialog came";
        EXPECT_TRUE(closedByClick) << "the dialog did not answer the click";
        settle();
        EXPECT_EQ(staysOnTop(under), wasOnTop) << "it stays on top again once the dialog is gone";
    }
};

TEST_F(DialogsAboveJourney, DialogsOpenAboveTheWindowsThatStayOnTopAndAnswerClicks)
{
    giveTheSellerAProfile();
    ASSERT_FALSE(HasFailure());
    keepIntroPage = true;
    ASSERT_FALSE(startProgram());
    // The first start's quick guide stays on top of the desktop; the options, a backup and the
    // warehouse open above it all the same.
    ASSERT_TRUE(QTest::qWaitFor([this] { return introPage() != nullptr; }, 2000));
    QPointer<QWidget> intro = introPage();
    ASSERT_TRUE(staysOnTop(intro));
    dialogOver(
        intro, [this] { trigger(actions().actShowOptionsForm); }, u"btnCancel"_s, "intro-options");
    dialogOver(
        intro, [this] { trigger(actions().actBackupMenu); }, u"btnCancel"_s, "intro-backup");
    dialogOver(
        intro, [this] { trigger(actions().actBank); }, u"btnBack"_s, "intro-warehouse");
    // The guide itself answers again.
    ASSERT_TRUE(intro);
    clickAsTheWindowSystem(intro->findChild<QAbstractButton *>(u"btnClose"_s));
    settle();
    EXPECT_FALSE(intro && intro->isVisible()) << "the guide's close button did not answer";
    activateMainWindow();

    trigger(actions().actCalculator);
    // The window's own calculator, kept between showings.
    QWidget *calculator = shownTopLevel(u"Calculator"_s);
    ASSERT_NE(calculator, nullptr);
    dialogOver(
        calculator, [this] { trigger(actions().actShowOptionsForm); }, u"btnCancel"_s, "calculator-options");
    calculator->hide();
    activateMainWindow();

    // The quick goods stand inside the invoice window, under any dialog of it.
    if (!actions().actQSBankShow->isChecked())
        trigger(actions().actQSBankShow);
    auto *quickGoods = window().findChild<QWidget *>(u"pnlQSBank"_s);
    ASSERT_NE(quickGoods, nullptr);
    ASSERT_TRUE(quickGoods->isVisible());
    EXPECT_EQ(quickGoods->window(), &window());
    dialogOver(
        quickGoods, [quickGoods] { clickAsTheWindowSystem(quickGoods->findChild<QWidget *>(u"btnQSBankAddItem"_s)); },
        u"btnBack"_s, "quick-goods-warehouse");

    // The tax queue's bulk add opens its spreadsheet dialog above the queue window.
    trigger(actions().actTaxStatus);
    QWidget *queue = shownTopLevel(u"frmQTax"_s);
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(staysOnTop(queue));
    dialogOver(
        queue, [queue] { clickAsTheWindowSystem(queue->findChild<QWidget *>(u"btnAddFromExcel"_s)); }, u"btnCancel"_s,
        "tax-queue-bulk-add");
    // Without a desktop keyring the first secret read says, once, where secrets are kept.
    QStringList said = boxes();
    said.removeIf([](const QString &box) { return box.contains(u"/DurvanSecrets/"_s); });
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
}
} // namespace
