// Reading config.ini into the sheet's records.
#include "sheet/QVDurvan.h"

#include <limits>

#include <QFileInfo>
#include <QSet>

#include "foundation/CurrencyFunctions.h"
#include "foundation/SafeName.h"
#include "sheet/SheetLimits.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
// The goods warehouse's field table, in its fixed order; the books library owns the warehouse,
// this library only needs the positions for column references.
int WarehouseFieldIndex(const QString &name)
{
    // Positions here are the numbers RefrenceMap stores: "code" is 0, "vahed" 5, "taxcode" 13 and
    // "count" 24. The name is lower-cased first, an unknown one gives -1, and every result fits in
    // a qint8.
    static const QStringList fields = {u"code"_s,     u"sharh"_s,   u"sharh2"_s,    u"note"_s,    u"image"_s,
                                       u"vahed"_s,    u"price0"_s,  u"price1"_s,    u"price2"_s,  u"fe"_s,
                                       u"countmin"_s, u"countex"_s, u"unlimited"_s, u"taxcode"_s, u"tax"_s,
                                       u"sharh3"_s,   u"sharh4"_s,  u"sharh5"_s,    u"sharh6"_s,  u"sharh7"_s,
                                       u"sharh8"_s,   u"sharh9"_s,  u"sharh10"_s,   u"sharh11"_s, u"count"_s};
    return static_cast<int>(fields.indexOf(name.toLower()));
}

QStringList ListItems(const QString &text)
{
    TQKStrings list(text);
    return text.isEmpty() ? QStringList() : list.GetArray();
}

// The label given to CheckSheetBound for a value out of range, built from the key and its section.
QString ValueName(const QString &section, const QString &key)
{
    return u"مقدار %1 در بخش [%2]"_s.arg(key, section);
}

// An Integer value that must lie in [low, high], checked before anyone loops over it.
qint32 BoundedInt(const TQVIniFiles &ini, const QString &section, const QString &key, qint32 def, qint32 low,
                  qint32 high)
{
    const qint32 value = ConfigInt(ini, section, key, def);
    CheckSheetBound(value, low, high, ValueName(section, key));
    return value;
}

// A list value of at most the list bound; counted by its delimiters before it is split.
QStringList BoundedList(const TQVIniFiles &ini, const QString &section, const QString &key,
                        const QString &def = QString(), int maxItems = SheetLimits::MAX_LIST_ITEMS)
{
    // The count is commas plus one, so "a,b,c" counts 3 and empty text counts 0; counting first
    // means no list is built just for the check.
    const QString text = ConfigText(ini, section, key, def);
    CheckSheetBound(text.isEmpty() ? 0 : text.count(u',') + 1, 0, maxItems,
                    u"شمار بندهای %1 در بخش [%2]"_s.arg(key, section));
    return ListItems(text);
}

constexpr int MAX_INDEX = SheetLimits::MAX_TABLE_COLUMNS;
// The sections [Table] .. [Table99].
constexpr int MAX_TABLES = 100;

// A column or field by name or number; nothing when it names no index.
std::optional<int> ResolveIndex(const QStringList &names, const QString &token)
{
    // The trimmed token goes through ResolveFormulaName with the names, and the result must read
    // as an integer; anything else gives no index, and each caller picks its own fallback.
    bool ok = false;
    const int index = ResolveFormulaName(names, TrimText(token)).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}

bool InGroup1(const TConfigDataInfo &info)
{
    return info.Groups.contains(1);
}

// The cells of all tables together against the sheet's budget (SheetLimits.h). A table's rows
// are its own; a table that gathers rows holds as many as its sources can give it: all rows of
// the one table it sorts, or of every plain table it collects from (each once, as the
// calculation does).
void CheckCellBudget(const std::vector<TConfigDataTable> &tables)
{
    const auto count = static_cast<int>(tables.size());
    // Holds each table's counted rows so that a later sorting table can take its source's figure.
    std::vector<qint64> rows(tables.size(), 0);
    qint64 cells = 0;
    for (int n = 0; n < count; ++n)
    {
        const TConfigDataTable &t = tables.at(static_cast<std::size_t>(n));
        // ParseTable reads DefRowCount only for plain tables, so a gathering or sorting table
        // starts from the default 1.
        qint64 own = std::max(t.DefRowCount, 0);
        if (t.TableType == TTableType::ttAutoDistinct)
        {
            // Only the first source counts, and only if it is an earlier table: a table 0 with ten
            // rows makes a sorting table 1 count max(1, 10) = 10 rows.
            const int source = t.TableSource.value(0, -1);
            if (source >= 0 && source < n)
                own = std::max(own, rows.at(static_cast<std::size_t>(source)));
        }
        else if (t.TableType == TTableType::ttAutoFromTables)
        {
            QSet<int> gathered;
            qint64 sum = 0;
            for (const int source : t.TableSource)
            {
                // Sources out of range, the table itself, repeats and tables that are not plain
                // are skipped. For TableSource 0,0,1, where table 1 sorts, only table 0's
                // DefRowCount is summed, and only once.
                if (source < 0 || source >= count || source == n || gathered.contains(source))
                    continue;
                const TConfigDataTable &from = tables.at(static_cast<std::size_t>(source));
                if (from.TableType != TTableType::ttNormal)
                    continue;
                gathered.insert(source);
                sum += std::max(from.DefRowCount, 0);
            }
            own = std::max(own, sum);
        }
        rows.at(static_cast<std::size_t>(n)) = own;
        // One more a row for the row itself: a table of no columns still has rows to walk.
        cells += SheetLimits::TABLE_CELLS + (qint64(std::max(t.Cols, 0)) + 1) * own;
    }
    // The sum covers all tables: one table of 4 columns and 10 rows adds TABLE_CELLS plus (4 + 1)
    // * 10 = 50.
    if (cells > SheetLimits::MAX_SHEET_CELLS)
        throw SheetLimitError(SheetCellsOverBudget(cells, SheetLimits::MAX_SHEET_CELLS, SheetLimits::TABLE_CELLS));
}
} // namespace

// A config version of 3 or more returns false before anything is read or reset. Otherwise Info and
// Settings are rebuilt from their defaults, and unless iOnlyHeader is set, the tables and end
// calculations follow.
bool TQVDurvan::ParseConfig(bool iOnlyHeader)
{
    const TQVIniFiles &ini = FiniFile;
    ConfigVersion = ConfigInt(ini, u"Default"_s, u"ver"_s, 0);
    if (ConfigVersion >= 3)
        return false;

    // completeBaseName drops the folder and only the last suffix, so "a/inv.v2.fr3" becomes
    // "inv.v2".
    FReportName = QFileInfo(ConfigText(ini, u"Includes"_s, u"report"_s)).completeBaseName();

    TConfigDataInfo &info = ConfigDataInfo;
    info = {};
    info.Name = ConfigText(ini, u"Info"_s, u"Name"_s);
    info.Aouther = ConfigText(ini, u"Info"_s, u"Aouther"_s);
    info.Website = ConfigText(ini, u"Info"_s, u"Website"_s);
    info.Email = ConfigText(ini, u"Info"_s, u"Email"_s);
    info.Version = ConfigText(ini, u"Info"_s, u"Version"_s);
    info.Disc = ConfigText(ini, u"Info"_s, u"Disc"_s);
    info.GID = ConfigText(ini, u"Info"_s, u"GID"_s);
    info.PageSize = ConfigText(ini, u"Info"_s, u"PageSize"_s);
    // The identifier names the sheet's settings file and its installed pack.
    if (!info.GID.isEmpty() && !SafeName::isValid(info.GID))
        throw SheetConfigError(u"The sheet identifier is not a usable name."_s);
    // A Groups key that is present but blank leaves the list empty, while a missing key means
    // group 1 alone.
    if (ini.KeyExist(u"Info"_s, u"Groups"_s))
    {
        for (const QString &item : BoundedList(ini, u"Info"_s, u"Groups"_s))
            info.Groups.append(static_cast<quint8>(StrToIntDef(item, 1)));
    }
    else
        info.Groups.append(1);
    bool versionOk = false;
    // A Version that does not read as a number makes the page version 1.
    PageVersion = info.Version.toDouble(&versionOk);
    if (!versionOk)
        PageVersion = 1;

    TConfigDataSettings &s = ConfigDataSettings;
    s = {};
    const QString S = u"Settings"_s;
    s.itype = ConfigInt(ini, S, u"itype"_s, 0);
    s.SH_Note = ConfigBool(ini, S, u"SH_Note"_s, false);
    s.NoteWidth = BoundedInt(ini, S, u"NoteWidth"_s, 30, 0, SheetLimits::MAX_PERCENT);
    s.SH_SummaryPanel = ConfigBool(ini, S, u"SH_SummaryPanel"_s, true);
    s.SH_CustomerPage = ConfigBool(ini, S, u"SH_CustomerPage"_s, true);
    s.SH_Number = ConfigBool(ini, S, u"SH_Number"_s, true);
    s.SH_Date = ConfigBool(ini, S, u"SH_Date"_s, true);
    s.SH_Tittle = ConfigBool(ini, S, u"SH_Tittle"_s, true);
    s.SH_Bank_Pricing = ConfigBool(ini, S, u"SH_Bank_Pricing"_s, true);
    s.SH_Bank_Fe = ConfigBool(ini, S, u"SH_Bank_Fe"_s, true);
    s.SH_Bank_Stock = ConfigBool(ini, S, u"SH_Bank_Stock"_s, true);
    s.MiladiDate = ConfigBool(ini, S, u"MiladiDate"_s, false);
    s.margin_left = BoundedInt(ini, S, u"margin_left"_s, 0, -SheetLimits::MAX_MARGIN, SheetLimits::MAX_MARGIN);
    s.margin_right = BoundedInt(ini, S, u"margin_right"_s, 0, -SheetLimits::MAX_MARGIN, SheetLimits::MAX_MARGIN);
    s.margin_bottom = BoundedInt(ini, S, u"margin_bottom"_s, 0, -SheetLimits::MAX_MARGIN, SheetLimits::MAX_MARGIN);
    s.margin_top = BoundedInt(ini, S, u"margin_top"_s, 0, -SheetLimits::MAX_MARGIN, SheetLimits::MAX_MARGIN);
    s.def_ComCaption = ConfigText(ini, S, u"def_ComCaption"_s);
    s.def_CustCaption = ConfigText(ini, S, u"def_CustCaption"_s);
    s.def_SaveFolder = ConfigText(ini, S, u"def_SaveFolder"_s);
    s.def_FileName = ConfigText(ini, S, u"def_FileName"_s);
    s.def_Tittle = ConfigText(ini, S, u"def_Tittle"_s);
    s.AppBuild = ConfigInt(ini, S, u"AppBuild"_s, 220);
    s.CalcsOrder = ConfigText(ini, S, u"CalcsOrder"_s);
    s.LoadCalcs = ConfigText(ini, S, u"LoadCalcs"_s);
    s.initCalcsValue = ConfigText(ini, S, u"initCalcsValue"_s);
    s.preCalcs = ConfigMulti(ini, S, u"preCalcs"_s);
    s.AfterCalcs = ConfigMulti(ini, S, u"AfterCalcs"_s);
    s.CalcECFirst = ConfigBool(ini, S, u"CalcECFirst"_s, false);
    s.BankForEC = ConfigBool(ini, S, u"BankForEC"_s, false);
    s.Language = TQVLanguage(ConfigText(ini, S, u"Language"_s, u"fa"_s));
    s.Dir = TQVUIDirection(ConfigText(ini, S, u"Dir"_s, u"rtl"_s));
    // Before build 400, the Dir key gives way to the direction GetDirectionByLanguage gives for
    // the language.
    if (s.AppBuild < 400)
        s.Dir = TQVLanguage::GetDirectionByLanguage(static_cast<TQVLanguageType>(s.Language));

    // Header-only reading stops here, and the tables and end calculations are not touched.
    if (iOnlyHeader)
        return true;

    // Sections are read as [Table], [Table1] .. [Table99] until the first missing one, so a gap
    // ends the list. Used is read only on [Table], and false there means no table at all.
    for (int n = 0; n < MAX_TABLES; ++n)
    {
        const QString section = n == 0 ? u"Table"_s : u"Table"_s + QString::number(n);
        if (!ini.SectionExist(section))
            break;
        if (n == 0 && !ConfigBool(ini, section, u"Used"_s, true))
            break;
        ParseTable(n, section);
    }
    // The budget needs every table's row count, so it runs only after all tables are parsed.
    CheckCellBudget(ConfigDataTable);

    ParseEndCalcs();

    // With no table, DefDataSet takes the name the first table would carry, with a count of 1.
    if (ConfigDataTable.empty())
        DefDataSet = TSheetDataSet{u"UserDataSet1"_s, 1};

    // An empty CalcsOrder is derived: "e" without tables, otherwise "e,+0" when CalcECFirst is set
    // and "+0,e" when it is not.
    if (s.CalcsOrder.isEmpty())
        s.CalcsOrder = ConfigDataTable.empty() ? u"e"_s : (s.CalcECFirst ? u"e,+0"_s : u"+0,e"_s);
    return true;
}

void TQVDurvan::ParseTable(int n, const QString &section)
{
    const TQVIniFiles &ini = FiniFile;
    // The record is appended first and filled through a reference. Later steps read earlier tables
    // with at() but append nothing, so the reference stays valid.
    ConfigDataTable.emplace_back();
    TConfigDataTable &t = ConfigDataTable.back();
    // The first table's data set is UserDataSet1; the others take their section name, such as
    // Table2.
    t.DataSet = TSheetDataSet{n == 0 ? u"UserDataSet1"_s : section, 0};
    t.Caption = ConfigText(ini, section, u"Caption"_s);
    if (t.Caption.isEmpty())
        t.Caption = SheetTexts::DefaultTableCaption;
    // Type is matched in any case; other text, or none, makes a plain table.
    const QString type = ConfigText(ini, section, u"Type"_s).toLower();
    t.TableType = type == u"autodistinct"_s     ? TTableType::ttAutoDistinct
                  : type == u"autofromtables"_s ? TTableType::ttAutoFromTables
                                                : TTableType::ttNormal;
    t.ColsName.Clear();

    if (t.TableType != TTableType::ttNormal)
    {
        for (const QString &item : BoundedList(ini, section, u"TableSource"_s, u"0"_s, MAX_TABLES))
            t.TableSource.append(StrToIntDef(item, 0));
        // A TableSource key that is present but blank gives an empty list, which becomes the
        // single source 0.
        if (t.TableSource.isEmpty())
            t.TableSource.append(0);
        t.AutoScript = ConfigText(ini, section, u"AutoScript"_s);
    }

    // A sorting table's columns are its AutoCols names. It reads no Cols, vahed, const lists,
    // CanAddRow, DefRowCount or Attrib of its own.
    if (t.TableType == TTableType::ttAutoDistinct)
    {
        (void)BoundedList(ini, section, u"AutoCols"_s, QString(), SheetLimits::MAX_TABLE_COLUMNS);
        t.ColsName = TQKStrings(ConfigText(ini, section, u"AutoCols"_s));
        const QStringList autoCols = ListItems(t.ColsName.Text());
        t.Cols = static_cast<int>(autoCols.size());
        if (t.Cols == 0)
            throw SheetConfigError(u"AutoCols of "_s + section + u" is empty."_s);
        // The source must be an earlier table, because its names, attributes and widths are read
        // here.
        const int src = t.TableSource.first();
        if (src < 0 || src >= n)
            throw SheetConfigError(u"TableSource of "_s + section + u" names no earlier table."_s);
        const TConfigDataTable &source = ConfigDataTable.at(static_cast<std::size_t>(src));
        TQKStrings sourceAttrib(source.Attrib);
        int widthSum = 0;
        for (const QString &col : autoCols)
        {
            const int index = source.GetColIndexByName(col);
            const QString item = sourceAttrib.GetItem(index);
            t.Attrib += (t.Attrib.isEmpty() ? QString() : u","_s) + item;
            widthSum += StrToIntLoose(GetColWidth(src, index), 0);
        }
        // Leftover width is shared by integer division: source widths 30 and 40 over two columns
        // give (100 - 70) / 2 = 15 each, and widths over 100 give a negative share.
        t.ExtraColsWidth = (100 - widthSum) / t.Cols;
        // The script is checked against the source's names and the AutoCols names, so a name
        // missing on either side throws.
        t.DistinctData.SetScript(t.AutoScript, ListItems(source.ColsName.Text()), autoCols);
    }
    else
    {
        t.Cols = BoundedInt(ini, section, u"Cols"_s, 0, 0, SheetLimits::MAX_TABLE_COLUMNS);
        t.vahed = BoundedInt(ini, section, u"vahed"_s, -1, -MAX_INDEX, MAX_INDEX);
        (void)BoundedList(ini, section, u"ConstCols"_s);
        (void)BoundedList(ini, section, u"ConstRows"_s);
        t.ConstCols = TQKStrings(ConfigText(ini, section, u"ConstCols"_s));
        t.ConstRows = TQKStrings(ConfigText(ini, section, u"ConstRows"_s));
        t.CanAddRow = ConfigBool(ini, section, u"CanAddRow"_s, true);
        t.DefRowCount = BoundedInt(ini, section, u"DefRowCount"_s, 1, 0, SheetLimits::MAX_DEFAULT_ROWS);
        t.Attrib = ConfigText(ini, section, u"Attrib"_s);
    }

    bool refersVahed = false;
    bool refersTaxCode = false;
    t.RefrenceMap.clear();
    // One pass per column keeps RefrenceMap aligned with the columns: ref2=d.bank.price1 adds
    // "2.d.bank.price1" to Refrences and 7 to the map, while a column without a ref adds -1.
    for (int i = 0; i < t.Cols; ++i)
    {
        // A column's default may be a list its editor offers: as long as the other lists at most.
        (void)BoundedList(ini, section, u"value"_s + QString::number(i));
        QString v;
        if (ConfigTextExists(ini, section, u"ref"_s + QString::number(i), v))
        {
            t.Refrences.Add(QString::number(i) + u'.' + v);
            t.RefrenceMap.append(static_cast<qint8>(WarehouseFieldIndex(v.section(u'.', -1))));
            // Matches are whole and in any case, so D.Bank.Vahed counts. These flags decide below
            // whether a vahed reference or a tax column is added.
            refersVahed = refersVahed || v.compare(u"d.bank.vahed"_s, Qt::CaseInsensitive) == 0;
            refersTaxCode = refersTaxCode || v.compare(u"d.bank.taxcode"_s, Qt::CaseInsensitive) == 0;
        }
        else
            t.RefrenceMap.append(-1);
    }

    // A table that already refers to taxcode never gets the extra column. Otherwise the key
    // decides, with group 1 as its default; without the key, only a plain table in a group-1 sheet
    // gets it.
    const bool group1 = InGroup1(ConfigDataInfo);
    if (refersTaxCode)
        t.AutoAddTaxability = false;
    else if (ini.KeyExist(section, u"AutoAddTaxability"_s))
        t.AutoAddTaxability = ConfigBool(ini, section, u"AutoAddTaxability"_s, group1);
    else
        t.AutoAddTaxability = group1 && t.TableType == TTableType::ttNormal;
    // The tax column goes last: with 5 columns it becomes column 5, referring to d.bank.taxcode
    // with map entry 13. ",n" is added to Attrib only when Attrib already has text.
    if (t.AutoAddTaxability)
    {
        if (!TrimText(t.Attrib).isEmpty())
            t.Attrib += u",n"_s;
        ++t.Cols;
        t.RefrenceMap.append(static_cast<qint8>(WarehouseFieldIndex(u"taxcode"_s)));
        t.Refrences.Add(QString::number(t.Cols - 1) + u".d.bank.taxcode"_s);
    }

    // Sized after the tax column is counted, so every per-column array covers it.
    t.ColumnsType = QList<TColumnType>(t.Cols, TColumnType::ctNormal);
    t.SumPosition = QList<TSumPosition>(t.Cols, TSumPosition::spNormal);
    t.ColumnsEditorType = QList<TColumnEditorType>(t.Cols, TColumnEditorType::etNormal);

    // Names are read only when name0 exists, for every column except the tax one, which is named
    // taxcode. A sorting table keeps its AutoCols names and only has that last name added.
    if (ini.KeyExist(section, u"name0"_s))
    {
        const int k = t.AutoAddTaxability ? t.Cols - 1 : t.Cols;
        if (t.TableType != TTableType::ttAutoDistinct)
            for (int i = 0; i < k; ++i)
                t.ColsName.Add(ConfigText(ini, section, u"name"_s + QString::number(i)));
        if (t.AutoAddTaxability)
            t.ColsName.Add(u"taxcode"_s);
    }
    const QStringList colNames = t.ColsName.Text().isEmpty() ? QStringList() : t.ColsName.Text().split(u',');

    if (t.TableType == TTableType::ttAutoFromTables)
    {
        // A gathering table's script has no source side, so only its own names are checked.
        t.DistinctData.SetScript(t.AutoScript, colNames);
        (void)BoundedList(ini, section, u"ExchangeDistinct"_s);
        t.DistinctData.SetExchangeDistinct(ConfigText(ini, section, u"ExchangeDistinct"_s), colNames);
        // Each source j gets a calculation keyed by that source's column names, with its formulas
        // from Calcs{j} and its numbered continuations; a source that is not an earlier table
        // throws.
        for (int j = 0; j < t.TableSource.size(); ++j)
        {
            const int src = t.TableSource.at(j);
            if (src < 0 || src >= n)
                throw SheetConfigError(u"TableSource of "_s + section + u" names no earlier table."_s);
            auto calc = std::make_unique<TRowCalculations>();
            calc->FMapKeys = ListItems(ConfigDataTable.at(static_cast<std::size_t>(src)).ColsName.Text());
            calc->SetFormuls(ConfigMulti(ini, section, u"Calcs"_s + QString::number(j)));
            t.AutoCalcs.push_back(std::move(calc));
        }
    }

    t.preCalcs = ConfigMulti(ini, section, u"preCalcs"_s);
    t.Calcs = ConfigMulti(ini, section, u"Calcs"_s);
    t.CalcsAfterIf = ConfigMulti(ini, section, u"CalcsAfterIf"_s);
    t.IFBreak = ConfigBool(ini, section, u"IFBreak"_s, true);
    t.IFCalcs->IfBreak = t.IFBreak;
    t.ES = ResolveIndex(colNames, ConfigText(ini, section, u"ES"_s)).value_or(-1);
    t.radif = BoundedInt(ini, section, u"radif"_s, -1, -MAX_INDEX, MAX_INDEX);
    t.StretchCol = BoundedInt(ini, section, u"StretchCol"_s, 0, -MAX_INDEX, MAX_INDEX);
    t.RowHeight = BoundedInt(ini, section, u"RowHeight"_s, 27, 0, SheetLimits::MAX_PIXELS);

    // All three sets are keyed by this table's column names, and each gets its keys before its
    // formulas.
    const std::pair<TRowCalculations *, QString> sets[] = {{t.PreCalculation.get(), t.preCalcs},
                                                           {t.Calculation.get(), t.Calcs},
                                                           {t.CalculationAfterIf.get(), t.CalcsAfterIf}};
    for (const auto &[set, text] : sets)
    {
        set->FMapKeys = colNames;
        set->SetFormuls(text);
    }

    // IF0 .. IF100 are read until the first missing key, each paired with the CF text of the same
    // number and with the column names.
    for (int i = 0; i <= 100; ++i)
    {
        const QString key = u"IF"_s + QString::number(i);
        if (!ini.KeyExist(section, key))
            break;
        t.IFCalcs->AddIFCalc(ConfigText(ini, section, key), ConfigMulti(ini, section, u"CF"_s + QString::number(i)),
                             colNames);
    }

    // Added only when no ref already names the warehouse vahed. Column 0 qualifies here, although
    // the vahed editor below needs a column above 0.
    if (!refersVahed && t.vahed >= 0)
        t.Refrences.Add(QString::number(t.vahed) + u".D.bank.vahed"_s);

    // Items that name no column of this table (a number out of range, a memory slot) are
    // skipped: writing them would reach outside the per-column arrays.
    auto inRange = [&t](int p) { return p >= 0 && p < t.Cols; };
    QStringList csItems;
    for (QString item : BoundedList(ini, section, u"CS"_s))
    {
        TSumPosition position = TSumPosition::spNormal;
        // A '+' sets spNext and a '-' sets spPrv; only the first such sign is removed, and '+' is
        // looked for first, so "3+" gives column 3 with spNext.
        if (item.contains(u'+'))
        {
            position = TSumPosition::spNext;
            item.remove(item.indexOf(u'+'), 1);
        }
        else if (item.contains(u'-'))
        {
            position = TSumPosition::spPrv;
            item.remove(item.indexOf(u'-'), 1);
        }
        // An item that resolves to nothing falls back to column 0; CS then holds resolved numbers,
        // not names.
        const int p = ResolveIndex(colNames, item).value_or(0);
        if (!inRange(p))
            continue;
        t.ColumnsType[p] = TColumnType::ctCS;
        t.SumPosition[p] = position;
        csItems.append(QString::number(p));
    }
    t.CS = TQKStrings(csItems.join(u','));

    QStringList dateItems;
    for (const QString &item : BoundedList(ini, section, u"date"_s))
    {
        // Dates follow the same fallback and range rules as CS and also store column numbers.
        const int p = ResolveIndex(colNames, item).value_or(0);
        if (!inRange(p))
            continue;
        t.ColumnsEditorType[p] = TColumnEditorType::etDate;
        dateItems.append(QString::number(p));
    }
    t.Dates = TQKStrings(dateItems.join(u','));

    // ES must be above 0 and in range; it joins the CS list, and its ctES type replaces any ctCS
    // set above.
    if (t.ES > 0 && inRange(t.ES))
    {
        t.CS.Add(QString::number(t.ES));
        t.ColumnsType[t.ES] = TColumnType::ctES;
    }
    if (t.vahed > 0 && inRange(t.vahed))
        t.ColumnsEditorType[t.vahed] = TColumnEditorType::etVahed;
}

// Field names are read before anything else, because IS, ES and the IF blocks all resolve against
// them.
void TQVDurvan::ParseEndCalcs()
{
    const TQVIniFiles &ini = FiniFile;
    const QString E = u"EndCalcs"_s;
    TConfigDataEndCalcs &ec = ConfigDataEndCalcs;
    ec = {};
    ec.CalcType = ConfigInt(ini, E, u"CalcType"_s, 0);
    ec.Count = BoundedInt(ini, E, u"Count"_s, 0, 0, SheetLimits::MAX_END_FIELDS);
    QStringList names;
    for (int i = 0; i < ec.Count; ++i)
        names.append(ConfigText(ini, E, u"name"_s + QString::number(i)));
    ec.FieldsName = TQKStrings(names.join(u','));
    // IS and ES default to the text -1, and they also fall back to -1 when they name no field.
    ec.FIS = ResolveIndex(names, ConfigText(ini, E, u"IS"_s, u"-1"_s)).value_or(-1);
    ec.FES = ResolveIndex(names, ConfigText(ini, E, u"ES"_s, u"-1"_s)).value_or(-1);
    // The low bound is the least qint32, so only the upper limit is checked; the result is then
    // raised to at least 200, so 150 becomes 200.
    ec.CapWidth = std::max(200, BoundedInt(ini, E, u"CapWidth"_s, 200, std::numeric_limits<qint32>::min(),
                                           SheetLimits::MAX_PIXELS));
    ec.Attrib = ConfigText(ini, E, u"Attrib"_s);
    ec.IFBreak = ConfigBool(ini, E, u"IFBreak"_s, true);
    ECIFCalcs->IfBreak = ec.IFBreak;
    ec.Formul = ConfigMulti(ini, E, u"Formul"_s);
    ec.FormulAfterIf = ConfigMulti(ini, E, u"FormulAfterIf"_s);
    QStringList visible, widths, capWidths;
    // For each field, the visible expression, the width (default 0) and the caption width (default
    // CapWidth) are gathered in field order, with widths rewritten as plain integers.
    for (int i = 0; i < ec.Count; ++i)
    {
        const QString n = QString::number(i);
        (void)BoundedList(ini, E, u"value"_s + n);
        visible.append(ConfigText(ini, E, u"visible"_s + n));
        const qint32 pixels = SheetLimits::MAX_PIXELS;
        widths.append(QString::number(BoundedInt(ini, E, u"width"_s + n, 0, -pixels, pixels)));
        capWidths.append(QString::number(BoundedInt(ini, E, u"capwidth"_s + n, ec.CapWidth, -pixels, pixels)));
    }
    ec.FieldsVisibleExp = TQKStrings(visible.join(u','));
    ec.FieldsWidth = TQKStrings(widths.join(u','));
    ec.FieldsCapWidth = TQKStrings(capWidths.join(u','));
    for (int i = 0; i <= 100; ++i)
    {
        const QString key = u"IF"_s + QString::number(i);
        if (!ini.KeyExist(E, key))
            break;
        ECIFCalcs->AddIFCalc(ConfigText(ini, E, key), ConfigMulti(ini, E, u"CF"_s + QString::number(i)), names);
    }
    // Each reference is stored as the field number, a dot and the ref text, the same form tables
    // use.
    for (int i = 0; i < ec.Count; ++i)
    {
        QString v;
        if (ConfigTextExists(ini, E, u"ref"_s + QString::number(i), v))
            ec.Refrences.Add(QString::number(i) + u'.' + v);
    }
}
