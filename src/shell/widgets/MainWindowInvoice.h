#pragma once

#include "shell/InvoiceExchange.h"
#include "shell/widgets/WindowNames.h"

class TfrmDurvanMain;

// The invoice the main window shows, as the import and the export see it: its active grid, the
// heading controls, the field list and the total labels. It reads the controls through the names
// sheets use for them.
class MainWindowInvoice final : public Durvan::IInvoiceExchange
{
public:
    explicit MainWindowInvoice(TfrmDurvanMain &window);

    bool SheetLoaded() const override;
    TQVGrideModel *ActiveTable() const override;
    const TConfigDataTable *ActiveTableConfig() const override;
    Durvan::InvoiceHeading Heading() const override;
    QList<Durvan::InvoiceEndField> EndFields() const override;
    QString SumAll() const override;
    QString SumAllWords() const override;
    bool ShowsSummaryPanel() const override;
    bool ShowsNote() const override;
    void Recalculate() override;
    bool NewNumberOnExport() const override;
    void NewNumber() override;

private:
    QString text(const QString &control) const;
    int activeIndex() const;

    TfrmDurvanMain &m_window;
    mutable TFormNamedControls m_controls;
};
