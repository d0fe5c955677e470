// Files that come from outside (mail, a USB stick, the file dialog) may be no files at all: a
// device that never ends, a pipe that blocks whoever opens it, a link to either. Every reader of
// such files refuses them at once instead of reading gigabytes or waiting for ever.
#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "books/BankFile.h"
#include "exchange/Workbook.h"
#include "foundation/CappedFileRead.h"
#include "foundation/QVFilePack.h"
#include "sheet/DurvanDocumentDisk.h"
#include "sheet/GroupFill.h"
#include "sheet/QVDurvan.h"
#include "shell/startup/FileTypeHandlers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
struct Reader
{
    const char *name;
    // The file name the reader is handed, so readers that go by the extension get theirs.
    QString fileName;
    std::function<bool(const QString &path)> reads;
};

const QList<Reader> &readers()
{
    static const QList<Reader> all{
        {"capped read", u"any.bin"_s,
         [](const QString &p) { return Durvan::ReadFileCapped(p, Durvan::DOCUMENT_SIZE_LIMIT).ok(); }},
        {"sheet pack", u"sheet.qvdi"_s, [](const QString &p) { return TQVDurvan().ReadFromFile(p, true); }},
        {"document", u"invoice.qkf"_s, [](const QString &p) { return Durvan::ReadWholeFile(p).ok(); }},
        {"backup pack", u"backup.qvdb"_s, [](const QString &p) { return TQVFilePack().LoadFromFile(p).ok(); }},
        {"csv", u"rows.csv"_s, [](const QString &p) { return Durvan::ReadWorksheet(p, 0).ok(); }},
        {"xlsx", u"rows.xlsx"_s, [](const QString &p) { return Durvan::ReadSheetNames(p).ok(); }},
        {"xls", u"rows.xls"_s, [](const QString &p) { return Durvan::ReadSheetNames(p).ok(); }},
        {"group fill text", u"fill.txt"_s,
         [](const QString &p) {
             QStringList lines;
             return Durvan::ReadTextFileLines(p, lines).ok();
         }},
        {"warehouse", u"Data.qkdf"_s, [](const QString &p) { return Durvan::LoadBankFile(p).ok(); }},
        {"warehouse to replace", u"other.qkdf"_s, [](const QString &p) { return Durvan::ReadsAsWarehouseFile(p); }},
    };
    return all;
}

enum class Kind
{
    Device,
    Pipe,
    LinkToDevice,
};

// A special file of that kind under the reader's file name.
QString make(const QTemporaryDir &dir, Kind kind, const QString &fileName)
{
    const QString path = dir.filePath(fileName);
    switch (kind)
    {
    case Kind::Device:
        return u"/dev/zero"_s;
    case Kind::Pipe:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    case Kind::LinkToDevice:
        return QFile::link(u"/dev/zero"_s, path) ? path : QString();
    }
    return {};
}
} // namespace

TEST(OutsideFiles, DevicesPipesAndLinksToDevicesAreRefusedByEveryReader)
{
    const std::pair<Kind, const char *> kinds[] = {
        {Kind::Device, "device"}, {Kind::Pipe, "pipe"}, {Kind::LinkToDevice, "link to /dev/zero"}};
    for (const auto &[kind, kindName] : kinds)
    {
        for (const Reader &reader : readers())
        {
            QTemporaryDir dir;
            const QString path = make(dir, kind, reader.fileName);
            ASSERT_FALSE(path.isEmpty()) << kindName;
            EXPECT_FALSE(reader.reads(path)) << reader.name << " read a " << kindName;
        }
    }
}

TEST(OutsideFiles, ASpecialFileIsNamedInTheRefusal)
{
    QTemporaryDir dir;
    const QString pipe = make(dir, Kind::Pipe, u"rows.csv"_s);
    const Durvan::Result<QByteArray> read = Durvan::ReadFileCapped(pipe, 1024);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, Durvan::CappedReadNotAFile);
    EXPECT_TRUE(read.error().message.contains(pipe));
    // A regular file behind a link is read as itself.
    QFile real(dir.filePath(u"real.txt"_s));
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.write("a,b\n");
    real.close();
    ASSERT_TRUE(QFile::link(real.fileName(), dir.filePath(u"link.csv"_s)));
    const Durvan::Result<Durvan::Worksheet> sheet = Durvan::ReadWorksheet(dir.filePath(u"link.csv"_s), 0);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.value().cell(0, 1), u"b"_s);
}
