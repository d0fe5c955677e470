#pragma once

#include <memory>
#include <optional>

#include <minizip/unzip.h>

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include "exchange/WorkbookParts.h"

// The zip container of an ".xlsx" workbook, read from memory with minizip; not part of the
// library's interface.
namespace Durvan::WorkbookParts
{
// A zip file in memory, as minizip reads it.
struct MemoryFile
{
    const QByteArray *bytes = nullptr;
    qint64 position = 0;
};

// One zip entry, unpacked as it is read. It counts what all entries unpack to against the cap
// and refuses a run of more than MAX_TEXT_RUN bytes without markup: the XML reader keeps a text
// or a tag whole in memory, so a sheet of hundreds of megabytes of blanks would otherwise cost
// that much again. The entry's checksum is checked at its end.
class EntryDevice final : public QIODevice
{
public:
    static constexpr qint64 MAX_TEXT_RUN = 4 * 1024 * 1024;

    EntryDevice(unzFile zip, QString name, qint64 &unpacked, qint64 limit);
    ~EntryDevice() override;

    bool isSequential() const override { return true; }
    // A sequential device counts as ended once its buffer is empty; this one has more to unpack
    // until the entry's end.
    bool atEnd() const override;
    qint64 bytesAvailable() const override;
    // Why the reading stopped, when it was not the entry's end.
    const std::optional<Error> &failure() const { return m_failure; }
    qint64 unpackedHere() const { return m_here; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 fail(ExchangeError kind, const QString &detail);

    unzFile m_zip;
    QString m_name;
    qint64 &m_unpacked;
    qint64 m_limit;
    qint64 m_run = 0;
    qint64 m_here = 0;
    bool m_closed = false;
    std::optional<Error> m_failure;
};

// Every entry is unpacked with a cap: the sizes the directory declares are checked before
// anything is read, and the bytes that come out are counted too (EntryDevice). minizip stops at
// the declared size and a lying entry then fails its checksum. Entries are never held unpacked
// whole; only one is open at a time, and its device goes before the book.
class ZipBook
{
public:
    ZipBook(const QByteArray &bytes, const WorkbookLimits &limits) : m_bytes(bytes), m_limits(limits) {}
    ~ZipBook();
    ZipBook(const ZipBook &) = delete;
    ZipBook &operator=(const ZipBook &) = delete;

    Result<void> open();
    bool has(const QString &name) const { return entry(name) != nullptr; }
    const WorkbookLimits &limits() const { return m_limits; }
    // As the zip's directory declares it; 0 for no such entry.
    qint64 declaredSize(const QString &name) const;
    Result<std::unique_ptr<EntryDevice>> openEntry(const QString &name);

private:
    struct Entry
    {
        QString name;
        unz64_file_pos position;
        qint64 size; // as the directory declares it
    };

    // Names inside a zip are compared without regard to case, as spreadsheet programs do.
    const Entry *entry(const QString &name) const;

    QByteArray m_bytes;
    WorkbookLimits m_limits;
    MemoryFile m_file;
    unzFile m_zip = nullptr;
    QList<Entry> m_entries;
    qint64 m_unpacked = 0;
};
} // namespace Durvan::WorkbookParts
