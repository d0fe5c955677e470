#include "app/WebServiceWiring.h"

#include "books/CustomerBook.h"
#include "books/QVApiSession.h"
#include "books/RemoteSmsGateway.h"
#include "books/widgets/QVApi.Services.h"
#include "books/widgets/UnitfrmSendSMS.h"
#include "foundation/DurvanDefines.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/HelpLauncher.h"
#include "shell/ShellServices.h"

namespace
{
// The customer book's mobiles for the SMS window, opened for the moment they are read.
Durvan::Result<QStringList> customerMobiles()
{
    // Until the options have settled where the book lives there is none to read.
    if (Durvan::CustomerDbPath().isEmpty())
        return QStringList();
    Durvan::CustomerBook book;
    if (const Durvan::Result<void> opened = book.open(); !opened)
        return opened.error();
    Durvan::Result<QStringList> lines = book.mobileList(QString(), Durvan::CustomerSort::CodeAscending);
    book.close();
    return lines;
}
} // namespace

TWebServiceWiring::TWebServiceWiring(ISecretStore *secrets)
    : m_gateway(std::make_unique<TStoredSmsGatewaySettings>(Durvan::OptionsIniPath(), secrets)),
      m_session(std::make_unique<TQVApiSession>(TQVApiAddresses::LoadSite(Durvan::OptionsIniPath()), secrets,
                                                m_gateway.get()))
{
}

TWebServiceWiring::~TWebServiceWiring() = default;

void TWebServiceWiring::Install(TShellServices &services)
{
    TQVApiSession *session = m_session.get();
    // The maker's pages open where the shell opens web pages; by default in the browser, and
    // where none opens them the user is told so, with the address, rather than left with a link
    // that does nothing.
    if (services.OpenWebPage)
        session->setPageOpener([open = services.OpenWebPage](const QUrl &url) {
            open(url.toString(QUrl::FullyEncoded));
        });
    else
        session->setPageOpener([](const QUrl &url) { Durvan::ShowWebPage(url); });
    services.CreateWebServicePanel = [session](QWidget *parent) { return new TQVApiService(*session, parent); };
    services.CreateSendSmsForm = [session](QWidget *parent, const ISmsInvoiceValues &values) {
        TSendSmsContext context{session, &values, &customerMobiles, Durvan::ServiceSmsIniPath()};
        return std::unique_ptr<ISendSmsForm>(new TfrmSendSMS(std::move(context), parent));
    };
}
