#pragma once

#include <functional>

#include <QDialog>

#include "toolwindows/RequestsWizard.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class TQVColorButton;

// What the wizard changes outside itself; the program wires these to the main window.
struct TRequestsHost
{
    std::function<void()> SaveMainSettings;
    // Switches the main window's theme at once (its dark-mode action and handler).
    std::function<void(bool dark)> SetDarkMode;
    // Stores the customers' folder in the options' settings.
    std::function<void(const QString &folder)> StoreCustsRootPath;
    // Asks for a folder; false when none was chosen. The folder picker when empty.
    std::function<bool(const QString &title, QString &folder)> SelectFolder;
};

// The first-run wizard: the theme page and the customers' folder page, each shown while its
// setting is missing. Showing a page stores its setting, so the wizard comes once.
class TfrmRequests final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRequests)

public:
    explicit TfrmRequests(TRequestsHost host, QWidget *parent = nullptr);

    void SetWizardPages(TRequestsPage pages);
    void SetWizardPage(TRequestPages page);
    void UpdateStatus();
    TRequestPages page() const { return m_wizard.page(); }
    QLineEdit *folderEdit() const { return m_edtFolder; }

    void btnNextClick();
    void btnBackClick();

public slots:
    // Only Next on the last page closes the wizard.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildThemePage();
    QWidget *buildFolderPage();
    void onThemeClicked();
    void followTheme();
    void chooseFolder();
    // The first field of the current page takes the keys.
    void focusPage();

    TRequestsHost m_host;
    RequestsWizard m_wizard;
    bool m_finished = false;
    QStackedWidget *m_pages = nullptr;
    QRadioButton *m_rbLight = nullptr;
    QRadioButton *m_rbDark = nullptr;
    QLineEdit *m_edtFolder = nullptr;
    QWidget *m_btnFolderHelp = nullptr;
    TQVColorButton *m_btnNext = nullptr;
    TQVColorButton *m_btnBack = nullptr;
};

namespace Durvan
{
// Shows the wizard, modal and centred on mainWindow, when a page is needed; null otherwise. The
// window goes when it closes.
TfrmRequests *ShowRequests(QWidget *mainWindow, TRequestsHost host);
// The same with the pages given, not read from the settings.
TfrmRequests *ShowRequests(QWidget *mainWindow, TRequestsHost host, TRequestsPage pages);
} // namespace Durvan
