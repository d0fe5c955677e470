/*
 * Loads a sheet pack and answers questions about it. The bytes are read under a size cap and
 * unpacked, the header version is checked, and the configuration text is decoded and parsed.
 * Unless only the header is wanted, the report layout is then loaded into the report engine, the
 * default template is kept and the first table's column attributes are derived. Each refusal keeps
 * its reason in FLoadError, and refusals for passing a sheet limit also build FRefusal, naming the
 * sheet. The column and end-calculation getters read the parsed ini by table section, and fonts in
 * the pack are registered once per content digest through the shared environment.
 */
#include "sheet/QVDurvan.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSet>

#include "foundation/CappedFileRead.h"
#include "foundation/Logging.h"
#include "foundation/SafeName.h"
#include "sheet/SheetLimits.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
// Keeps the layout as bytes when no report engine was installed.
class BytesOnlyReport final : public ISheetReport
{
public:
    // Load accepts any bytes and keeps nothing, and there is no page size, so PageClientWidth and
    // PageClientHeight stay 0 and the report facts all read false.
    Result<void> Load(const QByteArray &) override { return {}; }
    void Clear() override {}
    std::optional<QSizeF> PageClientSize(const QString &) const override { return std::nullopt; }
    MemoFormat MemoFormatOfText(const QString &) const override { return MemoFormat::None; }
    bool HasObject(const QString &) const override { return false; }
    bool AnyMemoContains(const QString &) const override { return false; }
};

bool registerWithQt(const QByteArray &bytes)
{
    // addApplicationFontFromData returns -1 when Qt cannot use the font.
    return QFontDatabase::addApplicationFontFromData(bytes) >= 0;
}

const QString REPORT_ENTRY = u"report"_s;
// The fixed width of the tax code column a table adds by itself.
const QString TAX_CODE_WIDTH = u"10%"_s;
} // namespace

namespace Durvan
{
const SheetEnvironment &BareSheetEnvironment()
{
    // A function-local static, built on the first call and shared by every caller.
    static const SheetEnvironment bare;
    return bare;
}
} // namespace Durvan

void TQVDurvan::ShowSheetMessage(const QString &message) const
{
    // Without a message callback, the text only reaches the log, as a warning.
    if (FEnvironment->messages)
        FEnvironment->messages(message);
    else
        qCWarning(lcSheet).noquote() << message;
}

// Only the environment's address is kept, so the environment must outlive this object. Without a
// report factory, the layout is kept only as bytes.
TQVDurvan::TQVDurvan(const SheetEnvironment &environment)
    : FEnvironment(&environment),
      FReport(environment.reportFactory ? environment.reportFactory()
                                        : std::unique_ptr<ISheetReport>(new BytesOnlyReport))
{
    FInstalledFont.Init(u',', false);
}

TQVDurvan::~TQVDurvan() = default;

void TQVDurvan::Clear()
{
    // FLoadError, FRefusal, FFileName and FOnlyHeader survive this call; ReadFromBytes resets the
    // first two itself.
    FLoaded = false;
    FHaveErrorBadVerion = false;
    FReport->Clear();
    FFilePack.Clear();
    FConfig.clear();
    FiniFile.Clear();
    DefTemplate.clear();
    preCalcs->Clear();
    ECIFCalcs->Clear();
    ConfigDataTable.clear();
    DefDataSet.reset();
    ConfigDataInfo = {};
    ConfigDataSettings = {};
    ConfigDataEndCalcs = {};
    FLogoPng.clear();
    FPreviewPng.clear();
    // Resetting the cached images makes Logo and Preview decode the new pack's bytes.
    FLogo.reset();
    FPreview.reset();
    FReportName.clear();
    PageClientWidth = PageClientHeight = 0;
}

bool TQVDurvan::ReadFromFile(const QString &iFileName, bool iOnlyHeader)
{
    if (!QFileInfo::exists(iFileName))
    {
        // Cleared so that an earlier pack does not seem loaded. The user is told, but FLoadError
        // is not set.
        Clear();
        ShowSheetMessage(PACK_MISSING_MESSAGE);
        return false;
    }
    const Result<QByteArray> bytes = ReadFileCapped(iFileName, SHEET_PACK_SIZE_LIMIT);
    if (!bytes)
    {
        Clear();
        FLoadError = bytes.error().message;
        // Only an over-size file is shown to the user; other read failures are kept in FLoadError
        // alone.
        if (bytes.error().code == CappedReadTooLarge)
            ShowSheetMessage(FLoadError);
        return false;
    }
    // The file name is set only while the bytes are read, so that an over-bound refusal can name
    // the file when the configuration gives neither a name nor a GID.
    FFileName = iFileName;
    const bool read = ReadFromBytes(bytes.value(), iOnlyHeader);
    FFileName.clear();
    return read;
}

bool TQVDurvan::ReadFromBytes(const QByteArray &iBytes, bool iOnlyHeader)
{
    // Stored before Clear, which does not reset it; LoadConfig passes it on to ParseConfig.
    FOnlyHeader = iOnlyHeader;
    Clear();
    FLoadError.clear();
    FRefusal.clear();
    // The reason is kept, not logged: listing the installed sheets reads every pack, broken
    // ones too, and the reasons are for whoever asks.
    const auto refuse = [this](const QString &why) {
        FLoadError = why;
        FLoaded = false;
        return false;
    };
    // A sheet over a bound is told to the user, by its name, with what is wrong.
    const auto refuseOverBound = [this](const QString &why) {
        // The sheet is named by its Name, then its GID, then the file's name; a load from bytes
        // alone may leave it unnamed.
        QString name = ConfigDataInfo.Name.isEmpty() ? ConfigDataInfo.GID : ConfigDataInfo.Name;
        if (name.isEmpty())
            name = QFileInfo(FFileName).fileName();
        FRefusal = SheetRefusedMessage(name, why);
        FLoadError = FRefusal;
        FLoaded = false;
        return false;
    };
    // The pack cap comes first, then the tighter per-sheet budget, which is told to the user.
    if (iBytes.size() > SHEET_PACK_SIZE_LIMIT)
        return refuse(u"the pack is larger than %1 MB"_s.arg(SHEET_PACK_SIZE_LIMIT / MEGABYTE));
    // Every entry is in these bytes: the whole is weighed before anything is unpacked, for a look
    // at the header too. Installed sheets are listed by their headers several times at a start,
    // and unpacking a pack of tens of megabytes each time cost seconds before the sheet itself
    // was refused.
    if (iBytes.size() > SheetLimits::MAX_SHEET_BYTES)
        return refuseOverBound(SheetBytesOverBudget(iBytes.size(), SheetLimits::MAX_SHEET_BYTES));
    try
    {
        if (const Result<void> pack = FFilePack.LoadFromBytes(iBytes); !pack)
            return refuse(pack.error().message);

        // "&QVD #V001 @..." : the second word without its "#V" is the version.
        const QStringList words = FFilePack.Header().split(u' ', Qt::SkipEmptyParts);
        // "#V002" becomes "002" and so version 2. A header with no second word, or a token that is
        // no number, counts as version 1.
        const QString token = words.size() > 1 ? words.at(1) : u"#V001"_s;
        bool ok = false;
        int version = token.mid(2).toInt(&ok);
        if (!ok)
            version = 1;
        if (version > SUPPORTED_PACK_VERSION)
        {
            ShowSheetMessage(SheetTexts::PackNewerVersion);
            // This refusal stores no reason; the user is told instead.
            return false;
        }

        const int configIndex = FFilePack.GetFileIndex(u"config.ini"_s);
        const int logoIndex = FFilePack.GetFileIndex(u"logo"_s);
        const int previewIndex = FFilePack.GetFileIndex(u"preview"_s);
        // All three entries are required, even for a header-only read.
        if (configIndex < 0 || logoIndex < 0 || previewIndex < 0)
            return refuse(u"the pack lacks its configuration, logo or preview"_s);
        const QByteArray configBytes = FFilePack.FileItems.at(configIndex).Stream;
        if (configBytes.size() > SheetLimits::MAX_CONFIG_BYTES)
            return refuseOverBound(
                u"پیکربندی برگه (config.ini) بزرگ‌تر از %1 کیلوبایت است."_s.arg(
                    SheetLimits::MAX_CONFIG_BYTES / 1024));
        // UTF-8 unless the entry's own byte-order mark says otherwise.
        if (configBytes.startsWith("\xFF\xFE") || configBytes.startsWith("\xFE\xFF"))
            FConfig = QString::fromUtf16(reinterpret_cast<const char16_t *>(configBytes.constData() + 2),
                                         (configBytes.size() - 2) / 2);
        else
            FConfig = QString::fromUtf8(configBytes.startsWith("\xEF\xBB\xBF") ? configBytes.mid(3) : configBytes);
        FLogoPng = FFilePack.FileItems.at(logoIndex).Stream;
        FPreviewPng = FFilePack.FileItems.at(previewIndex).Stream;

        const int reportIndex = FFilePack.GetFileIndex(REPORT_ENTRY);
        // A header-only read may lack the layout; a full load needs it.
        if (!iOnlyHeader && reportIndex < 0)
            return refuse(u"the pack has no report layout"_s);
        FLoaded = true;
        // The configuration first, so that a layout past the budget is refused by the sheet's
        // name; the layout then, before anything reads it.
        if (!LoadConfig())
            return false;
        if (!iOnlyHeader)
        {
            if (const Result<void> report = FReport->Load(FFilePack.FileItems.at(reportIndex).Stream); !report)
            {
                // The two budget codes of the layout become messages naming the sheet; any other
                // layout error is kept only as a reason.
                if (report.error().code == SheetLimits::LAYOUT_TOO_MANY_OBJECTS)
                    return refuseOverBound(LayoutObjectsOverBudget(SheetLimits::MAX_LAYOUT_OBJECTS));
                if (report.error().code == SheetLimits::LAYOUT_PICTURES_TOO_LARGE)
                    return refuseOverBound(LayoutPicturesOverBudget(SheetLimits::MAX_PICTURE_BYTES));
                return refuse(report.error().message);
            }
            const int templateIndex = FFilePack.GetFileIndex(u"deftemplate"_s);
            if (templateIndex >= 0)
                DefTemplate = FFilePack.FileItems.at(templateIndex).Stream;
            if (!PrepareReportData())
                return false;
            TQKStrings fonts;
            fonts.Init(u',', false);
            FFilePack.GetFilesWithExt(u".ttf"_s, fonts);
            // An empty name list counts as no fonts without asking GetCount. The count covers the
            // ".ttf" entries only.
            if (const int count = fonts.Text().isEmpty() ? 0 : fonts.GetCount(); count > SheetLimits::MAX_FONTS)
                return refuseOverBound(
                    u"برگه %1 قلم دارد و بیش از %2 قلم پذیرفته نیست."_s.arg(count).arg(SheetLimits::MAX_FONTS));
        }
        return true;
    }
    catch (const SheetLimitError &e)
    {
        qCDebug(lcSheet).noquote() << "sheet pack refused:" << e.message();
        // Limit errors reach the user by the sheet's name; the other two kinds are only logged at
        // debug level and kept as the reason.
        return refuseOverBound(e.message());
    }
    catch (const DurvanException &e)
    {
        qCDebug(lcSheet).noquote() << "sheet pack refused:" << e.message();
        return refuse(e.message());
    }
    catch (const std::exception &e)
    {
        // out of memory on a hostile pack, most likely: the sheet is refused, the program goes on
        qCDebug(lcSheet) << "sheet pack refused:" << e.what();
        return refuse(QString::fromLocal8Bit(e.what()));
    }
}

const QImage &TQVDurvan::Logo() const
{
    // Decoded once and cached. Bytes that do not decode give a null image, which is cached as well
    // and not decoded again until Clear.
    if (!FLogo)
        FLogo = QImage::fromData(FLogoPng, "PNG");
    return *FLogo;
}

const QImage &TQVDurvan::Preview() const
{
    if (!FPreview)
        FPreview = QImage::fromData(FPreviewPng, "PNG");
    return *FPreview;
}

bool TQVDurvan::LoadConfig()
{
    FiniFile.LoadFromText(FConfig);
    return ParseConfig(FOnlyHeader);
}

bool TQVDurvan::PrepareReportData()
{
    // The client size of "Page1"; a report without one leaves both sizes at the 0 that Clear set.
    if (const std::optional<QSizeF> size = FReport->PageClientSize(u"Page1"_s))
    {
        PageClientWidth = size->width();
        PageClientHeight = size->height();
    }
    // Only the first table is filled in, and only when its configuration gave no attributes.
    if (ConfigDataTable.empty() || !TrimText(ConfigDataTable.front().Attrib).isEmpty())
        return true;

    TConfigDataTable &t = ConfigDataTable.front();
    // Column 0 is "f". Each later column adds a comma and a letter, and "l" when its default reads
    // as a list or it uses the unit editor. For a taxcode column, then a date column whose default
    // is a list, the result is "f,n,tl".
    QString attrib = u"f"_s;
    for (int i = 1; i < t.Cols; ++i)
    {
        const QString c = t.ColsName.GetItem(i);
        if (c.compare(u"taxcode"_s, Qt::CaseInsensitive) == 0)
        {
            attrib += u",n"_s;
            // A tax code column skips the memo and list checks.
            continue;
        }
        if (t.ColumnsEditorType.value(i) == TColumnEditorType::etDate)
            attrib += u",t"_s;
        else
        {
            // The report is asked how the memo "[#Name]" for this column is formatted; a format
            // other than none or Other gives "f".
            const ISheetReport::MemoFormat format = FReport->MemoFormatOfText(u"[#"_s + c + u']');
            attrib += format == ISheetReport::MemoFormat::Other ? u",n"_s : u",f"_s;
        }
        TQKStrings value;
        value.Init(u',', true);
        value.SetText(GetColDefValue(0, i));
        if (value.FIsList || t.ColumnsEditorType.value(i) == TColumnEditorType::etVahed)
            attrib += u'l';
    }
    t.Attrib = attrib;
    return true;
}

QString TQVDurvan::TableSection(int iTableIndex) const
{
    // Table 0 is section "Table"; table 2 is "Table2".
    return iTableIndex == 0 ? u"Table"_s : u"Table"_s + QString::number(iTableIndex);
}

bool TQVDurvan::GetConfig(const QString &iSection, const QString &iKey, QString &ioResult, const QString &iDefValue,
                          bool iGetMultiLine, const QString &iDelimiterLines) const
{
    if (iGetMultiLine)
    {
        ioResult = ConfigMulti(FiniFile, iSection, iKey, iDelimiterLines);
        // A multi-line key that is present but empty counts as missing and gives the default.
        if (ioResult.isEmpty())
        {
            ioResult = iDefValue;
            return false;
        }
        return true;
    }
    return ConfigTextExists(FiniFile, iSection, iKey, ioResult, iDefValue);
}

bool TQVDurvan::GetConfig(const QString &iSection, const QString &iKey, qint32 &ioResult, qint32 iDefValue) const
{
    ioResult = ConfigInt(FiniFile, iSection, iKey, iDefValue);
    // Tells whether the key is present, even when ioResult fell back to the default.
    return FiniFile.KeyExist(iSection, iKey);
}

bool TQVDurvan::GetConfig(const QString &iSection, const QString &iKey, bool &ioResult, bool iDefValue) const
{
    ioResult = ConfigBool(FiniFile, iSection, iKey, iDefValue);
    return FiniFile.KeyExist(iSection, iKey);
}

bool TQVDurvan::IsAutoTaxColumn(int iTableIndex, int iIndex) const
{
    if (iTableIndex < 0 || iTableIndex >= TableCount())
        return false;
    const TConfigDataTable &t = ConfigDataTable.at(static_cast<std::size_t>(iTableIndex));
    // With AutoAddTaxability set, the last column is the added tax code column.
    return t.AutoAddTaxability && iIndex == t.Cols - 1;
}

QString TQVDurvan::GetColCaption(int iTableIndex, int iIndex) const
{
    // That column has a fixed caption and width, whatever the ini says for its index.
    if (IsAutoTaxColumn(iTableIndex, iIndex))
        return SheetTexts::TaxCodeColumnCaption;
    return ConfigText(FiniFile, TableSection(iTableIndex), u"cap"_s + QString::number(iIndex));
}

QString TQVDurvan::GetColWidth(int iTableIndex, int iIndex) const
{
    if (IsAutoTaxColumn(iTableIndex, iIndex))
        return TAX_CODE_WIDTH;
    return ConfigText(FiniFile, TableSection(iTableIndex), u"width"_s + QString::number(iIndex));
}

QString TQVDurvan::GetColDefValue(int iTableIndex, int iIndex) const
{
    return ConfigText(FiniFile, TableSection(iTableIndex), u"value"_s + QString::number(iIndex));
}

TQKStrings TQVDurvan::GetResolvedColDefValue(int iTableIndex, int iIndex) const
{
    const QString definition = GetColDefValue(iTableIndex, iIndex);
    TQKStrings value;
    value.Init(u',', false);
    // The environment may expand the column's list definition; without that callback, the raw
    // definition is split on commas.
    value.SetText(FEnvironment->listDefinitions ? FEnvironment->listDefinitions(definition) : definition);
    return value;
}

QString TQVDurvan::GetRowDefValues(int iTableIndex, int iIndex) const
{
    return ConfigText(FiniFile, TableSection(iTableIndex), u"row"_s + QString::number(iIndex));
}

QString TQVDurvan::GetECCaption(int iIndex) const
{
    return ConfigText(FiniFile, u"EndCalcs"_s, u"cap"_s + QString::number(iIndex));
}

QString TQVDurvan::GetECDefValue(int iIndex) const
{
    return ConfigText(FiniFile, u"EndCalcs"_s, u"value"_s + QString::number(iIndex));
}

QHash<QString, QString> TQVDurvan::GetAllFieldsData() const
{
    QHash<QString, QString> fields;
    QStringList lines;
    // A missing section gives an empty map; otherwise each key in the section maps to its caption
    // text.
    if (!FiniFile.ReadSection(u"FieldsCaption"_s, lines))
        return fields;
    for (const QString &key : lines)
        fields.insert(key, ConfigText(FiniFile, u"FieldsCaption"_s, key));
    return fields;
}

QStringList TQVDurvan::ECNames() const
{
    const QString text = ConfigDataEndCalcs.FieldsName.Text();
    // A count of zero or less gives no names, even when names text is present; otherwise the text
    // is split on commas with no trimming.
    if (ConfigDataEndCalcs.Count <= 0)
        return {};
    return text.split(u',');
}

QByteArray TQVDurvan::ReportBytes() const
{
    const int index = FFilePack.GetFileIndex(REPORT_ENTRY);
    // Empty when the pack has no layout, which a header-only pack may lack.
    return index < 0 ? QByteArray() : FFilePack.FileItems.at(index).Stream;
}

bool TQVDurvan::ReloadReport()
{
    const int index = FFilePack.GetFileIndex(REPORT_ENTRY);
    if (index < 0)
        return false;
    // The old layout is dropped before the new load; the result tells whether the load succeeded.
    FReport->Clear();
    return FReport->Load(FFilePack.FileItems.at(index).Stream).ok();
}

bool TQVDurvan::InstallFonts()
{
    // The list is rebuilt on each call from the pack's ".ttf" entries.
    FInstalledFont.Clear();
    TQKStrings names;
    names.Init(u',', false);
    FFilePack.GetFilesWithExt(u".ttf"_s, names);
    bool allOk = true;
    const QStringList list = names.Text().isEmpty() ? QStringList() : names.GetArray();
    for (const QString &name : list)
    {
        const int index = FFilePack.GetFileIndex(name);
        if (index < 0)
            continue;
        const QByteArray &bytes = FFilePack.FileItems.at(index).Stream;
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        // The digest set is shared through the environment, so the same font bytes in several
        // sheets are registered only once. A failed registration is not recorded, so it is tried
        // again next time and its name is left out.
        if (!FEnvironment->registeredFonts.contains(digest))
        {
            const bool registered =
                FEnvironment->fontRegistrar ? FEnvironment->fontRegistrar(bytes) : registerWithQt(bytes);
            if (!registered)
            {
                allOk = false;
                continue;
            }
            FEnvironment->registeredFonts.insert(digest);
        }
        // A font registered earlier by another sheet is still listed as installed for this one.
        FInstalledFont.Add(name);
    }
    return allOk;
}

SheetReportFacts TQVDurvan::ReportFacts() const
{
    SheetReportFacts facts;
    // Each block counts as present when the layout holds either of its two object names; captions
    // count when any memo text contains the marker.
    facts.customerBlock = FReport->HasObject(u"cCust"_s) || FReport->HasObject(u"cCust1"_s);
    facts.sellerBlock = FReport->HasObject(u"cCom"_s) || FReport->HasObject(u"cCom1"_s);
    facts.customerCaption = FReport->AnyMemoContains(u"@custcaption"_s);
    facts.sellerCaption = FReport->AnyMemoContains(u"@comcaption"_s);
    return facts;
}
