#pragma once

#include <functional>

#include <QDialog>
#include <QPointer>
#include <QUrl>

#include "foundation/widgets/QVUI.h"
#include "shell/MainSettings.h"

class GuardedBrowser;
class GuardedFetcher;
class QCheckBox;

// The intro page: our own page beside the program, else the maker's online intro, shown at
// start until the user ticks "do not show at start", and on demand. Closing it stores the
// choice in the main window's action that keeps it.
class TfrmIntro final : public QDialog, public IQVTheme
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmIntro)

public:
    // settings keeps the choice (LastIntroViewedBuild); saveMainSettings saves it; onlinePage
    // serves when the local page is missing.
    TfrmIntro(MainSettings *settings, std::function<void()> saveMainSettings, const QUrl &onlinePage,
              QWidget *parent = nullptr);
    ~TfrmIntro() override;

    // The address of the page shown (a local file or the online page).
    const QString &Adr() const { return vAdr; }
    GuardedBrowser *browser() const { return m_browser; }
    QCheckBox *dontShowBox() const { return m_chkDontShow; }
    GuardedFetcher &fetcher() const { return *m_fetcher; }
    bool ApplyTheme(TQVTheme theme) override;

public slots:
    // Every way of closing ends here: the choice is stored, and saved when it changed.
    void done(int result) override;

private:
    void navigate(const QUrl &onlinePage);

    QPointer<MainSettings> m_settings;
    std::function<void()> m_saveMainSettings;
    GuardedFetcher *m_fetcher = nullptr;
    GuardedBrowser *m_browser = nullptr;
    QCheckBox *m_chkDontShow = nullptr;
    QString vAdr;
};
