#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QSet>
#include <QString>

#include "foundation/Result.h"
#include "foundation/SettingSwitch.h"
#include "shell/parties/PartyValues.h"
#include "shell/parties/SellerLabels.h"

class CustomerPage;
class CustomerStrip;
class DeclaredControls;
class InvoiceHeaderBinder;
class ICustomerWindow;
class IShellPrompts;
class ISecretStore;
class Invoice;
class MainSettings;
class QAction;
class QLabel;
class SellerPage;
class SellerProfiles;

// What the customer and seller pages need of the main window.
struct PartyPagesHost
{
    Invoice *invoice = nullptr;
    IShellPrompts *prompts = nullptr;
    ISecretStore *secrets = nullptr;
    // Keeps the seller profiles' names and the printed headings.
    MainSettings *settings = nullptr;
    QString taxProductionAddress;
    std::function<ICustomerWindow *()> customers;
    // The files tab compares its folder with the customer's.
    std::function<void()> checkCustomerFolder;
    std::function<void()> showCustomerPage;
    std::function<bool()> customerPageShown;
    std::function<Durvan::Result<void>()> saveSettings;
    // The sheet's own settings file (empty without a sheet), where seller captions are kept.
    std::function<QString()> sheetSettingsPath;
    std::function<void(int profileIndex)> showNextNumber;
    std::function<void(const QString &url)> openWebPage;
    // The file dialogs; tests answer them. Empty means the user cancelled.
    std::function<QString(const QString &title, const QString &filter)> chooseFile;
};

// Ties the customer and seller pages to the invoice, the seller profiles, the customer book and
// the report texts. Both pages are made when first shown: their values are the invoice's, the
// settings' and the chosen seller profile's, and until then their captions are answered as they
// would show them.
class PartyPages final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartyPages)

public:
    // selectCustomer: the strip's and the customer page's "انتخاب"; hideSummary: the program's
    // setting that folds the strip's summary away (HideTopCustInfo).
    PartyPages(PartyPagesHost host, CustomerStrip &strip, QAction *selectCustomer, SettingSwitch hideSummary,
               QObject *parent = nullptr);
    ~PartyPages() override;

    // The customer page, made now: it shows the invoice's values, the captions and the choices
    // made before, and follows them from now on.
    void attachCustomerPage(CustomerPage &customer);
    // The seller page, made now: it shows the chosen profile, its names, the heading and the
    // captions as they are, and follows them from now on.
    void attachSellerPage(SellerPage &seller);

    SellerProfiles &profiles() const { return *m_profiles; }
    // The value of the field whose caption label shows caption (see Durvan::GetValueByCaption).
    bool GetValueByCaption(const QString &caption, const QString &prefix, QString &value) const;
    QString GetPrivateKey() const;
    void ClearCustInfo();
    // The seller fields and captions sheets may reach, bound by name: the page's controls once
    // it is made, the profile's value and the captions until then.
    void bindSheetNames(DeclaredControls &controls);
    // The seller profile's choice and the two pages' captions are the invoice's header values.
    void bindHeader(InvoiceHeaderBinder &binder);
    // The profile box's texts again from the profiles' names.
    void refreshProfileList();
    // The caption boxes show only where the sheet's printout has those captions.
    void showCaptions(bool seller, bool customer);
    // Strip layout and summary (actHideTopCustInfo, or the customer page shown or hidden).
    void updateStrip();

    // The pages' captions, boxes and buttons in the theme's colours.
    void applyTheme();

    // btnAutoSelectCust and Enter in the code edit.
    void btnAutoSelectCustClick();
    void actSelectCustExecute();
    void btnLoadPKeyClick();

private:
    // The customer page's labels as it shows them, made or not.
    QList<Durvan::CaptionLabel> customerLabels() const;
    void mnuChangeNameClick(QLabel *label);
    void choosePicture(const QString &editName);
    void clearPicture(const QString &editName);
    // The profile box's choice (0 .. 6) as the box would show it, made or not: a change chooses
    // that profile and, unless it came from the invoice, is the invoice's "SelectedCom".
    void showChoice(int index);
    void followChoice(const QString &value);
    void bindSellerSheetNames();
    // A caption of the seller page written or hidden while the page is not made.
    void setSellerCaption(const QString &label, const QString &text);

    PartyPagesHost m_host;
    CustomerPage *m_customer = nullptr;
    SellerPage *m_seller = nullptr;
    CustomerStrip &m_strip;
    SettingSwitch m_hideSummary;
    SellerProfiles *m_profiles = nullptr;
    InvoiceHeaderBinder *m_binder = nullptr;
    // Until the customer page is made: the labels whose captions the customer book announced,
    // and whether its heading box shows.
    QSet<QString> m_announcedCustomerCaptions;
    std::optional<bool> m_customerHeadingShown;
    // Until the seller page is made: its labels, its heading box, and which name edit shows.
    SellerLabels m_sellerLabels;
    std::optional<bool> m_sellerHeadingShown;
    int m_shownProfileName = 1;
    int m_choice = 0;
    bool m_choiceBound = false;
    bool m_showingChoice = false;
    DeclaredControls *m_sheetNames = nullptr;
};
