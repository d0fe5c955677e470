#pragma once

#include <optional>

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

// What the folder view, its tiles and the files tab share: the view modes, the details columns,
// the file-type filters, the file information of one entry and the explorer's text order.

// The numbers are the tags of the main window's view actions.
enum class TQVXViewMode
{
    mvmDetails,
    mvmList,
    mvmMedium,
    mvmLarge,
    mvmExtraLarge,
    mvmGalery,
    mvmGaleryLarge,
};
inline constexpr int ViewModeCount = 7;

struct TQVXViewModeInfo
{
    QString Caption;
    int Thumb = 0; // the thumbnail box, as wide as high
};
TQVXViewModeInfo ViewModeInfos(TQVXViewMode mode);
// The mode an action's tag stands for; none outside 0 to 6.
std::optional<TQVXViewMode> ViewModeFromTag(int tag);
// Medium to gallery large show pictures; details and list only icons.
bool IsThumbnailMode(TQVXViewMode mode);
bool IsGalleryMode(TQVXViewMode mode);

enum class TQVXColumn
{
    mecName,
    mecType,
    mecSize,
    mecDateModified,
    mecDateAccess,
    mecDateCreate,
};
inline constexpr int ColumnCount = 6;

// A set of columns, one bit each.
class TQVXColumns
{
public:
    constexpr TQVXColumns() = default;
    TQVXColumns(std::initializer_list<TQVXColumn> columns);

    bool contains(TQVXColumn column) const { return (m_bits & bit(column)) != 0; }
    void insert(TQVXColumn column) { m_bits |= bit(column); }
    void remove(TQVXColumn column) { m_bits &= static_cast<quint8>(~bit(column)); }
    // The columns present, in column order.
    QList<TQVXColumn> list() const;
    bool operator==(const TQVXColumns &) const = default;

private:
    static constexpr quint8 bit(TQVXColumn column) { return static_cast<quint8>(1u << static_cast<int>(column)); }
    quint8 m_bits = 0;
};
// Name, type, size and last change: what a new view shows.
TQVXColumns DefaultColumns();

struct TQVXColumnInfo
{
    QString Caption;
    int Width = 0;
};
TQVXColumnInfo ColumnInfos(TQVXColumn column);

struct TQVXFileTypeFilter
{
    QString Caption;
    QStringList Extensions; // lower case without the point; empty for every entry
};
// Rows 0 to 6: all, invoices, documents, pictures, audio, video, design.
const QList<TQVXFileTypeFilter> &FileTypeFilters();

// What a tile shows of its entry.
struct TQVXFileInfo
{
    bool Loaded = false;
    bool IsDirectory = false;
    QString DisplayName;
    QString TypeName;
    // The MIME type the type name and the icon come from.
    QString MimeName;
    qint64 Size = 0;
    QString SizeDescription;
    QDateTime TimeCreate;
    QDateTime TimeModify;
    QDateTime TimeLastAccess;
    bool AttrArchive = false;
    bool AttrReadOnly = false;
    bool AttrSystem = false;
    bool AttrHidden = false;
    bool AttrVolume = false;
    bool AttrDirectory = false;

    // Fills the record from the entry; an empty path leaves it unloaded, an entry that cannot
    // be read leaves its texts empty.
    void GetFileInfo(const QString &FilePath);
    // The same from what a folder listing has read already.
    void GetFileInfo(const QFileInfo &info);
    QString GetValueFromColum(TQVXColumn column) const;
    QString GetCompareText(TQVXColumn column) const;
    qint64 GetCompareInt(TQVXColumn column) const;
};

QString FileSizeText(qint64 size);
int CharSortKey(QChar c);
// Capitals before small letters; a text sorts before its own beginning.
int CompareSortTexts(const QString &a, const QString &b);

// The thumbnail job of one file.
struct TQVXFileListItem
{
    QString FilePath;
    quint64 Key = 0; // which tile or preview waits for it
};
