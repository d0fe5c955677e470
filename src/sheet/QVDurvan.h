#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QStringList>

#include "foundation/QVFilePack.h"
#include "foundation/QVIniFile.h"
#include "foundation/QVStringTools.h"
#include "sheet/SheetConfig.h"

// What the sheet needs of its print layout. The report engine sits above this library, so the
// layout is reached through this small face; the program installs the engine's implementation.
class ISheetReport
{
public:
    enum class MemoFormat
    {
        None,
        Numeric,
        Other
    };

    virtual ~ISheetReport() = default;
    // A layout that cannot be read, or could never be printed, is refused with the reason.
    virtual Durvan::Result<void> Load(const QByteArray &bytes) = 0;
    virtual void Clear() = 0;
    // The printable size of the named page (paper minus margins), nothing when there is none.
    virtual std::optional<QSizeF> PageClientSize(const QString &pageName) const = 0;
    // The display format of the first memo whose trimmed text equals `text` ignoring case.
    virtual MemoFormat MemoFormatOfText(const QString &text) const = 0;
    // Whether an object of exactly that name is in the layout.
    virtual bool HasObject(const QString &name) const = 0;
    // Whether some memo's text holds `text`, letter case ignored.
    virtual bool AnyMemoContains(const QString &text) const = 0;
};

// What the window shows or hides by the sheet's printout: the customer's and the seller's show
// switches only where the layout prints those blocks, the caption boxes only where a memo
// prints the caption.
struct SheetReportFacts
{
    bool customerBlock = false;
    bool sellerBlock = false;
    bool customerCaption = false;
    bool sellerCaption = false;
};

// What a sheet uses from outside its own library: the report engine behind its layout, how its
// fonts become known to the process, how its list definitions are answered and where its
// messages go. The program builds one at start-up and the command line the same one; what is
// left empty keeps the bare behaviour: the layout as bytes (no pages, no memos), fonts to Qt's
// font database, definitions as written, messages to the log.
struct SheetEnvironment
{
    std::function<std::unique_ptr<ISheetReport>()> reportFactory;
    std::function<bool(const QByteArray &fontBytes)> fontRegistrar;
    std::function<QString(const QString &definition)> listDefinitions;
    // Messages the pack reader shows (version problems).
    std::function<void(const QString &message)> messages;
    // The text of an invoice subject code of the tax system (its names live with the tax client).
    std::function<QString(int code)> invoiceSubjectText;
    // Fonts already handed to the process, by content: a font stays registered until the
    // process ends, so registering it again on every print only piles up copies.
    mutable QSet<QByteArray> registeredFonts;
};

namespace Durvan
{
// Nothing filled in: every bare behaviour.
const SheetEnvironment &BareSheetEnvironment();

inline constexpr int SUPPORTED_PACK_VERSION = 1;
} // namespace Durvan

struct TPaymentInfo
{
    long double Amount = 0; // Currency
    QString PayTime;
    QString RefrenceCode;
    void Clear()
    {
        Amount = 0;
        PayTime.clear();
        RefrenceCode.clear();
    }
};

// One invoice sheet read from its pack (.qvd): the configuration parsed into records, the
// pictures, the print layout, the default template and the private fonts.
class TQVDurvan
{
public:
    // The environment outlives the sheet.
    explicit TQVDurvan(const SheetEnvironment &environment = Durvan::BareSheetEnvironment());
    ~TQVDurvan();
    TQVDurvan(const TQVDurvan &) = delete;
    TQVDurvan &operator=(const TQVDurvan &) = delete;

    void Clear();
    // A pack over the size limit is refused before it is read, with a message.
    bool ReadFromFile(const QString &iFileName, bool iOnlyHeader);
    bool ReadFromBytes(const QByteArray &iBytes, bool iOnlyHeader);
    // Why the last read failed, when the reader knows; for the log and the tests.
    const QString &LoadError() const { return FLoadError; }
    // For the user, in Persian, when the last read refused a sheet over one of its bounds (a
    // count, size or index no real sheet reaches): the sheet's name and what is wrong. Empty
    // otherwise.
    const QString &RefusalMessage() const { return FRefusal; }

    bool GetConfig(const QString &iSection, const QString &iKey, QString &ioResult,
                   const QString &iDefValue = QString(), bool iGetMultiLine = false,
                   const QString &iDelimiterLines = QStringLiteral(",")) const;
    bool GetConfig(const QString &iSection, const QString &iKey, qint32 &ioResult, qint32 iDefValue) const;
    bool GetConfig(const QString &iSection, const QString &iKey, bool &ioResult, bool iDefValue) const;

    QString GetColCaption(int iTableIndex, int iIndex) const;
    QString GetColWidth(int iTableIndex, int iIndex) const;
    QString GetColDefValue(int iTableIndex, int iIndex) const;
    // The default value with its list definition resolved by the environment, as a delimited
    // value without list checking.
    TQKStrings GetResolvedColDefValue(int iTableIndex, int iIndex) const;
    QString GetRowDefValues(int iTableIndex, int iIndex) const;
    QString GetECCaption(int iIndex) const;
    QString GetECDefValue(int iIndex) const;
    QHash<QString, QString> GetAllFieldsData() const;

    bool ReloadReport();
    // Fonts go to the process once per distinct font: a later call only registers new ones.
    bool InstallFonts();
    void PrepaireOutput() { InstallFonts(); }

    // Builds a pack from the folder of iConfigFileName. Messages are in English (a maker's tool);
    // the failure says why.
    Durvan::Result<void> MakeDurvanPack(const QString &iConfigFileName, const QString &iOutputFileName);

    // The parse on its own, over the INI already loaded; throws SheetConfigError.
    bool ParseConfig(bool iOnlyHeader);

    const QString &ReportName() const { return FReportName; }
    const QString &Config() const { return FConfig; }
    // The pack's pictures are decoded when first asked for: most reads want the header alone.
    const QImage &Logo() const;
    const QImage &Preview() const;
    const QByteArray &LogoPng() const { return FLogoPng; }
    const QByteArray &PreviewPng() const { return FPreviewPng; }
    bool Loaded() const { return FLoaded; }
    bool OnlyHeader() const { return FOnlyHeader; }
    int TableCount() const { return static_cast<int>(ConfigDataTable.size()); }
    bool HaveErrorBadVerion() const { return FHaveErrorBadVerion; }
    void setHaveErrorBadVerion(bool v) { FHaveErrorBadVerion = v; }
    const TQVFilePack &FilePack() const { return FFilePack; }
    const TQVIniFiles &IniFile() const { return FiniFile; }
    ISheetReport *Report() const { return FReport.get(); }
    const SheetEnvironment &Environment() const { return *FEnvironment; }
    QByteArray ReportBytes() const;
    // The end-calculation field names, in the list's order.
    QStringList ECNames() const;
    SheetReportFacts ReportFacts() const;

    double PageClientWidth = 0;
    double PageClientHeight = 0;
    double PageVersion = 1;
    qint32 ConfigVersion = 0;
    TConfigDataInfo ConfigDataInfo;
    TConfigDataSettings ConfigDataSettings;
    std::vector<TConfigDataTable> ConfigDataTable;
    std::optional<TSheetDataSet> DefDataSet;
    TConfigDataEndCalcs ConfigDataEndCalcs;
    QByteArray DefTemplate;
    std::unique_ptr<TRowCalculations> preCalcs = std::make_unique<TRowCalculations>();
    std::unique_ptr<TIFCalcs> ECIFCalcs = std::make_unique<TIFCalcs>();
    TPaymentInfo PaymentInfo;

private:
    void ShowSheetMessage(const QString &message) const;
    bool LoadConfig();
    bool PrepareReportData();
    void ParseTable(int n, const QString &section);
    void ParseEndCalcs();
    bool IsAutoTaxColumn(int iTableIndex, int iIndex) const;
    QString TableSection(int iTableIndex) const;

    const SheetEnvironment *FEnvironment;
    bool FOnlyHeader = false;
    bool FLoaded = false;
    TQVFilePack FFilePack;
    QString FConfig;
    QByteArray FLogoPng, FPreviewPng;
    mutable std::optional<QImage> FLogo, FPreview;
    TQVIniFiles FiniFile;
    TQKStrings FInstalledFont;
    QString FReportName;
    QString FLoadError;
    QString FRefusal;
    // The file being read, for a refusal of a sheet that has no name yet.
    QString FFileName;
    bool FHaveErrorBadVerion = false;
    std::unique_ptr<ISheetReport> FReport;
};
