/*
 * Reads a sheet pack into an invoice. The pack is refused when it is unreadable or made by a build
 * at or above FIRST_REFUSED_SHEET_BUILD, and a refused sheet is replaced by a fresh holder. An
 * accepted pack gets one grid model for each sheet table, filled by fillTable with names,
 * captions, widths, marked defaults and default rows. The first table is then made active, the
 * default unit applied and the end-calculation fields built by fillFields. fillTable also writes
 * editor and column types back into the sheet's table configuration, so those sheet entries change
 * while loading.
 */
#include "sheet/InvoiceLoading.h"

#include "foundation/QVStringTools.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A fresh grid has this many rows (header, data rows, footer) before the sheet sets its own.
constexpr int NEW_GRID_ROWS = 4;

const TConfigDataTable &tableAt(const TQVDurvan &sheet, int index)
{
    return sheet.ConfigDataTable.at(static_cast<std::size_t>(index));
}

// Caption and width come from the source table's column of the same name for a table that
// gathers another's rows.
void columnLook(const TQVDurvan &sheet, int tableIndex, int col, QString &caption, QString &width)
{
    const TConfigDataTable &table = tableAt(sheet, tableIndex);
    int sourceTable = tableIndex;
    int sourceCol = col;
    // Only an auto-distinct table with a source reads its look elsewhere, and only from its first
    // source.
    if (table.TableType == TTableType::ttAutoDistinct && !table.TableSource.isEmpty())
    {
        const int source = table.TableSource.first();
        TQKStrings names = table.ColsName;
        if (source >= 0 && source < sheet.TableCount())
        {
            // The column is matched by name. For example, an auto-distinct column "Price" found at
            // column 3 of table 1 takes its caption and width from (1, 3). A source out of range
            // or a name not found leaves the table's own column in use.
            const int found = tableAt(sheet, source).GetColIndexByName(names.GetItem(col));
            if (found >= 0)
            {
                sourceTable = source;
                sourceCol = found;
            }
        }
    }
    caption = sheet.GetColCaption(sourceTable, sourceCol);
    width = sheet.GetColWidth(sourceTable, sourceCol);
}
} // namespace

namespace Durvan
{
TMarkedDefault ReadMarkedDefault(const QString &definition)
{
    TQKStrings value;
    value.Init(u',', true);
    value.SetText(definition);
    // The list and const flags are read from the parser after SetText has taken the whole
    // definition.
    return TMarkedDefault{value.Text(), value.FIsList, value.FIsConst};
}

QString UnitColumnDefault()
{
    return u"<Vahed>"_s;
}

TSheetReadOutcome ReadSheetPack(TQVDurvan &sheet, const QString &fileName)
{
    if (!sheet.ReadFromFile(fileName, false))
        return TSheetReadOutcome::Unreadable;
    // The flag is set on the holder, so it reports itself too new.
    if (sheet.ConfigDataSettings.AppBuild >= FIRST_REFUSED_SHEET_BUILD)
    {
        sheet.setHaveErrorBadVerion(true);
        return TSheetReadOutcome::TooNew;
    }
    return TSheetReadOutcome::Read;
}
} // namespace Durvan

TSheetReadOutcome InvoiceSheetLoader::Load(const QString &fileName, const InvoiceLoadOptions &options)
{
    TQVDurvan &sheet = m_invoice.Sheet();
    const TSheetReadOutcome read = Durvan::ReadSheetPack(sheet, fileName);
    // Taken before the holder is replaced below, because replacing it destroys the object that
    // sheet refers to.
    m_invoice.m_sheetRefusal = sheet.RefusalMessage();
    if (read != TSheetReadOutcome::Read)
    {
        // Nothing half-read stays behind; a holder refused as too new only says why.
        m_invoice.m_sheet = std::make_unique<TQVDurvan>(m_invoice.Environment());
        // The fresh holder keeps only the too-new flag.
        m_invoice.m_sheet->setHaveErrorBadVerion(read == TSheetReadOutcome::TooNew);
        return read;
    }
    for (int t = 0; t < sheet.TableCount(); ++t)
    {
        const TConfigDataTable &table = tableAt(sheet, t);
        auto model = std::make_unique<TQVGrideModel>(t);
        model->setResolver(&m_invoice.Resolver());
        model->setColCount(table.Cols);
        // fillTable later sets the data row count from the sheet's DefRowCount.
        model->setRowCount(NEW_GRID_ROWS);
        // The caption is padded with two spaces on each side.
        model->setCaption(u"  "_s + table.Caption + u"  "_s);
        model->SetAttribs(table.Attrib);
        fillTable(*model, t, options.showTaxCode);
        m_invoice.addTable(std::move(model));
    }
    if (m_invoice.TableCount() > 0)
        m_invoice.setActiveTable(0);
    m_invoice.applyDefaultUnit();
    fillFields();
    return TSheetReadOutcome::Read;
}

void InvoiceSheetLoader::fillTable(TQVGrideModel &grid, int tableIndex, bool showTaxCode)
{
    TQVDurvan &sheet = m_invoice.Sheet();
    TConfigDataTable &table = sheet.ConfigDataTable.at(static_cast<std::size_t>(tableIndex));
    grid.BeginUpdate();
    grid.setTableType(table.TableType);
    // Load has already set this count, so it changes only for a grid built elsewhere.
    if (grid.ColCount() != table.Cols)
        grid.setColCount(table.Cols);
    grid.setAutoAddTaxability(table.AutoAddTaxability);
    grid.setShowTaxCode(showTaxCode);
    grid.DistinctData = table.DistinctData;
    grid.setExtraColsWidth(table.ExtraColsWidth);
    grid.setMiladiDate(sheet.ConfigDataSettings.MiladiDate);
    // Every negative StretchCol becomes -1.
    grid.setStretchCol(table.StretchCol < 0 ? -1 : table.StretchCol);

    TQKStrings names = table.ColsName;
    for (int c = 0; c < table.Cols; ++c)
    {
        TQVGrideCol &col = grid.ColsAttrib[c];
        col.Name = names.GetItem(c);
        columnLook(sheet, tableIndex, c, col.Caption, col.Width);
        const Durvan::TMarkedDefault def = Durvan::ReadMarkedDefault(sheet.GetColDefValue(tableIndex, c));
        col.DefValue = def.text;
        col.IsConst = def.isConst;
        if (def.isList)
        {
            col.ECAttrib.include(TECATTRIBS::eaList);
            // The bound check covers an editor-type list shorter than Cols; a constant list gets a
            // fixed combo, any other list an editable one.
            if (c < table.ColumnsEditorType.size())
                table.ColumnsEditorType[c] =
                    def.isConst ? TColumnEditorType::etComboList : TColumnEditorType::etComboEdit;
        }
        // A column that is a destination of either calculation is marked ctCalc; nothing here ever
        // unmarks one.
        const bool calculated =
            table.Calculation->DestCols.Contains(c) || table.CalculationAfterIf->DestCols.Contains(c);
        if (c < table.ColumnsType.size() && calculated)
            table.ColumnsType[c] = TColumnType::ctCalc;
    }
    // The unit column gets UnitColumnDefault only when its index is in range and the sheet gave it
    // no default.
    if (table.vahed >= 0 && table.vahed < table.Cols && grid.ColsAttrib.at(table.vahed).DefValue.isEmpty())
        grid.ColsAttrib[table.vahed].DefValue = Durvan::UnitColumnDefault();

    grid.setDataRowCount(table.DefRowCount);
    // Data row r takes sheet default row r - 1. For example, "a,,c" in a two-column grid sets
    // column 0 to "a", leaves column 1 as it was and drops "c".
    for (int r = 1; r <= grid.DataRowCount(); ++r)
    {
        TQKStrings values;
        values.Init(u',', true);
        values.SetText(sheet.GetRowDefValues(tableIndex, r - 1));
        const int count = std::min(values.GetCount(), grid.ColCount());
        for (int c = 0; c < count; ++c)
        {
            const QString item = values.GetItem(c);
            if (!item.isEmpty())
                grid.SetCell(c, r, item);
        }
    }
    // Numbering and captions are refreshed once all cells are set, still inside BeginUpdate and
    // EndUpdate.
    grid.UpdateRadif();
    grid.UpdateColumnsCaption();
    grid.EndUpdate();
}

void InvoiceSheetLoader::fillFields()
{
    TQVDurvan &sheet = m_invoice.Sheet();
    EndCalcFieldList &list = m_invoice.Fields();
    const TConfigDataEndCalcs &ends = sheet.ConfigDataEndCalcs;
    // Clearing first keeps repeated loads from adding fields onto old ones.
    list.Clear();
    TQKStrings names = ends.FieldsName;
    TQKStrings widths = ends.FieldsWidth;
    TQKStrings capWidths = ends.FieldsCapWidth;
    TQKStrings visibles = ends.FieldsVisibleExp;
    for (int i = 0; i < ends.Count; ++i)
    {
        list.AddItem(names.GetItem(i), sheet.GetECCaption(i), sheet.GetECDefValue(i), ends.GetAttrib(i),
                     visibles.GetItem(i), capWidths.GetItem(i, ends.CapWidth), widths.GetItem(i, qint32(0)));
    }

    const QStringList keys = sheet.ECNames();
    // The same ECNames list serves as preCalcs' map keys, set before its formulas, and as the
    // field list's formula names.
    sheet.preCalcs->FMapKeys = keys;
    sheet.preCalcs->SetFormuls(sheet.ConfigDataSettings.preCalcs);
    list.FIS = ends.FIS;
    list.FES = ends.FES;
    list.setFormul(ends.Formul);
    list.setFormulAfterIf(ends.FormulAfterIf);
    list.setFormulaNames(keys);
    list.IFCalcs = sheet.ECIFCalcs.get();
    // Visibility is worked out last, once formulas and IFCalcs are in place.
    list.UpdateVisiblesByVisibleLogics();
}
