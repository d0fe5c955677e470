#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "app/MainWindowWiring.h"
#include "app/ProgramSession.h"
#include "sheet/DurvanDocument.h"
#include "support/ScriptedDocumentUi.h"
#include "support/TempHome.h"

class QWidget;
class TAction;
struct MainWindowActions;
class TfrmRequests;

namespace Journey
{
class PrintRecorder;
}

// Failures show texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace Journey
{
// The columns of the shipped sheet's goods table.
enum ShippedGoodsColumn
{
    SHARH = 1,
    COUNT = 2,
    VAHED = 3,
    FEE = 4,
    PRICE = 5,
    TAKHFIF = 6,
    MALIYAT = 7,
    TOTAL = 8
};

// A document file as our own reader sees it: the header and every named field.
struct DocumentReadBack
{
    bool ok = false;
    QString error;
    TDurvanFileHeader header;
    QMap<QString, QString> fields;
    // A field by its key ("@CustName", "#B3", ...); empty when absent.
    QString value(const QString &key) const { return fields.value(key); }
};

// A journey: the real program started in-process on a fresh profile (its own HOME and XDG folders),
// with the sheet the program ships installed as a first start installs it, the window offscreen
// on a 1366×768 screen. The program's own message boxes and the document's dialogs are answered from
// scripts; every box shown is recorded. A journey may stop the program and start it again on the
// same profile.
class JourneyTest : public ::testing::Test
{
protected:
    JourneyTest();
    ~JourneyTest() override;
    void TearDown() override;

    // Starts the program as `durvan ARGUMENTS` would, and waits for its window (when it shows one).
    // `adjust` may change the run's options (services, tax timing) before it starts. The exit code
    // when the run ends before the event loop.
    std::optional<int> startProgram(const QStringList &arguments = {},
                                    const std::function<void(ProgramRunOptions &)> &adjust = {});
    // Closes the main window as the user does (its close sequence runs) and ends the run.
    void stopProgram();
    // Whether the run has ended by itself, as the program's main loop is left once its main
    // window has closed.
    bool runEnded() const { return m_runEnded; }

    // The first-run wizard while it is open, or null.
    TfrmRequests *firstRunWizard() const;
    // Goes through an open first-run wizard with Next as a user who takes what it proposes (the
    // light theme, the proposed customers' folder); the test fails when it does not close.
    void finishFirstRunWizard();
    // A journey that meets the first-run wizard itself sets this; otherwise startProgram goes
    // through it as finishFirstRunWizard does.
    bool meetFirstRunWizard = false;
    // The quick guide while it is open, or null; startProgram closes it unless this is set.
    QWidget *introPage() const;
    bool keepIntroPage = false;

    ProgramSession &session() const { return *m_session; }
    TfrmDurvanMain &window() const;
    // The helpers the program made for its window.
    const MainWindowHelpers &windowHelpers() const;
    Invoice &invoice() const;

    // The profile's home folder, and a path inside it.
    QString homePath() const { return m_home->path(); }
    QString homeFile(const QString &name) const { return m_home->filePath(name); }

    // The window's actions.
    const MainWindowActions &actions() const;
    // Runs the action as the user reaches it: through its ribbon button when it has one (the
    // button's page is shown first), else through its shortcut's action. The test fails when the
    // action is disabled.
    void trigger(TAction *action);
    // The ribbon button of an action, or null when the ribbon has none.
    QWidget *ribbonButton(const TAction *action) const;

    // Keys as a keyboard sends them, to `to` or to whichever widget has the focus at each key.
    // Non-ASCII characters (Persian letters and digits) go as text without a key code.
    static void type(const QString &text, QWidget *to = nullptr);
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget *to = nullptr);
    // Brings the main window to the front again, as a click on it does after another window.
    void activateMainWindow();
    // Lets queued work (deferred slots, timers at zero) run.
    static void settle(int ms = 50);

    // Answers for the program's own message boxes, by button name ("btnYes", "btnOk", ...), one per
    // box in the order they come; a box with no answer left is closed unanswered.
    void answerBoxes(const QStringList &buttons) { m_boxAnswers += buttons; }
    // Texts typed into the program's input boxes, one per box in the order they come, before its
    // button is clicked.
    void typeInBoxes(const QStringList &texts) { m_boxInputs += texts; }
    // The text of every message box shown so far.
    const QStringList &boxes() const { return m_boxes; }

    // What the fast print sent, one entry per print: the text of its pages. A journey's prints go
    // here, never to a printer of the machine.
    QStringList printedPages() const;
    // The print dialog answered with a PDF printer writing to `path`, until the journey ends.
    static void printDialogPrintsTo(const QString &path);

    // Our own reader over a written document (a protected one with `password`).
    static DocumentReadBack readDocument(const QString &path, const QString &password = QString());
    // Saves a picture of the window (or of `widget`) under the build's journeys folder, for a look.
    void snapshot(const QString &name, QWidget *widget = nullptr) const;

    DurvanTest::ScriptedDocumentUi dialogs;

private:
    std::unique_ptr<DurvanTest::TempHome> m_home;
    std::unique_ptr<PrintRecorder> m_printers;
    std::unique_ptr<ProgramSession> m_session;
    QStringList m_boxAnswers;
    QStringList m_boxInputs;
    bool m_runEnded = false;
    QStringList m_boxes;
};

// Runs `act` on the modal dialog of that type that `open` shows, once it is on the screen (one
// that never shows is cancelled); a modal dialog is looked at from a timer while it is open.
// False when none came. Another modal window that stands in its way for 20 s is closed, so the
// journey fails there instead of waiting for the test's time limit.
template <class Dialog>
bool whileModal(const std::function<void()> &open, const std::function<void(Dialog &)> &act)
{
    bool done = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<Dialog *>(modal);
        if (!dialog || !dialog->isVisible())
        {
            if (modal && !dialog && waited.elapsed() > 20000)
            {
                ADD_FAILURE() << "a modal window was in the way: " << qPrintable(modal->windowTitle());
                modal->close();
                waited.restart();
            }
            return;
        }
        poll.stop();
        if (QTest::qWaitForWindowExposed(dialog))
        {
            QTest::qWait(300);
            act(*dialog);
        }
        // A dialog left open by a failed step is cancelled.
        if (dialog->isVisible())
            dialog->reject();
        done = true;
    });
    poll.start();
    open();
    return QTest::qWaitFor([&] { return done; }, 20000);
}
} // namespace Journey
