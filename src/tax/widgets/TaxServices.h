#pragma once

#include <memory>

#include "tax/ITaxServices.h"
#include "tax/widgets/UnitfrmQTax.h"

class ISecretStore;
class ITaxEditorFactory;
class ITaxSendSource;
class TaxSendQueue;
class TfrmTaxMap;

// What the main window, the options and the template variables use of the tax client, over the
// application's send queue: the seller's key in the secret store, the unit and subject tables,
// the queue's window and the status list.
class TaxServices final : public ITaxServices
{
public:
    TaxServices(TaxSendQueue &queue, ISecretStore &secrets);
    ~TaxServices() override;
    TaxServices(const TaxServices &) = delete;
    TaxServices &operator=(const TaxServices &) = delete;

    // The window's links to the main window's seller profile, the import dialog and the editor;
    // set before the window is first shown.
    void setQueueLinks(const TfrmQTax::Links &links) { m_links = links; }
    // The column map of the tax invoice editor's send, once it exists.
    void setColumnMap(ITaxColumnMap *map) { m_columnMap = map; }
    // What the column map dialog reads of the main window; the dialog is made on the first send
    // and kept, like the queue's window, outside the main window's ownership.
    void setMapLinks(ITaxSendSource *source) { m_sendSource = source; }
    // The tax invoice editor the map opens; until one is set, the map opens none.
    void setEditorFactory(ITaxEditorFactory *editors);

    // The PEM text checked as an RSA private key and kept in the secret store; the reference, or
    // the empty text when it is no key or the store refused it.
    QString EncodePrivateKeyText(const QString &text) const override;
    // The key text kept under the reference; empty when there is none.
    QString DecodePrivateKeyText(const QString &reference) const override;
    QStringList InvoiceUnitNames() const override;
    void GetInvoiceSubjectText(quint8 code, QString &text) const override;
    ITaxColumnMap &TaxMap() override;
    void ShowTaxQueue() override;
    void ShowStatusList(const QString &message, const QStringList &captions, const TStatusListData &data,
                        const QString &helpKeyword) override;

    // The queue itself, for the tax invoice editor's send.
    TaxSendQueue &queue() const { return m_queue; }
    // The window, made on first use; nothing before that.
    TfrmQTax *queueWindow() const { return m_window.get(); }

private:
    TaxSendQueue &m_queue;
    ISecretStore &m_secrets;
    TfrmQTax::Links m_links;
    ITaxColumnMap *m_columnMap = nullptr;
    std::unique_ptr<ITaxColumnMap> m_noColumnMap;
    ITaxSendSource *m_sendSource = nullptr;
    ITaxEditorFactory *m_editors = nullptr;
    std::unique_ptr<TfrmTaxMap> m_mapDialog;
    std::unique_ptr<TfrmQTax> m_window;
};
