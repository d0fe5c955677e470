#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

#include "toolwindows/RequestsWizard.h"

class TfrmCalculator;
class IMainWindow;
class IOptionsValues;
class ISettingsFiles;
class Invoice;
class MainSettings;
class TQVAlert;
class TfrmRequests;
class TQVAds;
struct MainWindowActions;

namespace Durvan
{
struct TStartupState;
}

// The main window's small companions: the calculator, the advertisement strip at the window's
// foot, the first-run wizard, the intro page, the about box and the maker's web site. It builds
// them and binds them to the window's actions, so the window itself only makes one of these.
class MainWindowTools final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindowTools)

public:
    // The advertisement strip tells its news through alert.
    MainWindowTools(IMainWindow &window, const Invoice &invoice, const MainWindowActions &actions,
                    MainSettings &settings, ISettingsFiles &files, IOptionsValues &options,
                    std::function<TQVAlert *()> alert, Durvan::TStartupState &state);
    ~MainWindowTools() override;

    TfrmCalculator *Calculator() const { return m_calculator; }
    TQVAds *QVAds() const { return m_ads; }
    // The wizard while it is open.
    TfrmRequests *requests() const;

    void ShowRequests();
    void ShowIntro();
    void ShowAbout();

private:
    void storeCustsRootPath(const QString &folder);
    void saveMainSettings();

    IMainWindow &m_window;
    const Invoice &m_invoice;
    const MainWindowActions &m_actions;
    MainSettings &m_settings;
    ISettingsFiles &m_files;
    IOptionsValues &m_options;
    Durvan::TStartupState &m_state;
    TfrmCalculator *m_calculator = nullptr;
    TQVAds *m_ads = nullptr;
    QPointer<TfrmRequests> m_requests;
    QPointer<QWidget> m_intro;
    // What the profile lacked when the window was made. A first start writes the main settings
    // itself (the default sheet) before the wizard comes, which is no theme chosen by the user.
    TRequestsPage m_pagesAtStart;
};
