/*
 * Holds the lookup tables and the per-entry logic that the explorer's views share: view-mode
 * captions and thumbnail sizes, column captions and widths, the file-type filter rows, and the bit
 * set of shown columns. TQVXFileInfo::GetFileInfo fills one entry's record from the file system.
 * GetValueFromColum then gives the text a cell shows, and GetCompareText and GetCompareInt give
 * the keys it sorts by. CompareSortTexts orders those text keys character by character through
 * CharSortKey, and a leading QChar(0) puts folders before files.
 */
#include "explorer/qvxDefines.h"

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

#include "explorer/qvxTexts.h"
#include "foundation/UnitDate.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Indexed by TQVXViewMode's value, so the order follows the enum: details and list 16, medium 48,
// large 128, extra large and gallery 256, gallery large 512.
constexpr int THUMB_SIZES[ViewModeCount] = {16, 16, 48, 128, 256, 256, 512};
// Indexed by TQVXColumn's value: name 300, type 150, size 90, and 120 for each of the three dates.
constexpr int COLUMN_WIDTHS[ColumnCount] = {300, 150, 90, 120, 120, 120};
// Folders sort before files by every sort text.
constexpr QChar FOLDER_PREFIX = QChar(0);
} // namespace

// Both the caption and the size are looked up by the mode's enum value; a caption missing from the
// caption list comes back empty through value().
TQVXViewModeInfo ViewModeInfos(TQVXViewMode mode)
{
    const int index = static_cast<int>(mode);
    return {Durvan::ExplorerTexts::ViewModeCaptions().value(index), THUMB_SIZES[index]};
}

std::optional<TQVXViewMode> ViewModeFromTag(int tag)
{
    if (tag < 0 || tag >= ViewModeCount)
        return std::nullopt;
    return static_cast<TQVXViewMode>(tag);
}

bool IsThumbnailMode(TQVXViewMode mode)
{
    return mode != TQVXViewMode::mvmDetails && mode != TQVXViewMode::mvmList;
}

bool IsGalleryMode(TQVXViewMode mode)
{
    return mode == TQVXViewMode::mvmGalery || mode == TQVXViewMode::mvmGaleryLarge;
}

TQVXColumns::TQVXColumns(std::initializer_list<TQVXColumn> columns)
{
    for (const TQVXColumn column : columns)
        insert(column);
}

// Walks the enum values from 0 upward rather than following insertion order, so a set built as
// {mecSize, mecName} lists name, then size.
QList<TQVXColumn> TQVXColumns::list() const
{
    QList<TQVXColumn> columns;
    for (int i = 0; i < ColumnCount; ++i)
    {
        if (contains(static_cast<TQVXColumn>(i)))
            columns.append(static_cast<TQVXColumn>(i));
    }
    return columns;
}

TQVXColumns DefaultColumns()
{
    return {TQVXColumn::mecName, TQVXColumn::mecType, TQVXColumn::mecSize, TQVXColumn::mecDateModified};
}

TQVXColumnInfo ColumnInfos(TQVXColumn column)
{
    const int index = static_cast<int>(column);
    return {Durvan::ExplorerTexts::ColumnCaptions().value(index), COLUMN_WIDTHS[index]};
}

// Built on the first call and kept for the program's life. Row i pairs caption i with extension
// list i, and a missing caption comes out empty. An extension may sit in more than one row: avi,
// mpg, mpeg and wmv are in both the pictures row and the video row.
const QList<TQVXFileTypeFilter> &FileTypeFilters()
{
    static const QList<TQVXFileTypeFilter> filters = [] {
        const QStringList captions = Durvan::ExplorerTexts::FilterCaptions();
        const QList<QStringList> extensions{
            {},
            {u"qkf"_s},
            {u"doc"_s, u"docx"_s, u"pdf"_s, u"xls"_s, u"xla"_s, u"xlsx"_s, u"ppt"_s, u"ppx"_s, u"ppm"_s, u"txt"_s,
             u"rtf"_s, u"htm"_s, u"html"_s, u"xps"_s, u"mht"_s, u"odt"_s, u"xml"_s, u"csv"_s, u"ods"_s},
            {u"png"_s,   u"bmp"_s,  u"tif"_s,   u"tiff"_s, u"fax"_s, u"g3n"_s,  u"g3f"_s,  u"xif"_s,   u"gif"_s,
             u"jpg"_s,   u"jpeg"_s, u"jpe"_s,   u"jif"_s,  u"pcx"_s, u"dib"_s,  u"rle"_s,  u"ico"_s,   u"cur"_s,
             u"dcm"_s,   u"dic"_s,  u"dicom"_s, u"v2"_s,   u"wmf"_s, u"emf"_s,  u"tga"_s,  u"targa"_s, u"vda"_s,
             u"icb"_s,   u"vst"_s,  u"pix"_s,   u"pxm"_s,  u"ppm"_s, u"pgm"_s,  u"pbm"_s,  u"wbmp"_s,  u"jp2"_s,
             u"j2k"_s,   u"jpc"_s,  u"j2c"_s,   u"dcx"_s,  u"crw"_s, u"cr2"_s,  u"dng"_s,  u"nef"_s,   u"raw"_s,
             u"raf"_s,   u"x3f"_s,  u"orf"_s,   u"srf"_s,  u"mrw"_s, u"dcr"_s,  u"bay"_s,  u"pef"_s,   u"sr2"_s,
             u"arw"_s,   u"kdc"_s,  u"mef"_s,   u"3fr"_s,  u"k25"_s, u"erf"_s,  u"cam"_s,  u"cs1"_s,   u"dc2"_s,
             u"dcs"_s,   u"fff"_s,  u"mdc"_s,   u"mos"_s,  u"nrw"_s, u"ptx"_s,  u"pxn"_s,  u"rdc"_s,   u"rw2"_s,
             u"rwl"_s,   u"iiq"_s,  u"srw"_s,   u"psd"_s,  u"psb"_s, u"iev"_s,  u"all"_s,  u"ien"_s,   u"imageen"_s,
             u"lyr"_s,   u"wdp"_s,  u"hdp"_s,   u"jxr"_s,  u"dds"_s, u"heic"_s, u"heif"_s, u"heics"_s, u"avcs"_s,
             u"heifs"_s, u"webp"_s, u"avi"_s,   u"mpeg"_s, u"mpg"_s, u"wmv"_s},
            {u"mp3"_s, u"mp2"_s, u"wav"_s, u"aa"_s, u"aac"_s, u"aax"_s, u"m4a"_s, u"m4b"_s, u"ogg"_s, u"oga"_s,
             u"mogg"_s, u"opus"_s, u"ra"_s, u"rm"_s, u"voc"_s, u"vox"_s, u"wma"_s, u"wv"_s, u"cda"_s},
            {u"mp4"_s,  u"avi"_s, u"wmv"_s,  u"3gp"_s,  u"mkv"_s, u"mov"_s, u"dat"_s,  u"mpg"_s,
             u"mpeg"_s, u"vob"_s, u"webm"_s, u"flv"_s,  u"ogv"_s, u"mts"_s, u"m2ts"_s, u"ts"_s,
             u"qt"_s,   u"yum"_s, u"rm"_s,   u"rmvb"_s, u"asf"_s, u"amv"_s, u"m4p"_s,  u"m4v"_s,
             u"mpv"_s,  u"svi"_s, u"3g2"_s,  u"mxf"_s,  u"f4v"_s, u"f4p"_s, u"f4a"_s,  u"f4b"_s},
            {u"stl"_s, u"dwfx"_s, u"dwf"_s,   u"w2d"_s,  u"svgz"_s, u"svg"_s, u"cgm"_s, u"rtl"_s, u"spl"_s, u"prn"_s,
             u"gl2"_s, u"gl"_s,   u"hpgl2"_s, u"hpgl"_s, u"hp3"_s,  u"hp2"_s, u"hp1"_s, u"hpp"_s, u"hp"_s,  u"plo"_s,
             u"hpg"_s, u"hg"_s,   u"hgl"_s,   u"plt"_s,  u"pcl"_s,  u"gp2"_s, u"dwt"_s, u"dwg"_s, u"dxf"_s},
        };
        QList<TQVXFileTypeFilter> rows;
        for (qsizetype i = 0; i < extensions.size(); ++i)
            rows.append({captions.value(i), extensions.at(i)});
        return rows;
    }();
    return filters;
}

// A blank or all-whitespace path returns at once and leaves Loaded false; any other path has its
// trailing slashes stripped and goes to the QFileInfo overload.
void TQVXFileInfo::GetFileInfo(const QString &FilePath)
{
    if (FilePath.trimmed().isEmpty())
        return;
    // A folder's path ends with "/", which names the folder all the same.
    QString path = FilePath;
    // The size check keeps the root, so "/" stays "/", while "/home/a//" becomes "/home/a".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    GetFileInfo(QFileInfo(path));
}

// IsDirectory is only read here, so a caller that already knows the entry is a folder sets it
// first; Loaded becomes true even when the entry does not exist.
void TQVXFileInfo::GetFileInfo(const QFileInfo &info)
{
    DisplayName = info.fileName();
    static const QMimeDatabase mimes;
    // Files with an extension are typed by their name, which reads nothing; the others by their
    // first bytes, so that a script or a text without extension still says what it is.
    const bool folder = IsDirectory || info.isDir();
    QMimeType mime;
    // A folder gets the fixed directory type without any lookup, whether IsDirectory or the file
    // system says it is one.
    if (folder)
        mime = mimes.mimeTypeForName(u"inode/directory"_s);
    else if (info.suffix().isEmpty())
        mime = mimes.mimeTypeForFile(info, QMimeDatabase::MatchDefault);
    else
        mime = mimes.mimeTypeForFile(DisplayName, QMimeDatabase::MatchExtension);
    MimeName = mime.name();
    // A folder of photographs asks for the same few type names thousands of times.
    thread_local QHash<QString, QString> typeNames;
    // The cache is thread_local, so threads share no table and take no lock; each MIME name's
    // comment is fetched once per thread and then reused.
    auto known = typeNames.constFind(MimeName);
    if (known == typeNames.cend())
        known = typeNames.insert(MimeName, mime.comment());
    TypeName = *known;
    // Attributes and times are filled only for an existing entry; for a missing one they keep
    // whatever the record held before.
    if (info.exists())
    {
        AttrReadOnly = !info.permission(QFile::WriteOwner);
        // Hidden follows the leading-dot naming rule only.
        AttrHidden = DisplayName.startsWith(u'.');
        AttrDirectory = info.isDir();
        // One call for the three times, kept in universal time: a folder of thousands of files
        // would otherwise pay a time-zone conversion for each time of each file.
        struct statx times
        {
        };
        // Flags 0 follow symbolic links; if statx fails, all three times are left as they were.
        if (::statx(AT_FDCWD, QFile::encodeName(info.absoluteFilePath()).constData(), 0,
                    STATX_ATIME | STATX_MTIME | STATX_BTIME, &times)
            == 0)
        {
            auto utc = [](const struct statx_timestamp &t) {
                // Whole seconds plus the millisecond part of the nanoseconds: tv_sec 10 with
                // tv_nsec 999999999 gives 10999 ms.
                return QDateTime::fromMSecsSinceEpoch(t.tv_sec * 1000 + t.tv_nsec / 1000000, Qt::UTC);
            };
            TimeModify = utc(times.stx_mtime);
            TimeLastAccess = utc(times.stx_atime);
            // The birth time is set only when the file system reports it in stx_mask; the modify
            // and access times are taken as given.
            if (times.stx_mask & STATX_BTIME)
                TimeCreate = utc(times.stx_btime);
        }
    }
    // Only a record flagged as a folder shows no size; an entry that does not exist gets an empty
    // size text.
    if (IsDirectory)
    {
        Size = 0;
        SizeDescription.clear();
    }
    else
    {
        Size = info.size();
        SizeDescription = info.exists() ? FileSizeText(Size) : QString();
    }
    Loaded = true;
}

namespace
{
const QDateTime &timeOf(const TQVXFileInfo &info, TQVXColumn column)
{
    switch (column)
    {
    case TQVXColumn::mecDateAccess:
        return info.TimeLastAccess;
    case TQVXColumn::mecDateCreate:
        return info.TimeCreate;
    default:
        return info.TimeModify;
    }
}
} // namespace

QString TQVXFileInfo::GetValueFromColum(TQVXColumn column) const
{
    switch (column)
    {
    case TQVXColumn::mecName:
        return DisplayName;
    case TQVXColumn::mecType:
        return TypeName;
    case TQVXColumn::mecSize:
        return SizeDescription;
    default:
    {
        const QDateTime &time = timeOf(*this, column);
        // Times are kept in UTC and turned into local time only here, for display; an unset time,
        // such as a missing birth time, gives an empty cell.
        return time.isValid() ? Durvan::SystemTimeToText(time.toLocalTime(), false) : QString();
    }
    }
}

// The size column gives an empty text because sizes sort by GetCompareInt. Every other column's
// text gets the folder prefix when the entry is a folder.
QString TQVXFileInfo::GetCompareText(TQVXColumn column) const
{
    QString text;
    switch (column)
    {
    case TQVXColumn::mecName:
        text = DisplayName;
        break;
    case TQVXColumn::mecType:
        text = TypeName;
        break;
    case TQVXColumn::mecSize:
        return QString();
    default:
    {
        // The sort key is built from the year down to the minute only, so seconds play no part in
        // the order.
        const QDateTime time = timeOf(*this, column).toLocalTime();
        if (time.isValid())
            text = Durvan::DateTimeDigits(time.date().year(), time.date().month(), time.date().day(),
                                          time.time().hour(), time.time().minute());
        break;
    }
    }
    // The prefix's sort key is 0, lower than the key of any other character, so a folder's text
    // sorts before every file's text.
    return IsDirectory ? FOLDER_PREFIX + text : text;
}

qint64 TQVXFileInfo::GetCompareInt(TQVXColumn column) const
{
    if (column != TQVXColumn::mecSize)
        return 0;
    // Every folder has the same negative number, so folders keep together before the files and
    // among themselves stay in the order they had.
    return IsDirectory ? -1 : Size;
}

// Uses powers of 1024 with KB, MB and GB; GB is the largest unit, so 5 TiB reads "5120 GB".
QString FileSizeText(qint64 size)
{
    constexpr qint64 KB = 1024;
    // Below 1024 the byte count is shown whole, so 1023 gives "1023 Bytes".
    if (size < KB)
        return QString::number(size) + u" Bytes"_s;
    // 1536 bytes is 1.5 KB, formatted "1.50" and trimmed to "1.5 KB"; exactly 1024 becomes "1.00"
    // and then "1 KB".
    auto format = [](double value, const QString &unit) -> QString {
        // At most two decimals, none trailing, "." as separator and no grouping.
        const double rounded = std::round(value * 100.0) / 100.0;
        QString text = QString::number(rounded, 'f', 2);
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        return text + unit;
    };
    const auto value = static_cast<double>(size);
    // The unit is chosen before rounding, so 1048575 bytes (1023.999 KB) rounds up and reads "1024
    // KB" rather than "1 MB".
    if (size < KB * KB)
        return format(value / KB, u" KB"_s);
    if (size < KB * KB * KB)
        return format(value / KB / KB, u" MB"_s);
    return format(value / KB / KB / KB, u" GB"_s);
}

// Reorders ASCII. Codes up to 64 (space, digits, most punctuation, "@") keep their value. "[" to
// "`" move to 65–70, "{" to "~" to 71–74, capitals to 75–100 and small letters to 101–126. Codes
// from 127 up keep their own value. So "_" (95 → 69) sorts before "A" (65 → 75), and "Z" (100)
// sorts before "a" (101).
int CharSortKey(QChar c)
{
    const int code = c.unicode();
    if (code > 255)
        return code;
    if (code >= 65 && code <= 90)
        return code + 10;
    if (code >= 91 && code <= 96)
        return code - 26;
    if (code >= 97 && code <= 122)
        return code + 4;
    if (code >= 123 && code <= 126)
        return code - 52;
    return code;
}

// Compares key by key over the common length and returns the first difference; its sign gives the
// order.
int CompareSortTexts(const QString &a, const QString &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i)
    {
        const int difference = CharSortKey(a.at(i)) - CharSortKey(b.at(i));
        if (difference != 0)
            return difference;
    }
    // When the texts are equal up to the shorter length, the longer one comes first: a = "abc"
    // against b = "ab" gives 2 − 3 = −1.
    return static_cast<int>(b.size() - a.size());
}
