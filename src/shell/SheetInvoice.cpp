/*
 * Runs an invoice on a sheet pack with no window. loadSheet() reads the pack and builds one grid
 * model per table plus the end-calculation field list. openDocument() lets the sheet engine's
 * document fill them through the private screen interface, and Recalculate() derives the total and
 * its words for the exchange interface. Heading values live in one hash keyed by lower-cased name,
 * which value()/setValue() and the document's "@" names share.
 */
#include "shell/SheetInvoice.h"

#include <cmath>

#include "foundation/CurrencyFunctions.h"
#include "foundation/Logging.h"
#include "foundation/UnitNumberToStr.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"
#include "shell/SheetLoading.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Leading characters that route a name to the end-calculation field list in GetValue() and
// SetValue().
const QString END_FIELD_SIGILS = u"%&~^"_s;
// The price unit a fresh profile's options give.
const QString DEFAULT_PRICE_UNIT = u"ریال"_s;

// Answers the document's questions for a run that has no one to ask: nothing is confirmed.
class SilentDocumentUi final : public IDurvanDocumentUi
{
public:
    // Messages are kept so that openDocument() can return them as its error text.
    void ShowMessage(const QString &text, bool) override { messages.append(text); }
    // Every question is answered No, and every file chooser comes back empty.
    Answer Ask(const QString &, bool) override { return Answer::No; }
    QString ChooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString ChooseOpenFile(const QString &, const QString &) override { return {}; }
    bool AskPassword(PasswordMode, QString &, QString &, const QString &,
                     const std::function<bool(const QString &)> &) override
    {
        return false;
    }

    QStringList messages;
};

QString key(const QString &name)
{
    // "Number", "NUMBER" and "number" share one entry.
    return name.toLower();
}
} // namespace

SheetInvoice::SheetInvoice() : m_sheet(std::make_unique<TQVDurvan>()), m_fields(std::make_unique<EndCalcFieldList>())
{
}

SheetInvoice::~SheetInvoice() = default;

Result<void> SheetInvoice::loadSheet(const QString &packFile)
{
    // Cleared before the read, so a pack that fails leaves no tables or fields from the previous
    // one.
    m_tables.clear();
    m_fields->Clear();
    // Any outcome but Read, a too-new sheet included, is error 1 naming the file.
    if (ReadSheetForWindow(*m_sheet, packFile) != TSheetReadOutcome::Read)
        return makeError(1, u"not a sheet this program reads: "_s + packFile);
    fillFromSheet();
    return {};
}

void SheetInvoice::fillFromSheet()
{
    TQVDurvan &sheet = *m_sheet;
    // Model t gets table t's column count, caption and attributes before FillGridFromTable(), so
    // after a fill m_tables[t] matches the sheet's table t.
    for (int t = 0; t < sheet.TableCount(); ++t)
    {
        const TConfigDataTable &config = sheet.ConfigDataTable.at(static_cast<std::size_t>(t));
        auto table = std::make_unique<TQVGrideModel>(t);
        table->setColCount(config.Cols);
        table->setCaption(config.Caption);
        table->SetAttribs(config.Attrib);
        FillGridFromTable(*table, sheet, t, false);
        m_tables.push_back(std::move(table));
    }
    FillFieldList(*m_fields, sheet);
    const TConfigDataSettings &settings = sheet.ConfigDataSettings;
    // The previous document's heading values are dropped; only the two captions (falling back to
    // the program defaults when the sheet leaves them empty) and the title are set again.
    m_values.clear();
    setValue(u"ComCaption"_s, settings.def_ComCaption.isEmpty() ? SheetTexts::DefaultSellerCaption : settings.def_ComCaption);
    setValue(u"CustCaption"_s,
             settings.def_CustCaption.isEmpty() ? SheetTexts::DefaultCustomerCaption : settings.def_CustCaption);
    setValue(u"Tittle"_s, settings.def_Tittle);
    m_active = 0;
}

Result<void> SheetInvoice::openDocument(const QString &documentFile)
{
    SilentDocumentUi ui;
    TDurvanDocument document(this, &ui);
    if (!document.Open(true, documentFile, false, false))
        return makeError(1, ui.messages.isEmpty() ? u"the document does not open on this sheet"_s : ui.messages.join(u' '));
    return {};
}

QString SheetInvoice::value(const QString &name) const
{
    return m_values.value(key(name));
}

void SheetInvoice::setValue(const QString &name, const QString &text)
{
    m_values.insert(key(name), text);
}

bool SheetInvoice::SheetLoaded() const
{
    return m_sheet->Loaded();
}

TQVGrideModel *SheetInvoice::ActiveTable() const
{
    // setActiveTable() accepts any index; one outside the models gives nullptr instead of a throw
    // from at().
    return m_active >= 0 && m_active < tableCount() ? m_tables.at(static_cast<std::size_t>(m_active)).get() : nullptr;
}

const TConfigDataTable *SheetInvoice::ActiveTableConfig() const
{
    return m_active >= 0 && m_active < m_sheet->TableCount() ? &m_sheet->ConfigDataTable.at(static_cast<std::size_t>(m_active))
                                                           : nullptr;
}

InvoiceHeading SheetInvoice::Heading() const
{
    // Only the seller name's first line is given: "Shop\nBranch 2" becomes "Shop".
    return InvoiceHeading{value(u"Tittle"_s),      value(u"Number"_s),     value(u"Date"_s),
                          value(u"ComCaption"_s),  value(u"CustCaption"_s), value(u"ComName"_s).section(u'\n', 0, 0),
                          value(u"CustName"_s),    value(u"Note"_s)};
}

QList<InvoiceEndField> SheetInvoice::EndFields() const
{
    QList<InvoiceEndField> fields;
    for (int i = 0; i < m_fields->Count(); ++i)
    {
        const EndCalcField &field = m_fields->Item(i);
        fields.append(InvoiceEndField{field.Caption(), field.Text(), field.Percent()});
    }
    return fields;
}

bool SheetInvoice::ShowsSummaryPanel() const
{
    return m_sheet->ConfigDataSettings.SH_SummaryPanel;
}

bool SheetInvoice::ShowsNote() const
{
    return m_sheet->ConfigDataSettings.SH_Note;
}

void SheetInvoice::Recalculate()
{
    QList<TQVGrideModel *> tables;
    for (const auto &table : m_tables)
        tables.append(table.get());
    // No field list is passed, so this round computes the tables only; the end fields are worked
    // below on the summed total.
    CalculateSheet(*m_sheet, tables, nullptr);
    // The total as the window shows it: every table's end sum through the field list.
    double running = 0;
    for (int t = 0; t < tableCount() && t < m_sheet->TableCount(); ++t)
    {
        const TConfigDataTable &config = m_sheet->ConfigDataTable.at(static_cast<std::size_t>(t));
        const TQVGrideModel &grid = table(t);
        // A table whose ES is below 1 or past its last column adds nothing.
        if (config.ES >= 1 && config.ES < grid.ColCount())
            running += grid.ColumnSum(config.ES, 1, grid.DataRowCount());
    }
    double total = running;
    if (m_fields->Count() > 0)
    {
        // On failure, the plain table sum stays the total and a warning is logged.
        const Result<ECAmount> end = m_fields->CalculateAll(ECAmount::fromFloatRounded(running), ECAmount());
        if (end)
            total = end.value().toDouble();
        else
            qCWarning(lcShell) << "the end calculation failed:" << end.error().message;
    }
    m_sumAll = FloatToMoneyText(total);
    const int language = static_cast<int>(m_sheet->ConfigDataSettings.Language.LanguageType);
    // The words tell the total as shown, held to four decimals.
    const double shown = std::round(StrToFloatLoose(m_sumAll, 0) * 10000) / 10000;
    m_sumAllWords = NumberToWords(FloatToGeneralText(shown), language) + u' ' + DEFAULT_PRICE_UNIT;
}

bool SheetInvoice::LoadSheetByGID(const QString &gid, bool &newerProgramNeeded)
{
    // The only sheet is the one already held: it is refilled when it is loaded and its GID matches
    // with case ignored; newerProgramNeeded stays false.
    newerProgramNeeded = false;
    if (!m_sheet->Loaded() || m_sheet->ConfigDataInfo.GID.compare(gid, Qt::CaseInsensitive) != 0)
        return false;
    m_tables.clear();
    m_fields->Clear();
    fillFromSheet();
    return true;
}

QString SheetInvoice::GetValue(const QString &name)
{
    // "@Number" reads heading value "number".
    if (name.startsWith(u'@'))
        return value(name.mid(1));
    QString result;
    // Only the four sigils reach the field list, in read mode; any other name answers empty.
    if (!name.isEmpty() && END_FIELD_SIGILS.contains(name.at(0)))
        m_fields->GetSetValues(name, result, true, QString());
    return result;
}

void SheetInvoice::SetValue(const QString &name, const QString &text)
{
    if (name.startsWith(u'@'))
    {
        setValue(name.mid(1), text);
        return;
    }
    QString ignored;
    if (!name.isEmpty() && END_FIELD_SIGILS.contains(name.at(0)))
        m_fields->GetSetValues(name, ignored, false, text);
}

int SheetInvoice::RowCount(int t)
{
    // Tables out of range read as empty, and writes to them are dropped.
    return t >= 0 && t < tableCount() ? table(t).AllDataRowCount() : 0;
}

QString SheetInvoice::Cell(int t, int col, int row)
{
    // Document rows count from 0 and the grid's all-cell rows from 1: document row 0 is grid row
    // 1.
    return t >= 0 && t < tableCount() ? table(t).AllCell(col, row + 1) : QString();
}

void SheetInvoice::SetRowCount(int t, int rows)
{
    if (t >= 0 && t < tableCount())
        table(t).setDataRowCount(rows);
}

void SheetInvoice::SetCell(int t, int col, int row, const QString &text)
{
    if (t >= 0 && t < tableCount())
        table(t).SetAllCell(col, row + 1, text);
}
} // namespace Durvan
