/*
 * Holds the process-wide paths in one lazily made ProcessPaths record, builds every folder from
 * the local application-data, documents or program folder, and offers small conversions for
 * rounding, colours, booleans, cell names and text escapes. The three data-file getters fall back
 * to fixed names in the application-data folder until a setter or SettleDataPaths stores a path.
 * Help keys become a HelpTarget, HelpUrlFor picks the online or local page, and OpenHelpTarget
 * opens a local page through a written redirect page. Every address finally goes through openUrl
 * and its replaceable opener.
 */
#include "foundation/DurvanDefines.h"

#include <cmath>
#include <limits>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "foundation/FileFunctions.h"
#include "foundation/Logging.h"
#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
const QString APP_FOLDER = u"Quarvelton/Durvan/"_s;

struct ProcessPaths
{
    QString programFolder;
    QString customerDbPath;
    QString taxDbPath;
    QString warehouseFilePath;
    bool isOnline = false;
};

// Function-local static, made on its first call, so paths can be set from any start-up code
// without depending on the order of static initialisation.
ProcessPaths &paths()
{
    static ProcessPaths instance;
    return instance;
}

bool desktopOpenUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

// Returned by reference so setUrlOpener can replace the pointer in place; it starts as the desktop
// opener.
UrlOpener &urlOpener()
{
    static UrlOpener opener = &desktopOpenUrl;
    return opener;
}

struct TextEscape
{
    QString escape;
    QString replacement;
};

// Applied top to bottom by ApplyTextEscapes; no replacement contains a backslash, so replaced text
// is never taken for a later escape.
const TextEscape TEXT_ESCAPES[] = {
    {u"\\s"_s, u" "_s},  {u"\\d"_s, u"."_s}, {u"\\c"_s, u","_s}, {u"\\n"_s, u"\r\n"_s},
    {u"\\e"_s, u"="_s},  {u"\\m"_s, u"-"_s}, {u"\\p"_s, u"+"_s}, {u"\\z"_s, u"*"_s},
    {u"\\t"_s, u"\t"_s}, {u"\\b"_s, u"["_s}, {u"\\a"_s, u"]"_s},
};
} // namespace

QString GetAppDataFolder()
{
    return GetLocalAppDataPath() + APP_FOLDER;
}
QString GetSheetsFolder()
{
    return GetAppDataFolder() + u"Durvans/"_s;
}
QString GetTemplatesFolder()
{
    return GetAppDataFolder() + u"Templates/"_s;
}
QString GetSettingsFolder()
{
    return GetAppDataFolder() + u"Settings/"_s;
}
QString GetTempDataFolder()
{
    return GetLocalAppDataPath() + APP_FOLDER + u"tmp/"_s;
}
QString GetBackupFolder()
{
    return GetDocumentsPath() + APP_FOLDER + u"Backup/"_s;
}
QString GetLanguageFolder()
{
    return ProgramFolder() + u"Lan/"_s;
}
QString GetHelpFolder()
{
    return ProgramFolder() + u"help_files/"_s;
}

// Empty until setProgramFolder runs, which leaves the language and help folders as relative names
// until then.
QString ProgramFolder()
{
    return paths().programFolder;
}
void setProgramFolder(const QString &folder)
{
    paths().programFolder = SetPathDelimiter(folder, true);
}
namespace
{
const QString CUSTOMER_DB = u"qdata.db3"_s;
const QString TAX_DB = u"qtax.db3"_s;
const QString WAREHOUSE_FILE = u"Data.qkdf"_s;

// A blank or whitespace-only path is refused and logged, leaving target as it was; any other path
// is stored as given, untrimmed.
bool setDataPath(QString &target, const QString &path, const char *what)
{
    if (path.trimmed().isEmpty())
    {
        qCWarning(lcFoundation) << "an empty path was refused for the" << what;
        return false;
    }
    target = path;
    return true;
}
} // namespace

// An unset path means the default file in the application-data folder, computed on each call so it
// follows that folder.
QString CustomerDbPath()
{
    return paths().customerDbPath.isEmpty() ? GetAppDataFolder() + CUSTOMER_DB : paths().customerDbPath;
}
bool setCustomerDbPath(const QString &path)
{
    return setDataPath(paths().customerDbPath, path, "customer book");
}
QString TaxDbPath()
{
    return paths().taxDbPath.isEmpty() ? GetAppDataFolder() + TAX_DB : paths().taxDbPath;
}
bool setTaxDbPath(const QString &path)
{
    return setDataPath(paths().taxDbPath, path, "tax send queue");
}
QString WarehouseFilePath()
{
    return paths().warehouseFilePath.isEmpty() ? GetAppDataFolder() + WAREHOUSE_FILE : paths().warehouseFilePath;
}
bool setWarehouseFilePath(const QString &path)
{
    return setDataPath(paths().warehouseFilePath, path, "warehouse");
}

// A blank argument picks the application-data folder; the setters cannot refuse here, since each
// path ends in a file name.
void SettleDataPaths(const QString &databaseFolder)
{
    const QString folder =
        databaseFolder.trimmed().isEmpty() ? GetAppDataFolder() : SetPathDelimiter(databaseFolder.trimmed(), true);
    setCustomerDbPath(folder + CUSTOMER_DB);
    setTaxDbPath(folder + TAX_DB);
    setWarehouseFilePath(folder + WAREHOUSE_FILE);
}
bool IsOnline()
{
    return paths().isOnline;
}
void setIsOnline(bool online)
{
    paths().isOnline = online;
}

// Rounds by hand: truncate, then step one away from zero when the dropped fraction is at least a
// half. E.g. 2.5 gives 2 then 3, -2.5 gives -2 then -3, 2.49 stays 2. Infinity and NaN give
// nothing.
std::optional<qint64> RoundedToInt64(long double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const long double truncated = std::trunc(value);
    long double rounded = truncated;
    if (std::fabs(value - truncated) >= 0.5L)
        rounded += value < 0 ? -1 : 1;
    // 2^63, exact in a long double: the first value past the range on either side.
    constexpr long double LIMIT = 9223372036854775808.0L;
    // A value that rounds to 2^63 or beyond, or below -2^63, is refused; -2^63 itself fits.
    if (rounded >= LIMIT || rounded < -LIMIT)
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

qint64 RoundHalfAwayFromZero(long double value)
{
    if (const std::optional<qint64> rounded = RoundedToInt64(value))
        return *rounded;
    // Only NaN and out-of-range values reach here: NaN gives 0, the rest saturate to the nearer
    // end.
    if (std::isnan(value))
        return 0;
    return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

QString GetAppVersion()
{
    return u"6.3.0."_s + QString::number(1013);
}

QVariant IfThenVariant(bool condition, const QVariant &trueValue, const QVariant &falseValue)
{
    return condition ? trueValue : falseValue;
}

QString BoolToText(bool value)
{
    return value ? u"true"_s : u"false"_s;
}
QString BoolToYesNo(bool value)
{
    return value ? u"بله"_s : u"خیر"_s;
}
int BoolToInt(bool value)
{
    return value ? 1 : 0;
}
bool IntToBool(int value)
{
    return value != 0;
}
bool TextToBool(const QString &text)
{
    return text.toLower() == u"true"_s;
}
bool YesNoToBool(const QString &text)
{
    return text == u"بله"_s;
}

// Adds in int and clamps, so 250 + 10 gives 255 and 5 - 10 gives 0 instead of wrapping.
quint8 ClampAddByte(quint8 channel, int delta)
{
    return static_cast<quint8>(std::clamp(int(channel) + delta, 0, 255));
}

TColor AdjustColorBrightness(TColor color, bool autoReverse, float factor)
{
    const TColor rgb = ColorToRGB(color);
    const int r = redOf(rgb);
    const int g = greenOf(rgb);
    const int b = blueOf(rgb);
    // The shift in channel units: a factor of 0.2 gives 0.2 × 255 = 51.
    const auto step = static_cast<int>(RoundHalfAwayFromZero(static_cast<long double>(factor) * 255.0L));
    int nr = ClampAddByte(quint8(r), step);
    int ng = ClampAddByte(quint8(g), step);
    int nb = ClampAddByte(quint8(b), step);
    // When clamping swallowed much of the shift (less than two thirds of the full 3×|step|
    // landed), the colour goes the other way, starting from the clamped values. White with step
    // 51: nothing changes, 0 < 102, so each channel becomes 255 - 51 = 204.
    if (autoReverse && std::abs((r + g + b) - (nr + ng + nb)) < 2 * std::abs(step))
    {
        nr = ClampAddByte(quint8(nr), -step);
        ng = ClampAddByte(quint8(ng), -step);
        nb = ClampAddByte(quint8(nb), -step);
    }
    return makeTColor(nr, ng, nb);
}

TColor ContrastFontColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    // An average channel of 128 or more is light and gets black text; darker colours get the light
    // grey 0xE0E0E0.
    return (redOf(rgb) + greenOf(rgb) + blueOf(rgb)) / 3 >= 128 ? clBlack : TColor(0xE0E0E0);
}

TColor DigitsToColor(const QString &text)
{
    // Three zeros are appended so short text still has three characters to read; a non-digit
    // counts as 0.
    const QString digits = TrimText(text) + u"000"_s;
    int channel[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
    {
        const QChar c = digits.at(i);
        const int d = (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
        // Maps digits 0 to 9 onto 0 to 255 with integer division: 9 gives 15 × 17 = 255, 5 gives
        // 75/9 = 8, then 136.
        channel[i] = quint8((d * 15 / 9) * 17);
    }
    // The first digit goes to makeTColor's third argument, the third digit to its first.
    return makeTColor(channel[2], channel[1], channel[0]);
}

bool HasNameSigil(const QString &text)
{
    // Needs at least one character after the sigil, so a lone "#" is no name.
    return text.size() > 1 && u"!#$%&?@^~"_s.contains(text.at(0));
}

bool IsAngleBracketed(const QString &text)
{
    return text.size() >= 3 && text.startsWith(u'<') && text.endsWith(u'>');
}

// Table 0 gets the bare sigil; others add the index and an underscore, e.g. 3 and '#' give "#3_",
// which ExtractCellTableIndex reads back.
QString MakeCellNamePrefix(int tableIndex, QChar sigil)
{
    if (tableIndex == 0)
        return QString(sigil);
    return sigil + QString::number(tableIndex) + u'_';
}

bool StartsWithDigit(const QString &text)
{
    return !text.isEmpty() && text.at(0) >= u'0' && text.at(0) <= u'9';
}

// The name still carries its sigil as its first character. "#12_A1" gives 12 and leaves "A1",
// "#3_A1" gives 3 and "A1", "#A1" gives 0 and "A1". Another sigil, or a name starting with a
// digit, gives 0 and leaves the name untouched. Two digits are tried first so "#12_" is not
// misread.
int ExtractCellTableIndex(QChar sigil, QString &name)
{
    if ((sigil != u'#' && sigil != u'$') || StartsWithDigit(name))
        return 0;
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (name.size() > 4 && name.at(3) == u'_' && isDigit(name.at(1)) && isDigit(name.at(2)))
    {
        const int index = name.mid(1, 2).toInt();
        name.remove(0, 4);
        return index;
    }
    if (name.size() > 3 && name.at(2) == u'_' && isDigit(name.at(1)))
    {
        const int index = name.mid(1, 1).toInt();
        name.remove(0, 3);
        return index;
    }
    name.remove(0, 1);
    return 0;
}

QString ApplyTextEscapes(const QString &text)
{
    QString result = text;
    for (const TextEscape &escape : TEXT_ESCAPES)
        result.replace(escape.escape, escape.replacement, Qt::CaseInsensitive);
    return result;
}

std::optional<HelpTarget> HelpTargetForKeyword(const QString &keyword)
{
    // A keyword of one character or one without a dot falls back to the index page. More than one
    // dot gives nothing: "a.b.c" splits into three parts.
    const QString key = (keyword.size() > 1 && keyword.contains(u'.')) ? keyword : u"index.index"_s;
    const QStringList parts = key.split(u'.');
    if (parts.size() != 2)
        return std::nullopt;
    // E.g. ".intro" gives page "index.html" with anchor "intro"; "tax.TAX" gives "tax.html" with
    // no anchor, since the halves are compared without case.
    QString page = TrimText(parts.at(0));
    if (page.isEmpty())
        page = u"index"_s;
    HelpTarget target;
    target.page = page + u".html"_s;
    if (parts.at(0).compare(parts.at(1), Qt::CaseInsensitive) != 0)
        target.anchor = parts.at(1);
    return target;
}

QString ProductPageUrl()
{
    return u"https://quarvelton.ir/durvan"_s;
}

QString OnlineHelpBaseUrl()
{
    return u"https://www.quarvelton.ir/docs/durvan/"_s;
}

QUrl HelpUrlFor(const HelpTarget &target)
{
    // The online address is built first because it is also the fallback when no local copy exists.
    QUrl online(OnlineHelpBaseUrl());
    online.setPath(online.path() + target.page);
    if (!target.anchor.isEmpty())
        online.setFragment(target.anchor);
    if (IsOnline())
        return online;
    const QString local = GetHelpFolder() + target.page;
    if (!QFileInfo::exists(local))
        return online;
    QUrl url = QUrl::fromLocalFile(local);
    if (!target.anchor.isEmpty())
        url.setFragment(target.anchor);
    return url;
}

Result<QString> WriteHtmlRedirectFile(const QString &localFile, const QString &anchor)
{
    // A fresh file of our own in the program's temporary folder, never a fixed name in a shared
    // folder, and the target written as an encoded, escaped address.
    if (!QDir().mkpath(GetTempDataFolder()))
        return makeError(1, u"پوشه موقت ساخته نشد"_s);
    // The X's become a unique part; auto-removal is off so the page outlives this object and is
    // still there when the browser reads it.
    QTemporaryFile file(GetTempDataFolder() + u"help_XXXXXX.html"_s);
    file.setAutoRemove(false);
    if (!file.open())
        return makeError(1, file.errorString());
    QUrl target = QUrl::fromLocalFile(localFile);
    if (!anchor.isEmpty())
        target.setFragment(anchor);
    // The address sits between single quotes inside the attribute, so a quote is encoded too.
    QByteArray encoded = target.toEncoded();
    encoded.replace('\'', "%27");
    const QString address = QString::fromUtf8(encoded).toHtmlEscaped();
    // The page starts with the UTF-8 byte-order mark, and its refresh after 0 seconds sends the
    // browser on to the target.
    const QByteArray page =
        "\xEF\xBB\xBF<html><head><meta http-equiv=\"refresh\" content=\"0;URL='" + address.toUtf8() + "'\">";
    // A short write or a failed flush counts as failure.
    if (file.write(page) != page.size() || !file.flush())
        return makeError(1, file.errorString());
    return file.fileName();
}

bool OpenHtmlViaTempFile(const QString &localFile, const QString &anchor)
{
    const Result<QString> page = WriteHtmlRedirectFile(localFile, anchor);
    return page.ok() && openUrl(QUrl::fromLocalFile(page.value()));
}

bool OpenHelpTarget(const HelpTarget &target)
{
    const QUrl url = HelpUrlFor(target);
    // A local page goes through the redirect page so its anchor survives; an online address opens
    // directly.
    if (url.isLocalFile())
        return OpenHtmlViaTempFile(url.toLocalFile(), target.anchor);
    return openUrl(url);
}

void setUrlOpener(UrlOpener opener)
{
    // A null opener restores the desktop one, so openUrl never calls through a null pointer.
    urlOpener() = opener ? opener : &desktopOpenUrl;
}

bool openUrl(const QUrl &url)
{
    return urlOpener()(url);
}
} // namespace Durvan
