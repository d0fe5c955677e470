#pragma once

#include <QPointer>

#include "tax/ITaxEditorWindow.h"
#include "tax/TaxQueueHost.h"
#include "tax/widgets/UnitfrmQTaxSend.h"

// Keeps the one tax invoice editor of the run for its openers: each opening makes a fresh one
// (the one before goes), so no invoice starts from what the last one left.
class TaxEditorKeeper final : public ITaxEditorFactory, public ITaxInvoiceEditor
{
public:
    explicit TaxEditorKeeper(TfrmQTaxSend::Links links);
    ~TaxEditorKeeper() override;
    TaxEditorKeeper(const TaxEditorKeeper &) = delete;
    TaxEditorKeeper &operator=(const TaxEditorKeeper &) = delete;

    ITaxEditorWindow &NewEditor(std::function<void()> showMap) override;
    void ShowForManualEntry() override;
    void ShowForCancellation(const TLCSendPack &pack) override;

    // The editor there is; nullptr before the first opening.
    TfrmQTaxSend *Editor() const { return m_editor; }

private:
    TfrmQTaxSend &fresh();

    TfrmQTaxSend::Links m_links;
    QPointer<TfrmQTaxSend> m_editor;
};
