// Every writer of a profile file or a user's document on a disk that is full: the file it replaces
// stays as it was, and the failure comes back, naming the full disk where the caller shows it.
// QSaveFile kept a small content in its write buffer until the commit, which did not notice the
// write failing there and renamed the cut file over the good one.
#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "books/BankFile.h"
#include "documents/TemplateList.h"
#include "exchange/CsvWriter.h"
#include "exchange/WorkbookWriter.h"
#include "explorer/qvxFileOps.h"
#include "foundation/DiskFull.h"
#include "foundation/QVFilePack.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "report/PreparedReport.h"
#include "report/ReportDocumentExport.h"
#include "report/ReportExport.h"
#include "shell/output/widgets/ScreenShot.h"
#include "support/SmallDisk.h"
#include "support/TempHome.h"
#include "tax/TaxGoodsIds.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Durvan::Result;

// A save of the first (round 0) or a later content (round 1); the failure's message, if any.
using Writer = std::function<Result<void>(const QString &folder, int round)>;

// One writer under test: a label for the trace, the file it replaces, and how to run it.
struct Case
{
    const char *what;
    // The path is relative to the disk folder and is read before and after the failing save.
    QString file; // the file the writer replaces, in the disk's folder
    Writer write;
    // The pack entry's save reports only a bool, so its error carries the generic text from
    // fromBool and cannot name the disk.
    bool namesTheDisk = true; // whether the failure's words reach anyone
};

Result<void> fromBool(bool done)
{
    // The fixed code and message mean a failure reported this way never contains the disk-full
    // text.
    return done ? Result<void>() : Durvan::makeError(1, u"failed"_s);
}

template <class T>
Result<void> withoutValue(const Result<T> &result)
{
    // The error is kept and the value dropped, so writers that return data fit the Writer type.
    return result ? Result<void>() : Result<void>(result.error());
}

QString text(int round)
{
    // Round 1 is the 25-character phrase repeated 40 times, 1000 characters, so the second save
    // differs from the first and is larger.
    return round == 0 ? u"the first content"_s : u"a second, longer content "_s.repeated(40);
}

Durvan::Report::PreparedReport smallReport()
{
    // A one-page 40×30 report, the smallest input the report exporters need.
    Durvan::Report::PreparedReport report;
    report.name = u"invoice"_s;
    Durvan::Report::PreparedPage page;
    page.paperWidth = 40;
    page.paperHeight = 30;
    report.pages.push_back(page);
    return report;
}

// outside is a folder off the small disk; only the paste case uses it.
QList<Case> cases(const QString &outside)
{
    using namespace Durvan;
    return {
        Case{"settings file", u"Options.ini"_s,
             [](const QString &folder, int round) {
                 TQVIniFiles ini;
                 (void)ini.WriteString(u"Settings"_s, u"key"_s, text(round));
                 return ini.SaveToFile(folder + u"/Options.ini"_s);
             }},
        Case{"template list", u"Templates/Templates.ini"_s,
             [](const QString &folder, int round) {
                 // Each round names a different sheet, so the list written in round 1 differs from
                 // round 0.
                 TemplateList list(folder + u"/Templates/"_s, round == 0 ? u"SHEET1"_s : u"SHEET2"_s);
                 list.ReadList();
                 return list.WriteList();
             }},
        Case{"secret file", u"secrets/seller.secret"_s,
             [](const QString &folder, int round) {
                 // The owner-only-files backend makes the secret a file in the folder rather than
                 // an entry in a system store.
                 SecretStore store(folder + u"/secrets/"_s, SecretStore::Backend::OwnerOnlyFiles);
                 return withoutValue(store.store(u"seller"_s, text(round).toUtf8()));
             }},
        Case{"pack entry", u"entry.bin"_s,
             [](const QString &folder, int round) {
                 return fromBool(TQVFileItem{u"entry"_s, text(round).toUtf8()}.SaveToFile(folder + u"/entry.bin"_s,
                                                                                          true));
             },
             false},
        Case{"pack", u"sheet.qvd"_s,
             [](const QString &folder, int round) {
                 TQVFilePack pack;
                 pack.AddFile(u"config.ini"_s, text(round).toUtf8());
                 return pack.SaveToFile(folder + u"/sheet.qvd"_s);
             }},
        Case{"CSV export", u"customers.csv"_s,
             [](const QString &folder, int round) {
                 CsvDocument csv{TCSVConfig{}};
                 csv.field(text(round));
                 return csv.save(folder + u"/customers.csv"_s);
             }},
        Case{"workbook export", u"invoice.xlsx"_s,
             [](const QString &folder, int round) {
                 WorkbookWriter book(u"invoice"_s);
                 book.write(0, 0, text(round));
                 return book.save(folder + u"/invoice.xlsx"_s);
             }},
        Case{"tax goods ids", u"TaxGoodsIds.json"_s,
             [](const QString &folder, int round) {
                 return TaxGoodsIds(folder + u"/TaxGoodsIds.json"_s)
                     .Keep({TaxGoodsId{u"code%1"_s.arg(round), text(round), u"28%1"_s.arg(round)}});
             }},
        Case{"report as PDF", u"invoice.pdf"_s,
             [](const QString &folder, int round) {
                 Report::PreparedReport report = smallReport();
                 report.author = text(round);
                 return Report::exportPdf(report, folder + u"/invoice.pdf"_s, Report::PdfInfo());
             }},
        Case{"report as HTML", u"invoice.html"_s,
             [](const QString &folder, int round) {
                 Report::PreparedReport report = smallReport();
                 // Round 1 adds a second page, so the HTML differs.
                 report.pages.resize(round + 1);
                 return Report::exportHtml(report, folder + u"/invoice.html"_s);
             }},
        Case{"report as RTF", u"invoice.rtf"_s,
             [](const QString &folder, int round) {
                 Report::PreparedReport report = smallReport();
                 report.author = text(round);
                 return Report::exportRtf(report, folder + u"/invoice.rtf"_s);
             }},
        Case{"report as pictures", u"invoice.png"_s,
             [](const QString &folder, int round) {
                 Report::PreparedReport report = smallReport();
                 // The page widens by one in round 1, so the picture differs.
                 report.pages.front().paperWidth += round;
                 return withoutValue(Report::exportImages(report, folder + u"/invoice.png"_s, 30));
             }},
        Case{"screenshot", u"sheet.jpg"_s,
             [](const QString &folder, int round) {
                 // Round 1 is one pixel wider and blue, so the JPEG bytes differ.
                 QImage picture(40 + round, 30, QImage::Format_RGB32);
                 picture.fill(round == 0 ? Qt::white : Qt::blue);
                 return withoutValue(SaveScreenShot(picture, folder + u"/sheet.jpg"_s));
             }},
        Case{"file pasted in the files tab", u"pasted.txt"_s,
             [outside](const QString &folder, int round) {
                 QFile source(outside + u"/source.txt"_s);
                 // A failure to prepare the source is reported with its own message, not as a disk
                 // failure.
                 if (!source.open(QIODevice::WriteOnly) || source.write(text(round).toUtf8()) < 0)
                     return Result<void>(makeError(1, u"no source"_s));
                 source.close();
                 return CopyFileThroughTemporary(source.fileName(), folder + u"/pasted.txt"_s);
             }},
        Case{"warehouse", u"Data.qkdf"_s,
             [](const QString &folder, int round) {
                 WarehouseData data;
                 TDataMem item;
                 item.Code = u"A%1"_s.arg(round);
                 data.WarehouseItems.append(item);
                 // The backup path is on the small disk too, so making the backup also meets the
                 // full disk.
                 return withoutValue(SaveBankFile(folder + u"/Data.qkdf"_s, data, folder + u"/Data.qkdf.bak"_s));
             }},
    };
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A missing file reads as a marker, so a deleted file never equals its earlier contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(FullDiskSaves, AFullDiskLeavesEveryOldFileWholeAndSaysSo)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(1024);
    // An empty path means no small disk could be set up here, and the test ends without checks.
    if (disk.isEmpty())
        return;
    // The notes of unfinished saves go to the profile, off the small disk.
    const DurvanTest::TempHome home;
    const QList<Case> all = cases(home.path());
    QList<QByteArray> before;
    for (const Case &c : all)
    {
        // Round 0 runs while the disk still has room and must succeed; its result is the content
        // each later check expects.
        const Result<void> first = c.write(disk, 0);
        ASSERT_TRUE(first.ok()) << c.what << ": " << qPrintable(first.error().message);
        before.append(contents(disk + u'/' + c.file));
    }
    // The listing is taken before the disk is filled, so the filler file is not in it.
    const QStringList files = QDir(disk).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    DurvanTest::FillDisk(disk);

    for (qsizetype i = 0; i < all.size(); ++i)
    {
        const Case &c = all.at(i);
        SCOPED_TRACE(c.what);
        // Round 1 runs on the full disk and must fail without touching the earlier file.
        const Result<void> second = c.write(disk, 1);
        EXPECT_FALSE(second.ok()) << "a save onto a full disk reported success";
        if (!second.ok() && c.namesTheDisk)
        {
            // Only writers whose errors carry a message must name the full disk.
            EXPECT_TRUE(second.error().message.contains(Durvan::DISK_FULL_TEXT)) << qPrintable(second.error().message);
        }
        EXPECT_EQ(contents(disk + u'/' + c.file), before.at(i)) << "the old file was replaced";
    }
    QStringList left = QDir(disk).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // The filler is dropped so the listing shows only what the writers left; any temporary left
    // behind makes it differ from the earlier list.
    left.removeOne(u"filler"_s);
    EXPECT_EQ(left, files) << "no temporary is left beside the files";
}
} // namespace
