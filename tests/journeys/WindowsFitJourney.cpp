// Every window and dialog a user opens from the invoice window, on the 1366×768 screen of most
// office laptops: each lies within the screen's free area, and its buttons are in sight (or in a
// part that scrolls to them). With DURVAN_WINDOW_SHOTS=<folder> each window is also saved as a
// picture there, in the light theme and the dark one, for a look.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "JourneyHarness.h"
#include "books/widgets/UnitfrmCust.h"
#include "cardpay/widgets/UnitfrmCardPaySettings.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/WindowFit.h"
#include "sheet/widgets/PasswordDialog.h"
#include "sheet/widgets/QVGrideTab.h"
#include "sheet/widgets/UnitfrmSetCells.h"
#include "shell/exchange/widgets/UnitfrmCustExportSCV.h"
#include "shell/exchange/widgets/UnitfrmImportExcel.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "support/WindowParts.h"
#include "tax/widgets/UnitfrmStatusList.h"
#include "toolwindows/widgets/UnitfrmRequests.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

QString text(const QRect &rect)
{
    return u"%1,%2 %3×%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The windows the program shows, newest last.
class ShownWindows final : public QObject
{
public:
    explicit ShownWindows(const QWidget &main) : m_main(&main) { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    // The newest window shown and still open that has not been handed out yet.
    QWidget *takeNew()
    {
        for (qsizetype i = m_shown.size() - 1; i >= 0; --i)
        {
            QWidget *window = m_shown.at(i);
            if (window && window->isVisible() && !m_taken.contains(window))
            {
                m_taken.append(window);
                return window;
            }
        }
        return nullptr;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
        {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget != m_main && Durvan::IsFittedWindowKind(widget))
                m_shown.append(widget);
        }
        return false;
    }

private:
    const QWidget *m_main;
    QList<QPointer<QWidget>> m_shown;
    QList<QPointer<QWidget>> m_taken;
};

// The buttons of a window that a user cannot reach: cut off by the window's edge or by a panel
// around them. A button inside a scrolling part is reached by scrolling.
QStringList unreachableButtons(QWidget *window)
{
    QStringList cut;
    QList<QWidget *> buttons;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        buttons.append(button);
    for (TQVColorButton *button : window->findChildren<TQVColorButton *>())
        buttons.append(button);
    for (QWidget *button : buttons)
    {
        if (!button->isVisibleTo(window))
            continue;
        QRect rect = button->rect();
        for (QWidget *inner = button; inner != window; inner = inner->parentWidget())
        {
            QWidget *outer = inner->parentWidget();
            rect.translate(inner->pos());
            if (qobject_cast<QAbstractScrollArea *>(outer ? outer->parentWidget() : nullptr))
                break;
            // A splitter may let its right-to-left child overhang by a pixel; that cuts nothing.
            if (!outer->rect().adjusted(-1, -1, 1, 1).contains(rect))
            {
                cut.append(button->objectName() + u" at "_s + text(rect) + u" in "_s + outer->objectName() + u" of "_s
                           + text(outer->rect()));
                break;
            }
        }
    }
    return cut;
}

struct OpenedWindow
{
    const char *name;
    TAction *MainWindowActions::*action;
    // The window expected, by class; the test fails when another opens in its place.
    const char *className;
};

const OpenedWindow WINDOWS[] = {
    {"options", &MainWindowActions::actShowOptionsForm, "TfrmOptions"},
    {"backup", &MainWindowActions::actBackupMenu, "TfrmBackup"},
    {"about", &MainWindowActions::actAbout, "TfrmAbout"},
    {"calculator", &MainWindowActions::actCalculator, "TfrmCalculator"},
    {"quick-guide", &MainWindowActions::actShowIntro, "TfrmIntro"},
    {"customers", &MainWindowActions::actCust, "TfrmCust"},
    {"warehouse", &MainWindowActions::actBank, "TfrmBank"},
    {"sheet-chooser", &MainWindowActions::actOpenInterface, "TSheetChooserDialog"},
    {"templates", &MainWindowActions::actTemplateSelect, "TfrmTemplate"},
    {"sms", &MainWindowActions::actServiceSendSMS, "TfrmSendSMS"},
    {"sms-advertising", &MainWindowActions::actServiceSendSMSAd, "TfrmSendSMS"},
    {"tax-queue", &MainWindowActions::actTaxStatus, "TfrmQTax"},
};

// Windows that open from inside others or after questions the journey cannot answer from the
// ribbon alone, made over the invoice window as their openers make them.
struct MadeWindow
{
    const char *name;
    std::function<QWidget *(TfrmDurvanMain &)> make;
    const char *className;
};

const MadeWindow MADE_WINDOWS[] = {
    {"password",
     [](TfrmDurvanMain &main) {
         return new TfrmPassword(
             Durvan::TfrmPassMode::pmSetNewPass, {}, {}, [](const QString &) { return true; }, &main);
     },
     "TfrmPassword"},
    {"group-fill", [](TfrmDurvanMain &main) { return new TfrmSetCells(main.gridTabs()->Gride(0), &main); },
     "TfrmSetCells"},
    {"card-reader-settings", [](TfrmDurvanMain &main) { return new TfrmCardPaySettings(&main); },
     "TfrmCardPaySettings"},
    {"import", [](TfrmDurvanMain &main) { return new TfrmImportExcel(main.prompts(), &main); }, "TfrmImportExcel"},
    {"customer-export", [](TfrmDurvanMain &main) { return new TfrmCustExportSCV(main.prompts(), &main); },
     "TfrmCustExportSCV"},
    {"tax-status-list", [](TfrmDurvanMain &main) { return new TfrmStatusList(&main); }, "TfrmStatusList"},
};

class WindowsFitJourney : public JourneyTest
{
protected:
    // Checks a window that is open, saves its picture when asked to, and closes it.
    void inspect(QWidget *window, const QString &name, const char *className)
    {
        const QRect available = window->screen()->availableGeometry();
        EXPECT_STREQ(window->metaObject()->className(), className) << name.toStdString();
        EXPECT_TRUE(available.contains(window->frameGeometry()))
            << name.toStdString() << ": " << text(window->frameGeometry()).toStdString() << " on "
            << text(available).toStdString();
        EXPECT_EQ(unreachableButtons(window), QStringList()) << name.toStdString();
        if (!m_shots.isEmpty())
            window->grab().save(m_shots + u'/' + name + (m_dark ? u"-dark.png"_s : u"-light.png"_s));
    }

    static void closeWindow(QWidget *window)
    {
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    }

    // Runs the action and inspects the window it opens, modal or not.
    void openAndInspect(const OpenedWindow &row)
    {
        const QString name = QString::fromLatin1(row.name);
        ShownWindows shown(window());
        bool done = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            if (QWidget *opened = shown.takeNew())
            {
                poll.stop();
                settle(0);
                inspect(opened, name, row.className);
                closeWindow(opened);
                done = true;
            }
        });
        poll.start();
        trigger(actions().*row.action);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000))
            << name.toStdString() << " did not open; messages: " << boxes().join(u'|').toStdString();
        poll.stop();
        settle();
        // Whatever else it left open (a question after it) goes too.
        for (QWidget *top : QApplication::topLevelWidgets())
        {
            if (top != &window() && top->isVisible() && Durvan::IsFittedWindowKind(top))
                closeWindow(top);
        }
        settle();
    }

    void makeAndInspect(const MadeWindow &row)
    {
        std::unique_ptr<QWidget> made(row.make(window()));
        made->show();
        settle(0);
        inspect(made.get(), QString::fromLatin1(row.name), row.className);
    }

    QString m_shots = qEnvironmentVariable("DURVAN_WINDOW_SHOTS");
    bool m_dark = false;
};

TEST_F(WindowsFitJourney, EveryWindowOpensWithinTheScreenWithItsButtonsInSight)
{
    if (!m_shots.isEmpty())
        QDir().mkpath(m_shots);
    meetFirstRunWizard = true;
    keepIntroPage = true;
    ASSERT_FALSE(startProgram());
    ASSERT_EQ(window().screen()->availableGeometry(), QRect(0, 0, 1366, 768));

    // A first start: the wizard, then the quick guide.
    TfrmRequests *wizard = firstRunWizard();
    ASSERT_TRUE(wizard);
    inspect(wizard, u"first-run-wizard"_s, "TfrmRequests");
    finishFirstRunWizard();
    ASSERT_TRUE(QTest::qWaitFor([this] { return introPage() != nullptr; }, 3000));
    inspect(introPage(), u"first-quick-guide"_s, "TfrmIntro");
    closeWindow(introPage());
    settle();
    activateMainWindow();

    for (const OpenedWindow &row : WINDOWS)
        openAndInspect(row);
    for (const MadeWindow &row : MADE_WINDOWS)
        makeAndInspect(row);
    // The dark theme's pictures, only when pictures are asked for.
    if (m_shots.isEmpty())
        return;
    m_dark = true;
    actions().actDarkMode->trigger();
    settle();
    for (const OpenedWindow &row : WINDOWS)
        openAndInspect(row);
    for (const MadeWindow &row : MADE_WINDOWS)
        makeAndInspect(row);
}

// The customer picker opens centred on the main window, wherever the user has put that.
TEST_F(WindowsFitJourney, CustomerPickerOpensCentredOnTheMainWindow)
{
    ASSERT_FALSE(startProgram());
    window().showNormal();
    window().setGeometry(300, 80, 1000, 640);
    settle();
    QRect main;
    QRect picker;
    TfrmCust::setModalAnswerer([&](TfrmCust &book) {
        main = window().frameGeometry();
        picker = book.frameGeometry();
    });
    const auto noAnswerer = qScopeGuard([] { TfrmCust::setModalAnswerer({}); });
    PageTabsOf(window())->setCurrentIndex(TfrmDurvanMain::tsCustumer);
    settle();
    auto *select = window().findChild<QAbstractButton *>(u"btnSelectCust"_s);
    ASSERT_TRUE(select);
    QTest::mouseClick(select, Qt::LeftButton);
    settle();
    ASSERT_TRUE(picker.isValid());
    EXPECT_LE(std::abs(picker.center().x() - main.center().x()), 2) << text(picker).toStdString();
    EXPECT_LE(std::abs(picker.center().y() - main.center().y()), 2) << text(picker).toStdString();
}
} // namespace
