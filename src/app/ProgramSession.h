#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "tax/TaxQueueTypes.h"

class IDurvanDocumentUi;
class ISecretStore;
struct MainWindowHelpers;
struct TCSVConfig;
class IShellPrompts;
class Invoice;
class QApplication;
class TfrmDurvanMain;
class TWarehouseService;
class TaxWiring;
struct TShellServices;

namespace Durvan
{
class IPrinterBackend;
struct TStartupState;
} // namespace Durvan

// What one run of the program is told beyond its command line.
struct ProgramRunOptions
{
    // The command line after the program's name, without the run-control flags.
    QStringList arguments;
    // The program file's full path: "mode.bank" in it selects the warehouse-only mode.
    QString programPath;
    // Nobody watches the run (start-up checks, the start-up bench): messages go to the log,
    // questions are answered No, and the document's dialogs ask nothing.
    bool unwatched = false;
    // The advertisement strip and the web-service panel start their work.
    bool startOnlineParts = true;
    // The document's file dialogs and questions; the platform's dialogs when null.
    IDurvanDocumentUi *documentUi = nullptr;
    // The tax send queue's pace.
    TaxQueueTiming taxTiming;
    // Last word on the window's services before the window is made (fake peers, pickers).
    std::function<void(TShellServices &services)> adjustServices;
    // How the program starts itself again after installing a sheet from its command line, with
    // the arguments of the new run; null starts a new process of the program.
    std::function<bool(const QStringList &arguments)> startAgain;
    // How the run ends once its main window has closed; null leaves the application's event loop.
    std::function<void()> endRun;
    // Where the fast print sends its pages; the system's printers when null. Not owned.
    Durvan::IPrinterBackend *printers = nullptr;
};

// One run of the program: the services, the invoice and the main window built from the command
// line, in the order the program starts them, and the first view prepared. The program's main
// and the end-to-end tests start the program through this one class.
class ProgramSession
{
public:
    explicit ProgramSession(ProgramRunOptions options);
    ~ProgramSession();
    ProgramSession(const ProgramSession &) = delete;
    ProgramSession &operator=(const ProgramSession &) = delete;

    // Names, style, direction and the program folder of the application, before any session.
    static void PrepareApplication(const QString &programFolder);

    // Builds everything and shows the first view. The exit code when the run ends here (a file
    // handled without the window, a missing library); nothing when the window runs.
    std::optional<int> Start();
    // The warehouse window alone, in the warehouse-only mode; closing it ends the run.
    int RunWarehouseOnly(bool closeAtOnce);
    // The desktop ended the session (SIGTERM, SIGHUP) before the run reached its event loop.
    bool ShutdownRequested() const;

    // Null until Start has made them.
    TfrmDurvanMain *window() const;
    // The helpers made for the window, as the program hands them on.
    const MainWindowHelpers *windowHelpers() const;
    Invoice *invoice() const;
    TaxWiring *tax() const;
    TWarehouseService *warehouse() const;
    IShellPrompts &prompts() const;
    Durvan::TStartupState &state() const;

private:
    static void installQtTexts();
    // SIGTERM or SIGHUP: the main window's close sequence, asking nothing.
    void closeForShutdown(int tries);
    // The stages of Start, in their order.
    void startProfileAndSignals();
    void settleProfile(Durvan::TStartupState &state);
    void makeFileHandlers();
    TShellServices makeServices(Durvan::TStartupState &state);
    void makeWindow(const TShellServices &services, Durvan::TStartupState &state);
    void attachWindow();
    void wireWindowCommands();
    void makeOptionsWindow();
    void showFirstView(Durvan::TStartupState &state);
    // The run's one secret store, made when first asked for.
    std::function<ISecretStore *()> secrets() const;
    // The options' spreadsheet layout, as they hold it when asked.
    std::function<TCSVConfig()> csvConfig() const;
    struct Parts;
    ProgramRunOptions m_options;
    std::unique_ptr<Parts> m_parts;
};
