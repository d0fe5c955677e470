#include "shell/SheetLoading.h"

#include <QDir>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/QVStringTools.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"
#include "shell/FileDispatcher.h"
#include "shell/FileTypeHandlers.h"
#include "shell/InstalledSheets.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A shorter id is no sheet id at all.
constexpr qsizetype MAX_IGNORED_ID_LENGTH = 4;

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
    if (table.TableType == TTableType::ttAutoDistinct && !table.TableSource.isEmpty())
    {
        const int source = table.TableSource.first();
        TQKStrings names = table.ColsName;
        if (source >= 0 && source < sheet.TableCount())
        {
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

// A row the user has written nothing into: calculated and constant columns do not count.
bool rowIsEmpty(const TQVGrideModel &grid, const TConfigDataTable &table, int row)
{
    for (int c = 1; c < grid.ColCount(); ++c)
    {
        const TColumnType type = table.ColumnsType.value(c, TColumnType::ctNormal);
        if (type == TColumnType::ctCalc || type == TColumnType::ctConst)
            continue;
        if (!grid.Cell(c, row).trimmed().isEmpty())
            return false;
    }
    return true;
}

bool isDestination(const TRowCalculations &calculation, int col)
{
    return calculation.DestCols.Contains(col);
}
} // namespace

namespace
{
// The sheet's summed columns: each sum goes to its own footer cell or a neighbour's, as the
// sheet places it; the end-sum column always to its own.
double writeColumnSums(TQVGrideModel &grid, const TConfigDataTable &table)
{
    if (!grid.FooterVisible() || grid.RowCount() < 2)
        return 0;
    const double endSum = table.ES >= 1 && table.ES < grid.ColCount() ? grid.ColumnSum(table.ES, 1, grid.DataRowCount()) : 0;
    const int footer = grid.RowCount() - 1;
    TQKStrings items = table.CS;
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const int c = items.GetItem(i, 1);
        if (c < 1 || c >= grid.ColCount() || c >= table.ColumnsType.size())
            continue;
        const TColumnType type = table.ColumnsType.at(c);
        const bool endColumn = type == TColumnType::ctES;
        if (type != TColumnType::ctCS && type != TColumnType::ctCalc && !endColumn)
            continue;
        int target = c;
        if (!endColumn && c < table.SumPosition.size())
        {
            if (table.SumPosition.at(c) == TSumPosition::spNext)
                target = c + 1;
            else if (table.SumPosition.at(c) == TSumPosition::spPrv)
                target = c - 1;
        }
        if (target < 1 || target >= grid.ColCount())
            continue;
        grid.SetCell(target, footer, Durvan::FloatToMoneyText(grid.ColumnSum(c, 1, grid.DataRowCount())));
    }
    return endSum;
}
} // namespace

namespace Durvan
{
TSheetReadOutcome ReadSheetForWindow(TQVDurvan &sheet, const QString &fileName)
{
    if (!sheet.ReadFromFile(fileName, false))
        return TSheetReadOutcome::Unreadable;
    if (sheet.ConfigDataSettings.AppBuild >= FIRST_REFUSED_SHEET_BUILD)
    {
        sheet.setHaveErrorBadVerion(true);
        return TSheetReadOutcome::TooNew;
    }
    return TSheetReadOutcome::Read;
}

TMarkedDefault ReadMarkedDefault(const QString &definition)
{
    TQKStrings value;
    value.Init(u',', true);
    value.SetText(definition);
    return TMarkedDefault{value.Text(), value.FIsList, value.FIsConst};
}

QString UnitColumnDefault()
{
    return u"<Vahed>"_s;
}

void FillGridFromTable(TQVGrideModel &grid, TQVDurvan &sheet, int tableIndex, bool showTaxCode)
{
    TConfigDataTable &table = sheet.ConfigDataTable.at(static_cast<std::size_t>(tableIndex));
    grid.BeginUpdate();
    grid.setTableType(table.TableType);
    if (grid.ColCount() != table.Cols)
        grid.setColCount(table.Cols);
    grid.setAutoAddTaxability(table.AutoAddTaxability);
    grid.setShowTaxCode(showTaxCode);
    grid.DistinctData = table.DistinctData;
    grid.setExtraColsWidth(table.ExtraColsWidth);
    grid.setMiladiDate(sheet.ConfigDataSettings.MiladiDate);
    grid.setStretchCol(table.StretchCol < 0 ? -1 : table.StretchCol);

    TQKStrings names = table.ColsName;
    for (int c = 0; c < table.Cols; ++c)
    {
        TQVGrideCol &col = grid.ColsAttrib[c];
        col.Name = names.GetItem(c);
        columnLook(sheet, tableIndex, c, col.Caption, col.Width);
        const TMarkedDefault def = ReadMarkedDefault(sheet.GetColDefValue(tableIndex, c));
        col.DefValue = def.text;
        col.IsConst = def.isConst;
        if (def.isList)
        {
            col.ECAttrib.include(TECATTRIBS::eaList);
            if (c < table.ColumnsEditorType.size())
                table.ColumnsEditorType[c] =
                    def.isConst ? TColumnEditorType::etComboList : TColumnEditorType::etComboEdit;
        }
        if (c < table.ColumnsType.size() &&
            (isDestination(*table.Calculation, c) || isDestination(*table.CalculationAfterIf, c)))
            table.ColumnsType[c] = TColumnType::ctCalc;
    }
    if (table.vahed >= 0 && table.vahed < table.Cols && grid.ColsAttrib.at(table.vahed).DefValue.isEmpty())
        grid.ColsAttrib[table.vahed].DefValue = UnitColumnDefault();

    grid.setDataRowCount(table.DefRowCount);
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
    grid.UpdateRadif();
    grid.UpdateColumnsCaption();
    grid.EndUpdate();
}

void FillFieldList(EndCalcFieldList &list, TQVDurvan &sheet)
{
    const TConfigDataEndCalcs &ends = sheet.ConfigDataEndCalcs;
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
    sheet.preCalcs->FMapKeys = keys;
    sheet.preCalcs->SetFormuls(sheet.ConfigDataSettings.preCalcs);
    list.FIS = ends.FIS;
    list.FES = ends.FES;
    list.setFormul(ends.Formul);
    list.setFormulAfterIf(ends.FormulAfterIf);
    list.setFormulaNames(keys);
    list.IFCalcs = sheet.ECIFCalcs.get();
    list.UpdateVisiblesByVisibleLogics();
}

void CalculateSheet(TQVDurvan &sheet, const QList<TQVGrideModel *> &grids, EndCalcFieldList *fields)
{
    double runningTotal = 0;
    for (int t = 0; t < grids.size() && t < sheet.TableCount(); ++t)
    {
        TQVGrideModel &grid = *grids.at(t);
        const TConfigDataTable &table = tableAt(sheet, t);
        grid.BeginUpdate();
        const int rows = grid.DataRowCount();
        for (int r = 1; r <= rows; ++r)
        {
            if (rowIsEmpty(grid, table, r))
                continue;
            for (TRowCalculations *calc : {table.Calculation.get(), table.CalculationAfterIf.get()})
            {
                const Result<void> done = calc->CalculateRow(grid, r, t);
                if (!done.ok())
                    qCWarning(lcShell) << "a row formula failed in table" << t << "row" << r << done.error().message;
            }
        }
        grid.UpdateFooter();
        // Until the sheet's own calculation order is followed, every table adds its end sum.
        runningTotal += writeColumnSums(grid, table);
        grid.EndUpdate();
    }
    if (fields && fields->Count() > 0)
    {
        const Result<ECAmount> total = fields->CalculateAll(ECAmount::fromFloatRounded(runningTotal), ECAmount());
        if (!total.ok())
            qCWarning(lcShell) << "the end calculation failed:" << total.error().message;
    }
}

std::optional<QString> FindSheetFileForId(const QString &sheetId, ISheetPackReader &reader, ISheetChooser *chooser)
{
    const QString id = sheetId.trimmed();
    if (id.size() <= MAX_IGNORED_ID_LENGTH)
        return std::nullopt;
    return ChooseSheetFile(id, reader, chooser);
}

QStringList InstallBundledSheets(const QString &bundleFolder, ISheetPackReader &reader, IFileTypeHandlers &handlers)
{
    QStringList installed;
    const QDir folder(bundleFolder);
    if (!folder.exists())
        return installed;
    for (const QString &name : folder.entryList({u"*.qvd"_s}, QDir::Files, QDir::Name))
    {
        const QString path = folder.filePath(name);
        const std::optional<TSheetPackInfo> info = reader.ReadSheetPack(path);
        if (!info || info->GID.trimmed().isEmpty() || FindInstalledSheet(reader, info->GID))
            continue;
        if (handlers.InstallSheetFile(path, true))
            installed.append(info->GID);
    }
    return installed;
}

QString BundledSheetsFolder()
{
    return ProgramFolder() + u"sheets/"_s;
}
} // namespace Durvan
