#include "app/TaxWiring.h"

#include <QObject>

#include "foundation/DurvanDefines.h"
#include "foundation/QVHttpClient.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "shell/TaxQueueShellHost.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "tax/TaxQueueProgram.h"
#include "tax/widgets/TaxServices.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The store is chosen (and the desktop's keyring probed) only when a secret is first needed, so
// a start-up never waits for it.
class LazySecretStore final : public ISecretStore
{
public:
    Durvan::Result<QString> store(const QString &name, const QByteArray &secret) override
    {
        return get().store(name, secret);
    }
    Durvan::Result<QByteArray> fetch(const QString &reference) override { return get().fetch(reference); }
    Durvan::Result<void> remove(const QString &reference) override { return get().remove(reference); }
    QString backendName() const override { return m_store ? m_store->backendName() : QString(); }

private:
    SecretStore &get()
    {
        if (!m_store)
            m_store = std::make_unique<SecretStore>(SecretStore::DefaultFileFolder());
        return *m_store;
    }

    std::unique_ptr<SecretStore> m_store;
};
} // namespace

struct TaxWiring::Parts
{
    LazySecretStore secrets;
    std::unique_ptr<TaxQueueProgram> program;
    std::unique_ptr<TaxServices> services;
    std::unique_ptr<TaxQueueShellHost> host;
};

TaxWiring::TaxWiring() : m_parts(std::make_unique<Parts>())
{
    if (Durvan::TaxDbPath().isEmpty())
        Durvan::setTaxDbPath(Durvan::GetAppDataFolder() + u"qtax.db3"_s);
    m_parts->program = std::make_unique<TaxQueueProgram>(Durvan::TaxDbPath(), m_parts->secrets);
    TaxSendQueue &queue = m_parts->program->queue();
    // Shown once the queue's own step is over, never in the middle of it.
    QObject::connect(
        &queue, &TaxSendQueue::messageRaised, &queue,
        [](const QString &text) { Durvan::ShowMessageDialog(text, QString(), 0); }, Qt::QueuedConnection);
    m_parts->services = std::make_unique<TaxServices>(queue, m_parts->secrets);
}

TaxWiring::~TaxWiring()
{
    // The window goes before the queue it shows; answers still on the network are not waited for.
    m_parts->services.reset();
    m_parts->program.reset();
    TQVHttpClient::AbortAllRequests();
}

void TaxWiring::SetOpenDocument(ITaxOpenDocument *document)
{
    m_parts->program->recorder().setOpenDocument(document);
}

ITaxServices &TaxWiring::services()
{
    return *m_parts->services;
}

void TaxWiring::AttachWindow(TfrmDurvanMain &window)
{
    TaxQueueShellHost::Hooks hooks;
    hooks.selectedProfile = [&window] { return window.SelectedCom(); };
    hooks.importMap = [&window] { return window.action(u"actTaxGroupImportMap"_s)->Caption(); };
    hooks.setImportMap = [&window](const QString &map) {
        window.action(u"actTaxGroupImportMap"_s)->setCaption(map);
        (void)window.mainSettings().Save();
    };
    m_parts->host = std::make_unique<TaxQueueShellHost>(Durvan::OptionsIniPath(), std::move(hooks));
    TfrmQTax::Links links;
    links.host = m_parts->host.get();
    links.secrets = &m_parts->secrets;
    m_parts->services->setQueueLinks(links);
}
