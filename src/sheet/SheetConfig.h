#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QList>
#include <QString>

#include "foundation/DurvanException.h"
#include "foundation/QVLanguage.h"
#include "foundation/QVStringTools.h"
#include "foundation/Result.h"
#include "sheet/UnitCalculations.h"

class TQVIniFiles;

// The records a sheet's config.ini is read into. The grid, the field list and the calculation
// driver read these; nobody reads the file again except the few on-demand getters of TQVDurvan.

enum class TTableType
{
    ttNormal,
    ttAutoDistinct,
    ttAutoFromTables
};
enum class TColumnType
{
    ctNormal,
    ctCS,
    ctES,
    ctCalc,
    ctConst
};
enum class TSumPosition
{
    spNormal,
    spNext,
    spPrv
};
enum class TColumnEditorType
{
    etNormal,
    etComboList,
    etComboEdit,
    etDate,
    etVahed
};

using TDurvanPagesGroups = QList<quint8>;
using TDistinctSrcDstArray = QList<std::pair<int, int>>;
using TIntArray = QList<int>;

struct TConfigDataInfo
{
    QString Name, Aouther, Website, Email, Version, Disc, GID;
    TDurvanPagesGroups Groups;
    QString PageSize;
};

struct TConfigDataSettings
{
    qint32 itype = 0;
    bool SH_Note = false;
    bool SH_SummaryPanel = true;
    bool SH_CustomerPage = true;
    bool SH_Number = true;
    bool SH_Date = true;
    bool SH_Tittle = true;
    bool SH_Bank_Pricing = true;
    bool SH_Bank_Fe = true;
    bool SH_Bank_Stock = true;
    bool MiladiDate = false;
    qint32 NoteWidth = 30;
    qint32 margin_left = 0, margin_right = 0, margin_bottom = 0, margin_top = 0;
    QString def_ComCaption, def_CustCaption, def_SaveFolder, def_FileName, def_Tittle;
    qint32 AppBuild = 220;
    QString CalcsOrder, LoadCalcs, initCalcsValue, preCalcs, AfterCalcs;
    bool BankForEC = false;
    bool CalcECFirst = false;
    TQVLanguage Language;
    TQVUIDirection Dir;
};

struct TAutoDistinctData
{
    TDistinctSrcDstArray DistinctCols, MergeSumCols, MergeStrCols;
    TIntArray ExchangeDistinct;

    // Both throw SheetConfigError on a column missing from either side; false on an empty script.
    bool SetScript(const QString &iScript, const QStringList &iSrcCols, const QStringList &iDstCols);
    bool SetScript(const QString &iScript, const QStringList &iDstCols);
    bool SetExchangeDistinct(const QString &iText, const QStringList &iDstCols);
};

// The name a table's report data set carries in the layout.
struct TSheetDataSet
{
    QString Name;
    qint32 RangeEndCount = 0;
};

struct TConfigDataTable
{
    TTableType TableType = TTableType::ttNormal;
    qint32 Cols = 0;
    QString preCalcs, Calcs, CalcsAfterIf;
    TIntArray TableSource;
    std::vector<std::unique_ptr<TRowCalculations>> AutoCalcs;
    QString AutoScript;
    qint32 ExtraColsWidth = 0;
    TAutoDistinctData DistinctData;
    std::unique_ptr<TRowCalculations> PreCalculation = std::make_unique<TRowCalculations>();
    std::unique_ptr<TRowCalculations> Calculation = std::make_unique<TRowCalculations>();
    std::unique_ptr<TRowCalculations> CalculationAfterIf = std::make_unique<TRowCalculations>();
    std::unique_ptr<TIFCalcs> IFCalcs = std::make_unique<TIFCalcs>();
    bool IFBreak = true;
    qint32 ES = -1;
    qint32 radif = -1;
    qint32 vahed = -1;
    qint32 RowHeight = 27;
    qint32 StretchCol = 0;
    QString Caption;
    QString Attrib;
    QList<qint8> RefrenceMap;
    TQKStrings Refrences;
    TQKStrings ColsName;
    TQKStrings Dates;
    TQKStrings CS;
    bool AutoAddTaxability = false;
    TQKStrings ConstCols, ConstRows;
    bool CanAddRow = true;
    qint32 DefRowCount = 1;
    TSheetDataSet DataSet;
    QList<TColumnType> ColumnsType;
    QList<TSumPosition> SumPosition;
    QList<TColumnEditorType> ColumnsEditorType;

    int GetColIndexByName(const QString &name) const;
    int GetTableColRefrenceIndex(const QString &fieldName) const;
    void GetCalc() {}
};

struct TConfigDataEndCalcs
{
    qint32 CalcType = 0, Count = 0, FIS = -1, FES = -1, CapWidth = 200;
    bool IFBreak = true;
    QString Formul, FormulAfterIf, Attrib;
    TQKStrings Refrences, FieldsName, FieldsWidth, FieldsCapWidth, FieldsVisibleExp;

    QString GetAttrib(int index) const;
    int GetTableColRefrenceIndex(const QString &fieldName) const;
};

namespace Durvan
{
// Why a config.ini was refused while parsing; caught by the pack reader.
class SheetConfigError : public DurvanException
{
public:
    using DurvanException::DurvanException;
};

// The reference scan shared by tables and the field list: "3.d.bank.vahed" answers 3 for "vahed".
int RefrenceIndexOf(const TQKStrings &refrences, const QString &fieldName);

// A key's value by the config rules: trimmed text, the multi-line form (key, key_1 .. key_100,
// stopping at the first missing or blank piece), integers and Booleans with their default.
QString ConfigText(const TQVIniFiles &ini, const QString &section, const QString &key, const QString &def = QString());
bool ConfigTextExists(const TQVIniFiles &ini, const QString &section, const QString &key, QString &value,
                      const QString &def = QString());
QString ConfigMulti(const TQVIniFiles &ini, const QString &section, const QString &key,
                    const QString &delimiter = QStringLiteral(","));
qint32 ConfigInt(const TQVIniFiles &ini, const QString &section, const QString &key, qint32 def);
bool ConfigBool(const TQVIniFiles &ini, const QString &section, const QString &key, bool def);
} // namespace Durvan
