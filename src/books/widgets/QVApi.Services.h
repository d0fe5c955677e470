#pragma once

#include <QFrame>
#include <QPointer>

#include "books/IBooksServices.h"
#include "foundation/widgets/QVUI.h"

class QLabel;
class QListView;
class QMenu;
class QAction;
class QToolButton;
class TQVApiSession;
class TQVApiStack;
class TQVApiStackModel;
class TQVColorButton;
class TQVHelpButton;

// The web-service panel: the account's log-in button, the service status, the customer's SMS
// pages and the list of queued SMS requests with their menus. The main window docks it hidden
// at its bottom left and shows it when a request ends in an error.
class TQVApiService final : public QFrame, public IWebServicePanel, public IQVTheme
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVApiService)

public:
    // The session outlives the panel.
    explicit TQVApiService(TQVApiSession &session, QWidget *parent = nullptr);
    ~TQVApiService() override;

    // IWebServicePanel
    QWidget *widget() override { return this; }
    QObject *settingsObject() override;
    void SetMode(TQVApiServiceMode mode) override;
    void SelectDomain() override;
    bool SendPatternSMS(const QString &phone, quint32 patternId, const QStringList &parameters) override;
    bool SendSMSAd(const QString &phones, const QString &text, TSendSMSMode mode) override;
    void setOnTokenChanged(TokenChangedHandler handler) override { m_onTokenChanged = std::move(handler); }
    void setOnStateChanged(StateChangedHandler handler) override { m_onStateChanged = std::move(handler); }
    void setInvoiceValues(const ISmsInvoiceValues *values) override { m_values = values; }
    void setOnDomainChanged(DomainChangedHandler handler) override { m_onDomainChanged = std::move(handler); }

    bool ApplyTheme(TQVTheme theme) override;

    TQVApiServiceMode Mode() const { return m_mode; }
    TQVApiSession &session() { return m_session; }
    TQVApiStack &stack() { return *m_stack; }

    // The log-in button: the account page when logged in, else the log-in dialog.
    void LoginOrOpenAccount();
    void Logout();
    void UpdateLoginButton();
    void RefreshList();

private:
    void buildPanel();
    void buildMenus();
    void BtnStatusClick();
    void openCustomerPage(bool advertising);
    int selectedRow() const;
    void showDetails();
    void deleteSelected();
    void retrySelected();

    TQVApiSession &m_session;
    TQVApiStack *m_stack = nullptr;
    TQVApiStackModel *m_model = nullptr;
    TQVApiServiceMode m_mode = TQVApiServiceMode::asmQVApi;
    const ISmsInvoiceValues *m_values = nullptr;
    TokenChangedHandler m_onTokenChanged;
    StateChangedHandler m_onStateChanged;
    DomainChangedHandler m_onDomainChanged;
    int m_lastRow = -1;

    QWidget *FTopBar = nullptr;
    QToolButton *FBtnClose = nullptr;
    QToolButton *FBtnMenu = nullptr;
    TQVHelpButton *FBtnHelp = nullptr;
    TQVColorButton *FBtnLogin = nullptr;
    TQVColorButton *FBtnStatus = nullptr;
    QWidget *FCustDetails = nullptr;
    QLabel *FTopLabel = nullptr;
    QListView *FList = nullptr;
    QMenu *FMenu = nullptr;
    QMenu *FListMenu = nullptr;
    QAction *FMenuLogout = nullptr;
};
