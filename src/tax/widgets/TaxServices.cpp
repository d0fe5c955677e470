/*
 * Implements the tax services interface over a send queue and a secret store, mostly by passing
 * calls on to free functions, and creates its windows only when they are first needed. TaxMap
 * chooses its map in order of priority: a column map handed in, else a map dialog built once from
 * the send source, else a local map that resolves and sends nothing. The queue window is made on
 * the first ShowTaxQueue and kept until the services object is destroyed.
 */
#include "tax/widgets/TaxServices.h"

#include "tax/LevycoreTypes.h"
#include "tax/TaxPrivateKey.h"
#include "tax/widgets/UnitfrmStatusList.h"
#include "tax/widgets/UnitfrmTaxMap.h"

namespace
{
// Until the tax invoice editor's column map is handed in, a map that maps nothing and whose
// dialog sends nothing.
class NoColumnMap final : public ITaxColumnMap
{
public:
    QList<TLCMapSourceInfo> &SourceCols() override { return m_sources; }
    void UpdateSourceColsStrList() override {}
    // Reports that nothing resolved and that no send took place, so a caller can tell the map is
    // not usable.
    bool ResolveByMap() override { return false; }
    QString Map() const override { return m_map; }
    void setMap(const QString &map) override { m_map = map; }
    int ResolvedCount() const override { return 0; }
    bool GoSendTax() override { return false; }
    int ShowModal() override { return 0; }

private:
    QList<TLCMapSourceInfo> m_sources;
    QString m_map;
};
} // namespace

TaxServices::TaxServices(TaxSendQueue &queue, ISecretStore &secrets) : m_queue(queue), m_secrets(secrets)
{
}

TaxServices::~TaxServices() = default;

QString TaxServices::EncodePrivateKeyText(const QString &text) const
{
    const Durvan::Result<QString> reference = ::EncodePrivateKeyText(m_secrets, text);
    // A refusal by the store collapses to the empty text, which is how callers learn that the key
    // was not kept.
    return reference ? reference.value() : QString();
}

QString TaxServices::DecodePrivateKeyText(const QString &reference) const
{
    const Durvan::Result<QByteArray> key = ::DecodePrivateKeyText(m_secrets, reference);
    // The stored bytes are read as UTF-8; a missing reference or a failed read gives the empty
    // text.
    return key ? QString::fromUtf8(key.value()) : QString();
}

QStringList TaxServices::InvoiceUnitNames() const
{
    QStringList names;
    for (const TLCInvoiceUnit &unit : TLCUtils::InvoiceUnits())
        names.append(unit.Name);
    return names;
}

void TaxServices::GetInvoiceSubjectText(quint8 code, QString &text) const
{
    ::GetInvoiceSubjectText(code, text);
}

void TaxServices::setEditorFactory(ITaxEditorFactory *editors)
{
    m_editors = editors;
    // A map dialog already built gets the new factory as well, and a dialog built later takes
    // m_editors when it is made, so it does not matter whether this call comes before or after the
    // first TaxMap.
    if (m_mapDialog)
        m_mapDialog->setEditorFactory(editors);
}

ITaxColumnMap &TaxServices::TaxMap()
{
    // A column map handed in wins even over a dialog already built; that dialog is kept and is
    // reused if the map is later cleared.
    if (m_columnMap)
        return *m_columnMap;
    if (m_sendSource)
    {
        if (!m_mapDialog)
            m_mapDialog = std::make_unique<TfrmTaxMap>(*m_sendSource, m_editors);
        return *m_mapDialog;
    }
    if (!m_noColumnMap)
        m_noColumnMap = std::make_unique<NoColumnMap>();
    return *m_noColumnMap;
}

void TaxServices::ShowTaxQueue()
{
    if (!m_window)
        m_window = std::make_unique<TfrmQTax>(m_queue, m_links);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void TaxServices::ShowStatusList(const QString &message, const QStringList &captions, const TStatusListData &data,
                                 const QString &helpKeyword)
{
    ::ShowStatusList(message, captions, data, helpKeyword);
}
