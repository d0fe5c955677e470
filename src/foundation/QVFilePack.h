#pragma once

#include <functional>

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include "foundation/CappedFileRead.h"
#include "foundation/Result.h"

struct TQKStrings;

// Header texts of the two kinds of pack; the pack itself does not interpret them.
inline const QString SHEET_PACK_HEADER = QStringLiteral("&QVD #V001 @Quarvelton Durvan ");
inline const QString BACKUP_PACK_HEADER = QStringLiteral("&QVDB @Quarvelton Durvan");

// Shown when a pack to be read does not exist.
inline const QString PACK_MISSING_MESSAGE = QStringLiteral("فایل برگه وجود ندارد");

// One named entry of a pack. Its name is data: it never becomes a path without SafeName.
struct TQVFileItem
{
    QString Name;
    QByteArray Stream;

    void Clear() { Stream.clear(); }
    // Writes the entry's bytes to a file of their own, creating the folder; false when the
    // target exists and iOverWrite is off, or on any failure.
    bool SaveToFile(const QString &iFileName, bool iOverWrite) const;
};

// The entries in file order; a later entry of the same name shadows an earlier one on lookup.
class TQVFileList : public QList<TQVFileItem>
{
public:
    int AddFile(const TQVFileItem &Value);
};

// A set of named byte entries stored as one scrambled file (sheet packs, backup packs).
// The layout is described in docs/file-formats.md.
class TQVFilePack
{
public:
    static constexpr int HEADER_SIZE = 30;
    static constexpr int NAME_SIZE = 20;
    // The error code of a file or an entry refused for its size.
    static constexpr int TOO_LARGE = 5;

    const QString &Header() const { return FHeader; }
    void setHeader(const QString &header);

    // Reads the whole file at iFileAdress; an unreadable file is an error.
    Durvan::Result<void> AddFile(const QString &iFileName, const QString &iFileAdress);
    void AddFile(const QString &iFileName, const QByteArray &iStream);
    void Clear();

    // The file is replaced whole or not at all.
    Durvan::Result<void> SaveToFile(const QString &iFileName) const;
    // The pack's bytes written to the device as they are scrambled, in one pass over each entry,
    // without the whole pack in memory a second time.
    Durvan::Result<void> WriteTo(QIODevice &device) const;
    QByteArray SaveToBytes() const;
    // The most bytes an entry of that name may hold.
    using EntryLimit = std::function<qint64(const QString &name)>;
    // A missing, damaged or hostile file leaves the pack empty and says why; a file larger than
    // the limit, or an entry larger than its own, is refused before it is read. The file is read
    // once, front to back, without a second copy of it in memory.
    Durvan::Result<void> LoadFromFile(const QString &iFilename, qint64 sizeLimit = Durvan::BACKUP_PACK_SIZE_LIMIT,
                                      const EntryLimit &entryLimit = {});
    // Takes the bytes by value and unscrambles them in place, so a pack costs its own size once
    // more for the entries, not twice.
    Durvan::Result<void> LoadFromBytes(QByteArray iBytes);

    int GetFileIndex(const QString &iFileName) const;
    bool GetFilesWithExt(const QString &iExt, TQKStrings &ioFiles) const;

    TQVFileList FileItems;

private:
    QString FHeader;
};

namespace Durvan
{
// Names and headers are single-byte texts cut to their field's size.
QString PackShortText(const QString &text, int size);
// The pack scrambler, in place from offset onwards; each direction undoes the other.
void ScramblePackBytes(QByteArray &bytes, qsizetype offset);
void UnscramblePackBytes(QByteArray &bytes, qsizetype offset);
} // namespace Durvan
