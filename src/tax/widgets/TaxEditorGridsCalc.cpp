/*
 * Runs the tax calculation on the grids' current rows and writes the results back. recalculate
 * builds the input from the stored basis and the rows, and ApplyCalculation copies the computed
 * body cells into the grid and the totals into the footers. m_calculating blocks re-entry while
 * cells are written, because writing a cell can signal a change that starts recalculate again.
 */
#include "tax/widgets/TaxEditorGrids.h"

// The automatic calculation on the grids: the tax library computes, the grids take its texts.

#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"

void TaxEditorGrids::ApplyCalculation(const TaxCalcResult &result, const TaxCalcInput &basis)
{
    m_basis = basis;
    // The basis is kept even when the call is skipped as re-entrant.
    if (m_calculating)
        return;
    BodyModel().UpdateRadif();
    PaymentModel().UpdateRadif();
    if (!result.ran)
        return;
    m_calculating = true;
    TQVGrideModel &body = BodyModel();
    TQVGrideModel &payments = PaymentModel();
    // Rows beyond either the result or the grid are skipped, and a missing field text writes an
    // empty one.
    for (int r = 0; r < result.body.size() && r < body.DataRowCount(); ++r)
    {
        for (int f = 0; f < BodyFields; ++f)
            writeCell(body, f + 1, r + 1, result.body.at(r).value(f));
    }
    // The totals go in the model's last row.
    const int bodyFooter = body.RowCount() - 1;
    for (int f = 0; f < result.bodyTotals.size() && f < BodyFields; ++f)
        writeCell(body, f + 1, bodyFooter, result.bodyTotals.at(f));
    const int paymentFooter = payments.RowCount() - 1;
    for (int f = 0; f < result.paymentTotals.size() && f < PaymentFields; ++f)
        writeCell(payments, f + 1, paymentFooter, result.paymentTotals.at(f));
    m_calculating = false;
}

void TaxEditorGrids::recalculate()
{
    if (m_calculating)
        return;
    TaxCalcInput input = m_basis;
    input.autoCalcs = m_autoCalcs;
    input.body = BodyRows();
    input.payments = PaymentRows();
    const TaxCalcResult result = CalculateTaxInvoice(input);
    ApplyCalculation(result, input);
    if (result.ran && !result.header.isEmpty())
        emit headerTotals(result.header);
}

void TaxEditorGrids::writeCell(TQVGrideModel &model, int col, int row, const QString &text)
{
    // Equal text is left alone, so a calculation that finds nothing new changes nothing.
    if (model.Cell(col, row) != text)
        model.SetCell(col, row, text);
}
