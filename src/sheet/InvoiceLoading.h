#pragma once

#include <QString>

#include "sheet/Invoice.h"

class TQVGrideModel;

namespace Durvan
{
// Sheets made for this build or an older one; a newer program's sheet may use what we lack.
constexpr int FIRST_REFUSED_SHEET_BUILD = 1008;

// A default value as a sheet writes it: "^a,b" is a fixed list, "#a,b" an editable one; the mark
// alone is plain text.
struct TMarkedDefault
{
    QString text;
    bool isList = false;
    bool isConst = false;
};
TMarkedDefault ReadMarkedDefault(const QString &definition);

// What the unit column shows when the sheet gives it no default.
QString UnitColumnDefault();

// Reads a sheet pack into a holder and says whether this program takes it; a holder refused as
// too new says so (HaveErrorBadVerion) and is otherwise of no use.
TSheetReadOutcome ReadSheetPack(TQVDurvan &sheet, const QString &fileName);
} // namespace Durvan

// Puts a sheet pack into an invoice: the pack read and accepted, one table model per sheet
// table with its columns, defaults and default rows, the fields with their formulas.
class InvoiceSheetLoader
{
public:
    explicit InvoiceSheetLoader(Invoice &invoice) : m_invoice(invoice) {}

    TSheetReadOutcome Load(const QString &fileName, const InvoiceLoadOptions &options);

private:
    void fillTable(TQVGrideModel &grid, int tableIndex, bool showTaxCode);
    void fillFields();

    Invoice &m_invoice;
};
