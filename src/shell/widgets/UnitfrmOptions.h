#pragma once

#include <functional>
#include <tuple>

#include <QHash>

#include "books/RemoteSmsGateway.h"
#include "exchange/CsvWriter.h"
#include "foundation/widgets/QVDForm.h"
#include "shell/DataFolder.h"
#include "shell/OptionsValues.h"

class IOptionsHost;
class IShellPrompts;
class ISecretStore;
class QAction;
class TAction;
struct MainWindowActions;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QVECColorBox;
class OptionsNumberingPage;
class OptionsSmsPage;

// The options window: nine pages behind a list on the side. The values it edits are kept in the
// stored options (the settings file and the sheet's own file); the pages show a copy of them while
// the window is open, and OK writes them back. The check boxes that stand for the main window's
// actions change those actions at once, as the ribbon does.
class TfrmOptions final : public TQVDForm, public IOptionsValues
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmOptions)

public:
    // secrets may be null: the gateway password can then not be kept.
    TfrmOptions(IShellPrompts &prompts, ISecretStore *secrets, QWidget *parent = nullptr);
    ~TfrmOptions() override;

    // Reads the stored options; the main window may ask for them from then on.
    Durvan::Result<void> LoadStored();
    // The rest of the creation, once the main window exists: binds the check boxes to its
    // actions, settles the database folder, shows the first profile's number in the window.
    void FormCreate(IOptionsHost &host);
    // Shows the window modally; true after OK.
    bool Execute();
    // The same, opened on the numbering page.
    bool ExecuteOnNumbering();

    void btnOKClick();
    // The Cancel button, Esc and the close button alike.
    void btnCancelClick();
    void reject() override;
    // The window's controls are made before it is first shown.
    void setVisible(bool visible) override;
    TCSVConfig GetCSVConfig() const;
    QString GetCustRootFolder() const;
    // The gateway's settings as the SMS page shows them, the password included.
    TRemoteSmsSettings RemoteSmsSettings() const;
    // The options' values behind the pages.
    TStoredOptions &stored() { return m_stored; }
    OptionsNumberingPage *numberingPage() const;
    OptionsSmsPage *smsPage() const;
    QListWidget *pageList() const;
    QStackedWidget *pageStack() const;

    bool ApplyTheme(TQVTheme theme) override;

    QStringList Units() const override;
    void SetUnits(const QStringList &units) override;
    QStringList Titles() const override;
    void SetTitles(const QStringList &titles) override;
    bool SmsApiChecked() const override;
    bool SmsRemoteChecked() const override;
    SettingSwitch AutoHeightRows() const override;
    void SetSmsGatewayControlsEnabled(bool enabled) override;
    int DecimalPlaces() const override;
    bool ShowEmptyCustMsg() const override;
    QString PriceUnit() const override;
    QString RoundUnit() const override;
    void SetPriceUnit(const QString &unit) override;
    void SetRoundUnit(const QString &unit) override;
    QString DatabaseFolder() const override;
    QString DefaultSaveFolder() const override;
    QString CustomersRootFolder() const override;
    Durvan::Result<void> StoreCustomersRootFolder(const QString &folder) override;
    QString DefaultFileName() const override;
    QString DefaultUnit() const override;
    Durvan::Result<void> LoadSheetOptions(const QString &fileName) override;
    Durvan::Result<void> SaveSheetOptions() override;

    // Asks for a folder; tests replace it. Empty when none was chosen.
    static std::function<QString(QWidget *parent, const QString &title, const QString &start)> ChooseFolder;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ensurePages() const;
    // The controls, bound to the host once there is one; no theme and no values yet.
    void makePages();
    // The control once the window's controls are made.
    template <class W>
    W *made(W *const &control) const;
    void buildPages();
    void bindPages();
    QWidget *addPage(const QString &name, const QString &caption);
    QWidget *buildGeneralPage();
    QWidget *buildDefaultsPage();
    QWidget *buildSaveOpenPage();
    QWidget *buildCalculatesPage();
    QWidget *buildPrintPreviewPage();
    QWidget *buildUIPage();
    QWidget *buildExportPage();
    QWidget *buildListEditor(QListWidget *list, const QString &prompt, const std::function<QStringList()> &reset);
    // A box showing and changing one of the window's switches: the action member it is bound to
    // (null for a switch the window keeps no action for) and the name its box goes by.
    using ActionMember = TAction *MainWindowActions::*;
    struct ActionSwitch
    {
        ActionMember action;
        QString name;
    };
    QCheckBox *actionCheck(const ActionSwitch &option, QWidget *parent);
    // The window's action of that member, or null (no window, no member).
    TAction *hostAction(ActionMember member) const;
    // A box of the stored options on a page laid out as a form.
    QComboBox *comboRow(QWidget *page, const QString &name, const QString &label, const QStringList &items,
                        bool editable);
    // A control of the stored options, named as the settings' key names it.
    template <class W>
    W *control(const QString &name, QWidget *parent);
    void bindActionChecks();
    void valuesToControls();
    void controlsToValues();
    // The stored toggles the window keeps as actions take the actions' states.
    // The window's actions that are stored toggles show the values held.
    void showStoredToggles();
    bool storeGatewayPassword();
    void chooseDatabaseFolder();
    void resetDatabaseFolder();
    void moveDatabaseFolder(const std::function<Durvan::DataFolderMoveResult(const Durvan::KeepFileAtTarget &)> &move);
    bool keepFileAtTarget(const QString &file);
    void settleDatabaseFolder();
    // The colour boxes show the window's colour captions, and OK writes the boxes back.
    void showColors();
    void storeColors();
    void openGatewayExamples();
    void fillLanguages();
    // "نمایش پوشه پشتیبان فایلها": the folder in the file manager, or where it is when none opens it.
    void showBackupFolder();
    void languageChosen(int index);
    static void logSaveFailure(const Durvan::Result<void> &saved);

    IShellPrompts &m_prompts;
    ISecretStore *m_secrets = nullptr;
    IOptionsHost *m_host = nullptr;
    TStoredOptions m_stored;
    bool m_startupDone = false;
    // The boxes of the stored options; valuesToControls and controlsToValues copy each to and
    // from its member of the stored values.
    struct StoredBoxes
    {
        QListWidget *units = nullptr;
        QListWidget *titles = nullptr;
        QComboBox *defaultUnit = nullptr;
        QComboBox *defaultTitle = nullptr;
        QComboBox *defaultFileName = nullptr;
        QLineEdit *defaultSaveFolder = nullptr;
        QLineEdit *customersRootFolder = nullptr;
        QLineEdit *databaseFolder = nullptr;
        QComboBox *decimalPlaces = nullptr;
        QComboBox *priceUnit = nullptr;
        QComboBox *roundUnit = nullptr;
        QComboBox *csvDelimiter = nullptr;
        QComboBox *csvTextIdent = nullptr;
        QComboBox *csvLineEnd = nullptr;
        QCheckBox *csvOnlyTable = nullptr;
        QCheckBox *csvAllIsText = nullptr;
        QCheckBox *csvHeaderFooter = nullptr;
    };
    StoredBoxes m_boxes;
    // The boxes of stored toggles the window keeps no action for, with the value each shows.
    // The stored toggles shown by boxes of their own: the box, the member and its change signal.
    QList<std::tuple<QCheckBox *, bool StoredOptionValues::*, void (StoredOptionValues::*)()>> m_storedChecks;
    // A setting may have a box on more than one page: every one of them is kept.
    QMultiHash<QString, QCheckBox *> m_actionChecks;
    // The action member each name of m_actionChecks is bound to.
    QHash<QString, ActionMember> m_checkActions;
    QListWidget *lstPages = nullptr;
    QStackedWidget *m_pages = nullptr;
    OptionsNumberingPage *m_numbering = nullptr;
    OptionsSmsPage *m_sms = nullptr;
    QComboBox *m_cmbLanguage = nullptr;
    QLineEdit *m_defaultSheet = nullptr;
    QVECColorBox *m_cbNumberColor = nullptr;
    QVECColorBox *m_cbSumAllColor = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};
