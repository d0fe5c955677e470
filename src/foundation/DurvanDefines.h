#pragma once

#include <optional>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include "foundation/ColorUtils.h"
#include "foundation/Result.h"

// The program's folder layout, its process-wide paths, and small conversions shared by every
// subsystem. Every folder path ends with "/"; nothing is created here: each writer creates the
// folder it writes into.
namespace Durvan
{
Q_NAMESPACE

// How the goods warehouse window works: normally, or picking goods for the quick-access slider.
enum class TBankMode
{
    bmNormal,
    bmSelectQSBankSlider
};
Q_ENUM_NS(TBankMode)

// How a document is saved: the ordinary save, the automatic save into the default location,
// or the save into the current customer's folder.
enum class TDurvanSaveMode
{
    smNormal,
    smAuto,
    smCustFolder
};
Q_ENUM_NS(TDurvanSaveMode)

QString GetAppDataFolder();
QString GetSheetsFolder();
QString GetTemplatesFolder();
QString GetSettingsFolder();
QString GetTempDataFolder();
QString GetBackupFolder();
QString GetLanguageFolder();
QString GetHelpFolder();
// The goods ids typed in the tax editor, in the application-data folder; backups carry it.
inline const QString TAX_GOODS_IDS_FILE = QStringLiteral("TaxGoodsIds.json");

// Process-wide paths: the program folder is set once at start-up, the three data files by the
// start-up and the options window, the online flag by the advertisement strip. A data file
// never set is in the application-data folder; an empty path is refused (false, the path
// stays), so no book ever opens a nameless database whose saves would vanish.
QString ProgramFolder();
void setProgramFolder(const QString &folder);
QString CustomerDbPath();
bool setCustomerDbPath(const QString &path);
QString TaxDbPath();
bool setTaxDbPath(const QString &path);
QString WarehouseFilePath();
bool setWarehouseFilePath(const QString &path);
// The three data files in one folder ("qdata.db3", "qtax.db3", "Data.qkdf"); an empty folder is
// the application-data folder.
void SettleDataPaths(const QString &databaseFolder);
bool IsOnline();
void setIsOnline(bool online);

// Halves away from zero. A value past the 64-bit range gives the nearest end of it, NaN gives 0;
// where that would mislead, ask RoundedToInt64 first.
qint64 RoundHalfAwayFromZero(long double value);
// The value rounded halves away from zero, or nothing when it is no number or the result does not
// fit a 64-bit integer.
std::optional<qint64> RoundedToInt64(long double value);
QString GetAppVersion();
QVariant IfThenVariant(bool condition, const QVariant &trueValue, const QVariant &falseValue);
QString BoolToText(bool value);
QString BoolToYesNo(bool value);
int BoolToInt(bool value);
bool IntToBool(int value);
bool TextToBool(const QString &text);
bool YesNoToBool(const QString &text);
quint8 ClampAddByte(quint8 channel, int delta);
TColor AdjustColorBrightness(TColor color, bool autoReverse, float factor);
TColor ContrastFontColor(TColor color);
TColor DigitsToColor(const QString &text);

// Cell names of the document and the grid.
bool HasNameSigil(const QString &text);
bool IsAngleBracketed(const QString &text);
QString MakeCellNamePrefix(int tableIndex, QChar sigil);
bool StartsWithDigit(const QString &text);
int ExtractCellTableIndex(QChar sigil, QString &name);

// The escapes of quoted literals ("\s", "\d", "\c", ...), applied in their fixed order,
// without regard to letter case.
QString ApplyTextEscapes(const QString &text);

// Help pages. A help key "page.anchor" (taken from a control's help keyword, "index.index" when
// it has none) becomes the page "page.html", with "#anchor" unless both halves are the same.
struct HelpTarget
{
    QString page;
    QString anchor;
};
std::optional<HelpTarget> HelpTargetForKeyword(const QString &keyword);
// Where a help page opens: the online documentation while online, else the local copy in the
// help folder when it exists, else online after all.
QUrl HelpUrlFor(const HelpTarget &target);
QString OnlineHelpBaseUrl();
// The maker's page of the program, where a newer version is found.
QString ProductPageUrl();
// Writes a page that redirects to the local file (with its anchor), since a local file with an
// anchor cannot be opened directly. Gives the written page's path.
Result<QString> WriteHtmlRedirectFile(const QString &localFile, const QString &anchor);
bool OpenHtmlViaTempFile(const QString &localFile, const QString &anchor);
bool OpenHelpTarget(const HelpTarget &target);

// Opening an address goes through this hook so tests can watch instead of starting a browser.
using UrlOpener = bool (*)(const QUrl &url);
void setUrlOpener(UrlOpener opener);
bool openUrl(const QUrl &url);
} // namespace Durvan
