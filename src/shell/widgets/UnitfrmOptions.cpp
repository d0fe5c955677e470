#include "shell/widgets/UnitfrmOptions.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>

#include "books/RemoteSmsGateway.h"
#include "foundation/ColorUtils.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/QVIniFile.h"
#include "foundation/QVMultiLanguage.h"
#include "foundation/QVTheme.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingSwitch.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/ShellPrompts.h"
#include "sheet/widgets/QVECEditors.h"
#include "shell/DataFolder.h"
#include "shell/IOptionsHost.h"
#include "shell/OptionsChoices.h"
#include "shell/OptionsTexts.h"
#include "shell/ServiceAddresses.h"
#include "shell/SettingsWrites.h"
#include "shell/parties/ISellerProfiles.h"
#include "shell/widgets/OptionsNumberingPage.h"
#include "shell/widgets/OptionsSmsPage.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::OptionsTexts;

std::function<QString(QWidget *, const QString &, const QString &)> TfrmOptions::ChooseFolder =
    [](QWidget *parent, const QString &title, const QString &start) {
        return QFileDialog::getExistingDirectory(parent, title, Durvan::DialogFolderOr(start));
    };
namespace
{
constexpr int FORM_WIDTH = 820;
constexpr int FORM_HEIGHT = 640;
constexpr int PAGE_ITEM_HEIGHT = 35;

// The stored toggles that are the window's actions when it has them, or boxes of their own.
struct StoredToggle
{
    QString name;
    bool StoredOptionValues::*value;
    void (StoredOptionValues::*changed)();
    TAction *MainWindowActions::*action;
    bool perSheet; // kept in the sheet's settings file, else in the program's
};
const QList<StoredToggle> &storedToggles()
{
    static const QList<StoredToggle> toggles{
        {u"actAutoHeightRows"_s, &StoredOptionValues::AutoHeightRows, &StoredOptionValues::autoHeightRowsChanged,
         &MainWindowActions::actAutoHeightRows, false},
        {u"actShowEmptyCustMsg"_s, &StoredOptionValues::ShowEmptyCustMsg, &StoredOptionValues::showEmptyCustMsgChanged,
         &MainWindowActions::actShowEmptyCustMsg, true},
    };
    return toggles;
}

// A gateway password an older build kept in the clear in the options' file goes into the secret
// store the first time the file is read, as the seller's key beside it does; the file keeps
// only its reference from then on.
void moveClearGatewayPassword(ISecretStore &secrets)
{
    const QString path = Durvan::OptionsIniPath();
    TQVIniFiles ini;
    if (!QFileInfo::exists(path) || !ini.LoadFromFile(path).ok())
        return;
    QString stored;
    ini.ReadString(Durvan::SettingsSection(), Durvan::SmsGatewaySettingKey(Durvan::SmsGatewaySetting::Password).key,
                   QString(), stored);
    if (stored.isEmpty() || Durvan::IsSecretReference(stored))
        return;
    // Reading the gateway's settings moves a clear password and writes the reference in its place.
    (void)TStoredSmsGatewaySettings(path, &secrets).RemoteSmsSettings();
}

// The page list: 35-pixel items in the text colour, the chosen one on the selection colour.
class PageListDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), PAGE_ITEM_HEIGHT};
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trSelectedItem)));
        painter->setPen(Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trText)));
        // Two pixels in from the reading side.
        const QRect text = option.rect.adjusted(2, 0, -2, 0);
        const Qt::Alignment side = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        painter->drawText(text, int(side | Qt::AlignVCenter), index.data().toString());
        painter->restore();
    }
};

} // namespace

TfrmOptions::TfrmOptions(IShellPrompts &prompts, ISecretStore *secrets, QWidget *parent)
    : TQVDForm(parent), m_prompts(prompts), m_secrets(secrets)
{
    setObjectName(u"frmOptions"_s);
    setCaption(u"تنظیمات"_s);
    setLayoutDirection(Qt::RightToLeft);
    resize(FORM_WIDTH, FORM_HEIGHT);
}

TfrmOptions::~TfrmOptions() = default;

void TfrmOptions::buildPages()
{
    auto *body = new QWidget(this);
    body->setGeometry(1, TitleHeight, FORM_WIDTH - 2, FORM_HEIGHT - TitleHeight - 1);
    auto *layout = new QVBoxLayout(body);
    auto *row = new QHBoxLayout;
    lstPages = new QListWidget(body);
    lstPages->setObjectName(u"lstPages"_s);
    lstPages->setItemDelegate(new PageListDelegate(lstPages));
    lstPages->setFixedWidth(170);
    lstPages->setFrameShape(QFrame::NoFrame);
    m_pages = new QStackedWidget(body);
    m_pages->setObjectName(u"pgcOptions"_s);
    row->addWidget(lstPages);
    row->addWidget(m_pages, 1);
    layout->addLayout(row, 1);

    buildGeneralPage();
    buildDefaultsPage();
    buildSaveOpenPage();
    buildCalculatesPage();
    buildPrintPreviewPage();
    buildUIPage();

    QWidget *numbering = addPage(u"tsNumbering"_s, T::PageNumbering);
    auto *numberingLayout = new QVBoxLayout(numbering);
    m_numbering = new OptionsNumberingPage(numbering);
    numberingLayout->addWidget(m_numbering);
    using A = MainWindowActions;
    for (const ActionSwitch &option : {ActionSwitch{&A::actNewNumberSaveAs, u"actNewNumberSaveAs"_s},
                                       ActionSwitch{&A::actNewNumberNew, u"actNewNumberNew"_s},
                                       ActionSwitch{&A::actNewNumberPrint, u"actNewNumberPrint"_s},
                                       ActionSwitch{&A::actNewNumberExport, u"actNewNumberExport"_s},
                                       ActionSwitch{&A::actNewNumberForOneFile, u"actNewNumberForOneFile"_s},
                                       ActionSwitch{&A::actNewNumberConfirm, u"actNewNumberConfirm"_s}})
        numberingLayout->addWidget(actionCheck(option, numbering));
    numberingLayout->addStretch();
    connect(m_numbering, &OptionsNumberingPage::saveFailed, this,
            [this](const QString &message) { m_prompts.ShowMessage(message); });

    buildExportPage();

    QWidget *sms = addPage(u"tsSMS"_s, T::PageSMS);
    auto *smsLayout = new QVBoxLayout(sms);
    m_sms = new OptionsSmsPage(m_prompts, sms);
    smsLayout->addWidget(m_sms);
    smsLayout->addStretch();
    auto *network = new QNetworkAccessManager(this);
    m_sms->setNetwork(network);
    connect(m_sms->btnSMSTest, &QPushButton::clicked, this, [this] { m_sms->testSend(RemoteSmsSettings().Password); });
    connect(m_sms, &OptionsSmsPage::exampleRequested, this, &TfrmOptions::openGatewayExamples);
    connect(m_sms, &OptionsSmsPage::modeClicked, this, [this] {
        m_stored.values().SmsApi = m_sms->rbSMSAPI->isChecked();
        m_stored.values().SmsRemote = m_sms->rbSMSRemote->isChecked();
        if (m_host)
            m_host->ApplySettings();
    });

    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(u"تایید"_s, body);
    btnOK->setObjectName(u"btnOK"_s);
    btnCancel = new QPushButton(u"انصراف"_s, body);
    btnCancel->setObjectName(u"btnCancel"_s);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmOptions::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmOptions::btnCancelClick);
    connect(lstPages, &QListWidget::currentRowChanged, m_pages, &QStackedWidget::setCurrentIndex);
    lstPages->setCurrentRow(0);
}

void TfrmOptions::ensurePages() const
{
    // The window is made when it is first needed, most often never in a run: the values it
    // answers for live in the stored options, not in its controls.
    if (m_pages)
        return;
    auto *self = const_cast<TfrmOptions *>(this);
    self->makePages();
    Durvan::ApplyThemeToForm(self);
    self->valuesToControls();
}

void TfrmOptions::makePages()
{
    buildPages();
    if (m_host)
        bindPages();
}

void TfrmOptions::setVisible(bool visible)
{
    // Shown, the window takes the theme and the values in its show event.
    if (visible && !m_pages)
        makePages();
    TQVDForm::setVisible(visible);
}

QWidget *TfrmOptions::addPage(const QString &name, const QString &caption)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(name);
    m_pages->addWidget(page);
    lstPages->addItem(caption);
    return page;
}

TAction *TfrmOptions::hostAction(ActionMember member) const
{
    const MainWindowActions *actions = m_host ? m_host->OptionActions() : nullptr;
    return actions && member ? actions->*member : nullptr;
}

QCheckBox *TfrmOptions::actionCheck(const ActionSwitch &option, QWidget *parent)
{
    const QString &actionName = option.name;
    // What the ribbon shows without a caption of its own; the action's caption wins otherwise.
    static const QHash<QString, QString> captions{
        {u"actAutoCorrect"_s, u"تکمیل خودکار هنگام تایپ در جدول"_s},
        {u"actAutoSizeCols"_s, u"تنظیم خودکار عرض ستون ها"_s},
        {u"actDisableTaxability"_s, u"عدم نمایش ستون شناسه مالیاتی کالا و خدمات"_s},
        {u"actAutoHeightRows"_s, u"تنظیم خودکار ارتفاع ردیف ها هنگام تایپ"_s}};
    auto *check = new QCheckBox(parent);
    check->setObjectName(u"chk_"_s + actionName);
    check->setText(captions.value(actionName, actionName));
    // The boxes of one setting on other pages show what this one shows.
    for (QCheckBox *twin : m_actionChecks.values(actionName))
    {
        connect(check, &QCheckBox::toggled, twin, &QCheckBox::setChecked);
        connect(twin, &QCheckBox::toggled, check, &QCheckBox::setChecked);
    }
    m_actionChecks.insert(actionName, check);
    m_checkActions.insert(actionName, option.action);
    return check;
}

void TfrmOptions::logSaveFailure(const Durvan::Result<void> &saved)
{
    if (!saved)
        qCWarning(lcShell) << "saving the options failed:" << saved.error().message;
}

Durvan::Result<void> TfrmOptions::LoadStored()
{
    if (m_secrets)
        moveClearGatewayPassword(*m_secrets);
    const Durvan::Result<void> loaded = m_stored.Load();
    showStoredToggles();
    if (m_pages)
        valuesToControls();
    return loaded;
}

void TfrmOptions::FormCreate(IOptionsHost &host)
{
    m_host = &host;
    // The stored toggles that are the window's actions show their value and set it when clicked.
    // One clicked elsewhere (the ribbon, the grid's menu) is written at once, as the program's
    // other switches are kept: the file is what the next start and a cancelled options window
    // read back. In the window, OK writes it and Cancel forgets it.
    for (const StoredToggle &toggle : storedToggles())
    {
        if (QAction *action = hostAction(toggle.action))
        {
            connect(action, &QAction::toggled, this, [this, toggle](bool checked) {
                if (m_stored.values().*toggle.value == checked)
                    return;
                Durvan::WriteSwitch(m_stored.values(), toggle.changed, checked);
                if (!isVisible())
                {
                    Durvan::SettingsWrites writes;
                    writes.note("saving the options failed:",
                                toggle.perSheet ? m_stored.SaveSheetOptions() : m_stored.Save());
                    writes.tell(m_prompts);
                }
            });
        }
    }
    showStoredToggles();
    m_host->ApplyAutoComplete();
    if (m_pages)
        bindPages();
    m_host->ApplySettings();
    if (Durvan::Numbering *numbering = m_host->OptionsNumbering())
    {
        const Durvan::Result<Durvan::Numbering::Draft> shown = numbering->DrawNumber(false, 0);
        m_host->ShowStartNumber(shown ? shown.value().number : QString());
    }
    settleDatabaseFolder();
    m_startupDone = true;
}

void TfrmOptions::bindPages()
{
    fillLanguages();
    bindActionChecks();
    // A stored file that is no longer listed shows the program's own language, which is the one
    // the program then runs in.
    const int language = m_cmbLanguage->findData(m_host->SelectedLanguage());
    m_cmbLanguage->setCurrentIndex(std::max(language, 0));
    m_numbering->setNumbering(m_host->OptionsNumbering());
    m_numbering->setProfiles(m_host->SellerProfiles());
}

void TfrmOptions::settleDatabaseFolder()
{
    bool reset = false;
    const QString folder = Durvan::CheckDataFolderAtStart(DatabaseFolder(), m_prompts, reset);
    if (reset)
    {
        m_stored.values().DatabaseFolder = folder;
        if (m_pages)
            valuesToControls();
        logSaveFailure(m_stored.Save());
    }
    Durvan::SettleDataPaths(folder);
}

void TfrmOptions::bindActionChecks()
{
    for (auto it = m_actionChecks.cbegin(); it != m_actionChecks.cend(); ++it)
    {
        QAction *action = hostAction(m_checkActions.value(it.key()));
        QCheckBox *check = it.value();
        if (!action)
        {
            // A toggle the window keeps no action for is one of the stored options.
            const auto stored = std::find_if(storedToggles().cbegin(), storedToggles().cend(),
                                             [&it](const StoredToggle &toggle) { return toggle.name == it.key(); });
            if (stored != storedToggles().cend())
                m_storedChecks.append({check, stored->value, stored->changed});
            else
                check->setEnabled(false);
            continue;
        }
        // The action's caption stands for its name; a caption of the options' own stays.
        if (!action->text().isEmpty() && check->text() == it.key())
            check->setText(action->text());
        check->setChecked(action->isChecked());
        // The action's own handlers run, as when it is clicked in the ribbon.
        connect(check, &QCheckBox::clicked, action, [action, check] {
            if (action->isChecked() != check->isChecked())
                action->trigger();
        });
        connect(action, &QAction::toggled, check, &QCheckBox::setChecked);
    }
}

bool TfrmOptions::Execute()
{
    return exec() == QDialog::Accepted;
}

bool TfrmOptions::ExecuteOnNumbering()
{
    ensurePages();
    lstPages->setCurrentRow(m_pages->indexOf(m_numbering->parentWidget()));
    return Execute();
}

void TfrmOptions::showEvent(QShowEvent *event)
{
    TQVDForm::showEvent(event);
    Durvan::ApplyThemeToForm(this);
    // The colour boxes are the grid fields' own; they take the input colours of the theme here.
    for (QWidget *box : {static_cast<QWidget *>(m_cbNumberColor), static_cast<QWidget *>(m_cbSumAllColor)})
        Durvan::SetWidgetColors(box, Durvan::ThemeColor(Durvan::trInput), Durvan::ThemeColor(Durvan::trText));
    valuesToControls();
    if (m_host)
    {
        m_defaultSheet->setText(m_host->DefaultSheetCaption());
        m_numbering->setProfiles(m_host->SellerProfiles());
        showColors();
    }
    m_numbering->setLive(true);
    m_numbering->refreshPreview();
}

void TfrmOptions::showStoredToggles()
{
    if (!m_host)
        return;
    for (const StoredToggle &toggle : storedToggles())
    {
        if (QAction *action = hostAction(toggle.action))
            action->setChecked(m_stored.values().*toggle.value);
    }
}

bool TfrmOptions::storeGatewayPassword()
{
    const QString typed = m_sms->typedPassword();
    if (typed.isEmpty())
        return true;
    if (!m_secrets)
    {
        m_prompts.ShowMessage(u"محل امن نگهداری رمزها در دسترس نیست؛ رمز عبور سرویس پیامک ذخیره نشد."_s);
        return false;
    }
    const Durvan::Result<QString> reference = TStoredSmsGatewaySettings::StorePassword(*m_secrets, typed);
    if (!reference)
    {
        // The old password stays; nothing of the new one is kept anywhere.
        m_prompts.ShowMessage(u"ذخیره رمز عبور سرویس پیامک در محل امن رمزها انجام نشد:\r\n"_s
                              + reference.error().message);
        return false;
    }
    m_stored.values().SmsPassword = reference.value();
    m_sms->clearTypedPassword();
    return true;
}

void TfrmOptions::btnOKClick()
{
    ensurePages();
    controlsToValues();
    // The gateway address carries the password: one that would send it in the clear is not kept.
    if (const QString problem = m_sms->gatewayAddressProblem(); !problem.isEmpty())
    {
        lstPages->setCurrentRow(m_pages->indexOf(m_sms->parentWidget()));
        m_sms->edtSMSURL->setFocus();
        m_prompts.ShowMessage(problem);
        return;
    }
    if (!storeGatewayPassword())
        return;
    // Every file of the OK is written, each whole or not at all; the user hears once of those that
    // were not.
    Durvan::SettingsWrites writes;
    if (m_host)
    {
        writes.note("saving the main settings failed:", m_host->SaveMainSettings());
        // The colours are the sheet's, so they are written with its store just below.
        storeColors();
        writes.note("saving the sheet's settings failed:", m_host->SaveSheetSettings());
    }
    writes.note("saving the options failed:", m_stored.Save());
    writes.note("saving the sheet's options failed:", m_stored.SaveSheetOptions());
    writes.note("saving the numbering failed:", m_numbering->saveParts());
    writes.tell(m_prompts);
    m_numbering->setLive(false);
    if (m_host)
    {
        m_host->ApplyTaxCodeColumn();
        m_host->ApplyAutoComplete();
        m_host->ApplySettings();
        // A counter set here, or numbering set up at all, is what the invoice on screen shows
        // and puts on paper from now on, not the number it showed before.
        m_host->NumberingSaved();
    }
    accept();
}

void TfrmOptions::btnCancelClick()
{
    reject();
}

void TfrmOptions::reject()
{
    ensurePages();
    // Whatever was changed here is read back from the files, the per-sheet values and the
    // number parts too, so a cancelled change is never saved later with something else.
    if (m_host)
        logSaveFailure(m_host->ReloadMainSettings());
    logSaveFailure(m_stored.Load());
    logSaveFailure(m_stored.LoadSheetOptions(m_stored.sheetOptionsFile()));
    showStoredToggles();
    if (m_host)
    {
        if (Durvan::Numbering *numbering = m_host->OptionsNumbering(); numbering && numbering->profile() >= 0)
            numbering->LoadProfile(numbering->profile());
    }
    m_numbering->showParts();
    m_numbering->setLive(false);
    m_sms->clearTypedPassword();
    valuesToControls();
    if (m_host)
        m_host->ApplySettings();
    TQVDForm::reject();
}

void TfrmOptions::showColors()
{
    m_cbNumberColor->selectColor(Durvan::ColorOfCaption(m_host->NumberColorCaption()));
    m_cbSumAllColor->selectColor(Durvan::ColorOfCaption(m_host->SumAllColorCaption()));
}

void TfrmOptions::storeColors()
{
    m_host->SetColorCaptions(Durvan::CaptionOfColor(m_cbNumberColor->selectedColor()),
                             Durvan::CaptionOfColor(m_cbSumAllColor->selectedColor()));
}

void TfrmOptions::openGatewayExamples()
{
    TServiceAddresses addresses;
    if (const Durvan::Result<void> loaded = addresses.Load(); !loaded)
        qCWarning(lcShell) << "loading the service addresses failed:" << loaded.error().message;
    const QString domain = m_host ? m_host->MakerDomain() : Durvan::MakerDomain();
    const QUrl page = addresses.smsGatewayExamples(domain);
    if (page.isEmpty())
    {
        // Said, not only logged: a click that opens nothing leaves the user guessing.
        qCWarning(lcShell) << "the address of the example gateway settings is not allowed";
        m_prompts.ShowMessage(Durvan::OptionsTexts::WebPageNotHttps + u'\n'
                              + TServiceAddresses::filled(addresses.SmsGatewayExamples, domain));
        return;
    }
    Durvan::ShowWebPage(page);
}

TCSVConfig TfrmOptions::GetCSVConfig() const
{
    const StoredOptionValues &v = m_stored.values();
    Durvan::CsvChoices choices;
    choices.delimiter = v.CsvDelimiter;
    choices.textIdent = v.CsvTextIdent;
    choices.lineEnd = v.CsvLineEnd;
    choices.onlyTable = v.CsvOnlyTable;
    choices.allIsText = v.CsvAllIsText;
    choices.headerFooter = v.CsvHeaderFooter;
    return Durvan::GetCSVConfig(choices);
}

QString TfrmOptions::GetCustRootFolder() const
{
    return Durvan::GetCustRootFolder(CustomersRootFolder());
}

TRemoteSmsSettings TfrmOptions::RemoteSmsSettings() const
{
    ensurePages();
    TRemoteSmsSettings settings = m_sms->shownSettings();
    if (settings.Password.isEmpty() && m_secrets)
    {
        const QString reference = m_stored.values().SmsPassword;
        if (Durvan::IsSecretReference(reference))
        {
            if (const Durvan::Result<QByteArray> password = m_secrets->fetch(reference))
                settings.Password = QString::fromUtf8(password.value());
        }
    }
    return settings;
}

bool TfrmOptions::ApplyTheme(TQVTheme)
{
    return false;
}

QStringList TfrmOptions::Units() const
{
    return m_stored.Units();
}
void TfrmOptions::SetUnits(const QStringList &units)
{
    m_stored.SetUnits(units);
}
QStringList TfrmOptions::Titles() const
{
    return m_stored.Titles();
}
void TfrmOptions::SetTitles(const QStringList &titles)
{
    m_stored.SetTitles(titles);
}
bool TfrmOptions::SmsApiChecked() const
{
    return m_stored.SmsApiChecked();
}
bool TfrmOptions::SmsRemoteChecked() const
{
    return m_stored.SmsRemoteChecked();
}
SettingSwitch TfrmOptions::AutoHeightRows() const
{
    return m_stored.AutoHeightRows();
}
void TfrmOptions::SetSmsGatewayControlsEnabled(bool enabled)
{
    m_stored.SetSmsGatewayControlsEnabled(enabled);
    if (m_sms)
        m_sms->setGatewayControlsEnabled(enabled);
}
int TfrmOptions::DecimalPlaces() const
{
    return m_stored.DecimalPlaces();
}
QString TfrmOptions::PriceUnit() const
{
    return m_stored.PriceUnit();
}
QString TfrmOptions::RoundUnit() const
{
    return m_stored.RoundUnit();
}
// The boxes take the stored values each time the window shows.
void TfrmOptions::SetPriceUnit(const QString &unit)
{
    m_stored.SetPriceUnit(unit);
}
void TfrmOptions::SetRoundUnit(const QString &unit)
{
    m_stored.SetRoundUnit(unit);
}
QString TfrmOptions::DatabaseFolder() const
{
    return m_stored.DatabaseFolder();
}
QString TfrmOptions::DefaultSaveFolder() const
{
    return m_stored.DefaultSaveFolder();
}
QString TfrmOptions::CustomersRootFolder() const
{
    return m_stored.CustomersRootFolder();
}
Durvan::Result<void> TfrmOptions::StoreCustomersRootFolder(const QString &folder)
{
    // The window's edit shows it too, should the window be open.
    if (m_boxes.customersRootFolder)
        m_boxes.customersRootFolder->setText(folder);
    return m_stored.StoreCustomersRootFolder(folder);
}
QString TfrmOptions::DefaultFileName() const
{
    return m_stored.DefaultFileName();
}
QString TfrmOptions::DefaultUnit() const
{
    return m_stored.DefaultUnit();
}
Durvan::Result<void> TfrmOptions::LoadSheetOptions(const QString &fileName)
{
    const Durvan::Result<void> loaded = m_stored.LoadSheetOptions(fileName);
    showStoredToggles();
    return loaded;
}
bool TfrmOptions::ShowEmptyCustMsg() const
{
    return m_stored.ShowEmptyCustMsg();
}
Durvan::Result<void> TfrmOptions::SaveSheetOptions()
{
    return m_stored.SaveSheetOptions();
}
