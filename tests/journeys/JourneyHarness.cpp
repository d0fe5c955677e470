/*
 * Runs the real program in-process for each journey and drives it as a user would. The constructor
 * puts in place a global message-box answerer that records every box and consumes the scripted
 * inputs and answers. `startProgram` builds a `ProgramSession` with the scripted document dialogs
 * and a recording printer backend, then gets past the first-run wizard and the quick guide.
 * `window`, `invoice`, `actions` and `trigger` need a running session between `startProgram` and
 * `stopProgram`; the destructor ends the session before removing the answerers and the temporary
 * home.
 */
#include "JourneyHarness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <QToolButton>

#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "report/OutputCommands.h"
#include "report/PreparedReport.h"
#include "report/widgets/SystemPrinters.h"
#include "shell/ads/widgets/MainWindowTools.h"
#include "shell/startup/StartupSequence.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/TopLevels.h"
#include "support/WindowParts.h"
#include "toolwindows/widgets/UnitfrmRequests.h"

using namespace Qt::Literals::StringLiterals;

namespace Journey
{
// The printers the program's fast print meets in a journey.
class PrintRecorder final : public Durvan::IPrinterBackend
{
public:
    // One printer is reported, so the fast print always has a target and nothing reaches a real
    // printer.
    Durvan::Result<QStringList> installedPrinters() override { return QStringList{u"PDF"_s}; }
    // The printer name and the two trailing arguments are ignored; each call adds one entry
    // joining every object's text in page order, e.g. pages holding "A","B" and "C" give
    // "A\nB\nC".
    Durvan::Result<void> print(const Durvan::Report::PreparedReport &report, const QString &, int, bool) override
    {
        QStringList texts;
        for (const Durvan::Report::PreparedPage &page : report.pages)
            for (const Durvan::Report::ReportObject &object : page.objects)
                texts.append(object.text);
        printed.append(texts.join(u'\n'));
        return {};
    }

    QStringList printed;
};

// The answerer captures `this`, so it must be cleared before the fixture goes, as the destructor
// does.
JourneyTest::JourneyTest()
    : m_home(std::make_unique<DurvanTest::TempHome>()), m_printers(std::make_unique<PrintRecorder>())
{
    Durvan::setDialogAnswerer([this](TQVDForm &box) {
        const auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName));
        m_boxes.append(label ? label->text() : box.Caption());
        auto *edit = box.findChild<QLineEdit *>(QString::fromUtf16(Durvan::DialogEditName));
        // An input is consumed only by a box that has the edit, so a plain message box leaves the
        // queued texts for the next input box.
        if (edit && !m_boxInputs.isEmpty())
            edit->setText(m_boxInputs.takeFirst());
        if (m_boxAnswers.isEmpty())
            return;
        // The answer is consumed even when the box has no button of that name, so a wrong name
        // shifts no later answers; with none left no button is clicked.
        if (auto *button = box.findChild<QAbstractButton *>(m_boxAnswers.takeFirst()))
            button->click();
    });
}

JourneyTest::~JourneyTest()
{
    // The session goes first, so boxes shown by its close sequence still reach the recording
    // answerer and the profile still exists.
    m_session.reset();
    Durvan::setDialogAnswerer({});
    Durvan::Report::setPrintDialogAnswer({});
    m_home.reset();
}

void JourneyTest::TearDown()
{
    // Closes the window while the fixture is whole; it does nothing when the journey already
    // stopped the program.
    stopProgram();
}

std::optional<int> JourneyTest::startProgram(const QStringList &arguments,
                                             const std::function<void(ProgramRunOptions &)> &adjust)
{
    // EXPECT rather than ASSERT: the test goes on and the old session is replaced.
    EXPECT_FALSE(m_session) << "the program is already running";
    ProgramSession::PrepareApplication(QStringLiteral(DURVAN_PROGRAM_FOLDER));
    ProgramRunOptions options;
    options.arguments = arguments;
    options.programPath = QStringLiteral(DURVAN_PROGRAM_FOLDER) + u"/durvan"_s;
    // No advertisements or service panel fetching pages from the maker's site during a test.
    options.startOnlineParts = false;
    options.documentUi = &dialogs;
    options.printers = m_printers.get();
    m_runEnded = false;
    options.endRun = [this] { m_runEnded = true; };
    // Runs after the defaults are set, so a journey can override any of them, including the
    // dialogs and printers.
    if (adjust)
        adjust(options);
    m_session = std::make_unique<ProgramSession>(std::move(options));
    const std::optional<int> ended = m_session->Start();
    // An exit code means the run ended before the event loop, so there is no window to wait for.
    if (ended)
        return ended;
    TfrmDurvanMain &main = window();
    if (main.isVisible())
    {
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    settle();
    if (!meetFirstRunWizard && firstRunWizard())
        finishFirstRunWizard();
    // The quick guide opens over the first start's window; the user closes it to begin.
    if (!keepIntroPage)
    {
        // It comes once the window has been drawn, while its build is not the one dismissed.
        if (window().isVisible() && window().LastIntroViewedBuild() != Durvan::IntroBuild())
            (void)QTest::qWaitFor([this] { return introPage() != nullptr; }, 2000); // it may not come
        if (QWidget *intro = introPage())
            QTest::mouseClick(intro->findChild<QAbstractButton *>(u"btnClose"_s), Qt::LeftButton);
        settle();
        activateMainWindow();
    }
    return std::nullopt;
}

void JourneyTest::activateMainWindow()
{
    if (!window().isVisible())
        return;
    window().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
}

QWidget *JourneyTest::introPage() const
{
    // The guide is found as a shown top-level window, or else as a visible child of the main
    // window.
    if (QWidget *intro = DurvanTest::shownTopLevel(u"frmIntro"_s))
        return intro;
    if (m_session && m_session->window())
    {
        if (auto *intro = m_session->window()->findChild<QWidget *>(u"frmIntro"_s); intro && intro->isVisible())
            return intro;
    }
    return nullptr;
}

TfrmRequests *JourneyTest::firstRunWizard() const
{
    const MainWindowHelpers *helpers = m_session ? m_session->windowHelpers() : nullptr;
    if (!helpers || !helpers->tools)
        return nullptr;
    TfrmRequests *wizard = helpers->tools->requests();
    // A hidden wizard counts as closed, which is how `finishFirstRunWizard` sees its last Next
    // take effect.
    return wizard && wizard->isVisible() ? wizard : nullptr;
}

void JourneyTest::finishFirstRunWizard()
{
    // Two pages at most; a few more clicks only show that it does not close.
    for (int click = 0; click < 4 && firstRunWizard(); ++click)
    {
        QWidget *next = firstRunWizard()->findChild<QWidget *>(u"btnNext"_s);
        // These ASSERTs return from this function only; the caller goes on and the test is marked
        // failed.
        ASSERT_TRUE(next);
        ASSERT_TRUE(next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        settle();
    }
    ASSERT_FALSE(firstRunWizard()) << "the first-run wizard did not close";
}

void JourneyTest::stopProgram()
{
    if (!m_session)
        return;
    // Only a visible window is closed, so the program's close sequence runs as after a user's
    // close; the session is reset either way.
    if (TfrmDurvanMain *main = m_session->window(); main && main->isVisible())
    {
        main->close();
        settle();
    }
    m_session.reset();
    // Lets deferred deletions and other queued work from the teardown run before the next start.
    settle();
}

const MainWindowHelpers &JourneyTest::windowHelpers() const
{
    const MainWindowHelpers *helpers = m_session ? m_session->windowHelpers() : nullptr;
    if (!helpers)
        throw std::logic_error("the program has no window");
    return *helpers;
}

TfrmDurvanMain &JourneyTest::window() const
{
    TfrmDurvanMain *main = m_session ? m_session->window() : nullptr;
    // A throw here, rather than a null reference, stops a journey that reaches for the window
    // before `startProgram` or after `stopProgram`.
    if (!main)
        throw std::logic_error("the program has no window");
    return *main;
}

Invoice &JourneyTest::invoice() const
{
    // Needs a running session; unlike `window`, nothing is checked here.
    return *m_session->invoice();
}

const MainWindowActions &JourneyTest::actions() const
{
    return window().actions();
}

QWidget *JourneyTest::ribbonButton(const TAction *action) const
{
    // The pages behind the first tab are made when one of them is first chosen, as the user
    // looking through the tabs for a command does.
    TQVRibbon *ribbon = RibbonOf(window());
    // Switching to tab 1 and back forces the later pages to be built, so their buttons can be
    // found; the current tab is kept.
    if (!ribbon->pagesMade() && ribbon->tabCount() > 1)
    {
        const int current = ribbon->currentTab();
        ribbon->setCurrentTab(1);
        ribbon->setCurrentTab(current);
    }
    const QList<QToolButton *> buttons = ribbon->findChildren<QToolButton *>();
    for (QToolButton *button : buttons)
    {
        // A button is matched by its default action being this exact action object.
        if (button->defaultAction() == action)
            return button;
    }
    return nullptr;
}

void JourneyTest::trigger(TAction *action)
{
    // A disabled action fails the test here instead of doing nothing silently.
    ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString() << " is disabled";
    auto *button = qobject_cast<QToolButton *>(ribbonButton(action));
    if (!button)
    {
        action->trigger();
        settle();
        return;
    }
    // Show the ribbon page that holds the button, as the user would pick its tab.
    TQVRibbon *ribbon = RibbonOf(window());
    for (int tab = 0; tab < ribbon->tabCount(); ++tab)
    {
        if (QWidget *page = ribbon->pageAt(tab); page && page->isAncestorOf(button))
        {
            ribbon->setCurrentTab(tab);
            break;
        }
    }
    // Processes the tab switch so that the button's visibility below reflects the page now shown.
    settle(0);
    if (button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton);
    else
        action->trigger();
    settle();
}

void JourneyTest::type(const QString &text, QWidget *to)
{
    for (const QChar c : text)
    {
        // The target is looked up for each character, because a key may move the focus to another
        // widget.
        QWidget *target = to ? to : QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        ASSERT_TRUE(target) << "no widget takes the keys";
        // Qt's key codes for ASCII letters equal their upper-case codes, so 'a' gives Qt::Key_A; a
        // Persian letter goes as Key_unknown with only its text.
        const Qt::Key key = c.unicode() < 128 ? static_cast<Qt::Key>(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, target, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(c), Qt::NoModifier);
    }
}

void JourneyTest::press(Qt::Key key, Qt::KeyboardModifiers modifiers, QWidget *to)
{
    QWidget *target = to ? to : QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    ASSERT_TRUE(target) << "no widget takes the keys";
    QTest::keyClick(target, key, modifiers);
}

void JourneyTest::settle(int ms)
{
    // Runs pending events at once; qWait then goes on processing events for `ms` more.
    QCoreApplication::processEvents();
    QTest::qWait(ms);
}

QStringList JourneyTest::printedPages() const
{
    return m_printers->printed;
}

void JourneyTest::printDialogPrintsTo(const QString &path)
{
    // The answer is global and stays until the destructor clears it.
    Durvan::Report::setPrintDialogAnswer([path](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
}

DocumentReadBack JourneyTest::readDocument(const QString &path, const QString &password)
{
    DocumentReadBack read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        read.error = u"cannot open "_s + path;
        return read;
    }
    // The password is offered only when one was given and it passes the reader's check; otherwise
    // the reader gets no password.
    const Durvan::PasswordProvider provider =
        [password](const std::function<bool(const QString &)> &check) -> std::optional<QString> {
        if (password.isEmpty() || !check(password))
            return std::nullopt;
        return password;
    };
    const Durvan::Result<TDurvanDocumentContent> content = Durvan::ReadDurvanDocument(file.readAll(), provider);
    if (!content)
    {
        read.error = content.error().message;
        return read;
    }
    read.ok = true;
    read.header = content.value().Header;
    for (const TDurvanField &field : content.value().Fields)
        read.fields.insert(field.Key, field.Value);
    return read;
}

void JourneyTest::snapshot(const QString &name, QWidget *widget) const
{
    QWidget *shown = widget ? widget : &window();
    // The folder is made on every call, so the first snapshot of a build needs no setup.
    QDir().mkpath(QStringLiteral(DURVAN_JOURNEY_PICTURES));
    shown->grab().save(QStringLiteral(DURVAN_JOURNEY_PICTURES) + u'/' + name + u".png"_s);
}
} // namespace Journey
