/*
 * Answers the import's and the export's questions about the invoice on screen by reading the main
 * window: its grid tabs for the active table, the current sheet for that table's configuration and
 * the summary and note switches, and the controls, looked up by their sheet names, for the heading
 * and total texts. Recalculation and the export's numbering switch go through the window's own
 * calculation and action.
 */
#include "shell/widgets/MainWindowInvoice.h"

#include "foundation/Logging.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/QVDurvan.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

MainWindowInvoice::MainWindowInvoice(TfrmDurvanMain &window) : m_window(window), m_controls(window)
{
}

// Each control is read through its sheet name; the member is mutable so these const reads can use
// it.
QString MainWindowInvoice::text(const QString &control) const
{
    QString result;
    m_controls.GetSetControlText(control, true, result, QString());
    return result;
}

int MainWindowInvoice::activeIndex() const
{
    // Without grid tabs there is no active table, and -1 makes ActiveTableConfig answer null.
    return m_window.gridTabs() ? m_window.gridTabs()->TabIndex() : -1;
}

bool MainWindowInvoice::SheetLoaded() const
{
    return m_window.IsSheetLoaded();
}

TQVGrideModel *MainWindowInvoice::ActiveTable() const
{
    const TQVGride *grid = m_window.gridTabs() ? m_window.gridTabs()->ActiveGride() : nullptr;
    return grid ? grid->Model() : nullptr;
}

const TConfigDataTable *MainWindowInvoice::ActiveTableConfig() const
{
    const int index = activeIndex();
    const TQVDurvan &sheet = m_window.currentSheet();
    // Both ends are checked, so a -1 index or one past the sheet's last table gives null rather
    // than reaching past the list.
    return index >= 0 && index < sheet.TableCount() ? &sheet.ConfigDataTable.at(static_cast<std::size_t>(index)) : nullptr;
}

Durvan::InvoiceHeading MainWindowInvoice::Heading() const
{
    // Only the first line of the company name memo goes into the heading: "Acme\nMain St" gives
    // "Acme".
    return Durvan::InvoiceHeading{text(u"cmbTittle"_s),     text(u"edtNumber"_s),
                                  text(u"txtDate"_s),       text(u"edtComCaption"_s),
                                  text(u"edtCustCaption"_s), text(u"mmoComName"_s).section(u'\n', 0, 0),
                                  text(u"edtCustName"_s),   text(u"mmoNote"_s)};
}

QList<Durvan::InvoiceEndField> MainWindowInvoice::EndFields() const
{
    QList<Durvan::InvoiceEndField> fields;
    // With no field list the export gets an empty list rather than a failure.
    if (!m_window.fieldList())
        return fields;
    EndCalcFieldList &list = m_window.fieldList()->Fields();
    for (int i = 0; i < list.Count(); ++i)
        fields.append({list.Item(i).Caption(), list.Item(i).Text(), list.Item(i).Percent()});
    return fields;
}

QString MainWindowInvoice::SumAll() const
{
    return text(u"lblSumAll"_s);
}

QString MainWindowInvoice::SumAllWords() const
{
    return text(u"lblSumAllStr"_s);
}

bool MainWindowInvoice::ShowsSummaryPanel() const
{
    return m_window.currentSheet().ConfigDataSettings.SH_SummaryPanel;
}

bool MainWindowInvoice::ShowsNote() const
{
    return m_window.currentSheet().ConfigDataSettings.SH_Note;
}

void MainWindowInvoice::Recalculate()
{
    m_window.CalcAll();
}

bool MainWindowInvoice::NewNumberOnExport() const
{
    const TAction *action = m_window.action(u"actNewNumberExport"_s);
    // An action missing from the window counts as unchecked, so no new number is taken.
    return action && action->isChecked();
}

void MainWindowInvoice::NewNumber()
{
    // The document commands that number invoices are not in the window yet.
    qCInfo(lcShell) << "a new invoice number was asked for after an import";
}
