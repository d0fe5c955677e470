#pragma once

#include <memory>
#include <vector>

#include <QHash>
#include <QList>
#include <QString>

#include "foundation/Result.h"
#include "sheet/DurvanDocument.h"
#include "shell/InvoiceExchange.h"

class EndCalcFieldList;
class TQVDurvan;
class TQVGrideModel;

namespace Durvan
{
// An invoice on a sheet pack without a window: the sheet's tables and end-calculation fields,
// the heading values a document holds, filled from a document when one is given. The tool and
// the tests import and export through it, the way the program does through its invoice.
class SheetInvoice final : public IInvoiceExchange, private IDurvanDocumentScreen
{
public:
    SheetInvoice();
    ~SheetInvoice() override;
    SheetInvoice(const SheetInvoice &) = delete;
    SheetInvoice &operator=(const SheetInvoice &) = delete;

    Result<void> loadSheet(const QString &packFile);
    // A document on this sheet; a protected one is refused (no one is there to type a password).
    Result<void> openDocument(const QString &documentFile);

    TQVDurvan &sheet() const { return *m_sheet; }
    TQVGrideModel &table(int index) const { return *m_tables.at(static_cast<std::size_t>(index)); }
    int tableCount() const { return static_cast<int>(m_tables.size()); }
    EndCalcFieldList &fields() const { return *m_fields; }
    void setActiveTable(int index) { m_active = index; }
    // A heading value by the name a document gives it ("Number", "Tittle", "CustName", ...).
    QString value(const QString &name) const;
    void setValue(const QString &name, const QString &text);

    // IInvoiceExchange
    bool SheetLoaded() const override;
    TQVGrideModel *ActiveTable() const override;
    const TConfigDataTable *ActiveTableConfig() const override;
    InvoiceHeading Heading() const override;
    QList<InvoiceEndField> EndFields() const override;
    QString SumAll() const override { return m_sumAll; }
    QString SumAllWords() const override { return m_sumAllWords; }
    bool ShowsSummaryPanel() const override;
    bool ShowsNote() const override;
    void Recalculate() override;

private:
    // IDurvanDocumentScreen
    TQVDurvan *Sheet() override { return m_sheet.get(); }
    bool LoadSheetByGID(const QString &gid, bool &newerProgramNeeded) override;
    void ClearSheet() override {}
    QString GetValue(const QString &name) override;
    void SetValue(const QString &name, const QString &value) override;
    QString DefaultValue(const QString &) override { return {}; }
    bool HasOperatorSelector(int) override { return false; }
    int RowCount(int table) override;
    QString Cell(int table, int col, int row) override;
    void SetRowCount(int table, int rows) override;
    void SetCell(int table, int col, int row, const QString &text) override;
    void AfterOpen() override { Recalculate(); }

    void fillFromSheet();

    std::unique_ptr<TQVDurvan> m_sheet;
    std::vector<std::unique_ptr<TQVGrideModel>> m_tables;
    std::unique_ptr<EndCalcFieldList> m_fields;
    QHash<QString, QString> m_values;
    int m_active = 0;
    QString m_sumAll;
    QString m_sumAllWords;
};
} // namespace Durvan
