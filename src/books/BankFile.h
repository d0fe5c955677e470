#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "books/DataMem.h"
#include "foundation/Result.h"

// The goods warehouse on disk: one binary file of fixed-size records. Version 2 is written;
// versions 0, 1 and 2 are read.
namespace Durvan
{
// The items and the warehouse names of the run. Name position i is warehouse number i + 1.
struct WarehouseData
{
    QList<TDataMem> WarehouseItems;
    QStringList WarehouseNames;

    bool operator==(const WarehouseData &) const = default;
};

constexpr int BANK_V2_RECORD_SIZE = 2840;
constexpr int BANK_V1_RECORD_SIZE = 280;
constexpr int BANK_V0_RECORD_SIZE = 48;
constexpr quint32 BANK_V1_HEADER = 0xFFFFFEF0u;
constexpr quint32 BANK_V2_HEADER = 0xFFFFFEF1u;

// The name records of a file hold 10 × (count div 11 + 1) names, and readers take exactly
// count div 11 + 1 of them; above 110 no count fits.
constexpr int MAX_WAREHOUSE_NAMES = 110;
// Far more goods than any shop keeps. A file of more records is refused before it is read: read
// whole, a hostile or broken file would take memory without end.
constexpr qint64 MAX_WAREHOUSE_ITEMS = 250000;

// A stored name count of 0 stands for this many default names.
constexpr int DEFAULT_WAREHOUSE_NAME_COUNT = 9;

// "انبار " and the warehouse number (1 for list position 0).
QString DefaultWarehouseName(int position);
QStringList DefaultWarehouseNames();
// The smallest count, at least `count`, whose names all have a slot in the name records;
// -1 above MAX_WAREHOUSE_NAMES.
int FittingWarehouseNameCount(int count);
// UTF-8 bytes the name at list position `position` may take in the file.
int WarehouseNameByteCapacity(int position);

// The file's version by its first four bytes: 2, 1, 0 for a file without header, or the higher
// number of a header this program does not know.
Result<int> ReadBankFileVersion(const QString &path);

// The largest file of a version that is read: the name records and MAX_WAREHOUSE_ITEMS items.
qint64 BankFileSizeLimit(int version);

// Reads the warehouse. A missing file gives no items and the default names; a file over the
// limit of its version is refused with a message.
Result<WarehouseData> LoadBankFile(const QString &path);

// Whether a file brought in from outside is a warehouse file whole: its size is whole records of
// its version, and every record reads as one of ours (texts that decode within their slots, prices
// and stock numbers finite and in range). A file without a header is only told from any other
// file this way, so nothing is replaced on less.
Result<void> CheckBankFile(const QString &path);

// Writes the whole warehouse in version 2 through a temporary file that replaces the old one
// only when everything was written; the old file is kept as `backupPath` first (none when the
// backup path is empty). A name count the name records cannot hold rises to the next that
// fits, with default names; above 110 names, a real name without a slot is refused and the file
// stays as it was.
// Stock values beyond the 16-bit whole part are clamped; their notes come back in the list.
Result<QStringList> SaveBankFile(const QString &path, const WarehouseData &data, const QString &backupPath);

// Where the previous warehouse file is kept: the program's backup folder.
QString BankFileBackupPath(const QString &path);
// Removes what a save stopped part way left beside that backup; run at start. The files removed.
QStringList RemoveUnfinishedBankFileCopies(const QString &path);

// The same on the run's warehouse file (WarehouseFilePath), backed up into the backup folder.
Result<WarehouseData> LoadBankFile();
Result<QStringList> SaveBankFile(const WarehouseData &data);
} // namespace Durvan
