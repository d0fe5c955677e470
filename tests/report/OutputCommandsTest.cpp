#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ReportTestSupport.h"
#include "foundation/FileFunctions.h"
#include "report/MultiPrinterList.h"
#include "report/OutputCommands.h"
#include "report/OutputTexts.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;
using namespace Durvan::Report;

namespace
{
class FakeHost final : public IOutputHost
{
public:
    bool CustEntered() override { return customer; }
    void NewNumber() override { ++numbers; }
    void NumberForPaper() override { ++drawn; }
    void NumberOnPaper(bool wentOut) override { (wentOut ? papers : givenBack) += 1; }
    void ShowMessage(const QString &text) override { messages << text; }

    bool customer = true;
    int numbers = 0;
    int drawn = 0;
    int papers = 0;
    int givenBack = 0;
    QStringList messages;
};

// Printers that write what they get as PDF files named after them.
class PdfPrinters final : public IPrinterBackend
{
public:
    explicit PdfPrinters(QString folder) : m_folder(std::move(folder)) {}

    Result<QStringList> installedPrinters() override
    {
        if (unreadable)
            return makeError(1, u"cups is not running"_s);
        return installed;
    }
    Result<void> print(const PreparedReport &report, const QString &printer, int, bool) override
    {
        if (printer == broken)
            return makeError(1, u"paper jam"_s);
        const QString name = printer.isEmpty() ? u"default"_s : printer;
        return exportPdf(report, m_folder + u'/' + name + u".pdf"_s, PdfInfo());
    }

    QStringList installed{u"Office"_s, u"Warehouse"_s, u"Front desk"_s, u"Jammed"_s};
    QString broken = u"Jammed"_s;
    bool unreadable = false;

private:
    QString m_folder;
};

class OutputCommandsTest : public ReportTest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine.setGetValue([](const QString &) { return u"فاکتور فروش"_s; });
        ASSERT_TRUE(engine
                        .loadLayout(ReportTest::pageLayout(
                            u"<band type=\"reportTitle\" name=\"T\" height=\"10\">"
                            "<memo width=\"90\" height=\"8\" rtl=\"true\" text=\"[Title]\"/></band>"_s))
                        .ok());
    }

    QStringList written() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    // The export's save dialog, answered with a file of the test's folder.
    std::function<QString()> file(const QString &name) const
    {
        return [path = dir.filePath(name)] { return path; };
    }

    QTemporaryDir dir;
    FakeHost host;
    PdfPrinters printers{dir.path()};
    int preparations = 0;
    OutputCommands commands{host, printers, [this] {
                                ++preparations;
                                return engine.prepare();
                            }};
    OutputOptions options{1, false, true, true};
};
} // namespace

TEST_F(OutputCommandsTest, FastPrintToSeveralPrintersPreparesOnceAndTakesOneNumber)
{
    EXPECT_TRUE(commands.fastPrint({u"Office"_s, u"Gone"_s, u"Jammed"_s, u"Warehouse"_s, u"Front desk"_s}, options));
    EXPECT_EQ(written(), (QStringList{u"Front desk.pdf"_s, u"Office.pdf"_s, u"Warehouse.pdf"_s}));
    EXPECT_EQ(preparations, 1);
    EXPECT_EQ(host.numbers, 1);
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_EQ(host.messages[0], OutputTexts::PrinterMissing + u"\nGone"_s);
    EXPECT_EQ(host.messages[1],
              OutputTexts::PrintFailedBefore + u"\"Jammed\""_s + OutputTexts::PrintFailedAfter + u"\npaper jam"_s);
    EXPECT_TRUE(ReportTest::pdfText(dir.filePath(u"Office.pdf"_s)).contains(u"فاکتور فروش"_s));
}

TEST_F(OutputCommandsTest, FastPrintWithoutChoiceUsesTheDefaultPrinter)
{
    EXPECT_TRUE(commands.fastPrint({}, options));
    EXPECT_EQ(written(), QStringList{u"default.pdf"_s});
    EXPECT_EQ(host.numbers, 1);
}

TEST_F(OutputCommandsTest, NothingPrintedTakesNoNumber)
{
    // No customer and the user stopped: nothing prepared.
    host.customer = false;
    EXPECT_FALSE(commands.fastPrint({}, options));
    EXPECT_EQ(preparations, 0);
    host.customer = true;
    // Every chosen printer missing or failing.
    EXPECT_FALSE(commands.fastPrint({u"Gone"_s, u"Jammed"_s}, options));
    // The printer list cannot be read.
    printers.unreadable = true;
    EXPECT_FALSE(commands.fastPrint({u"Office"_s}, options));
    EXPECT_EQ(host.messages.last(), OutputTexts::PrintersUnreadable + u"\ncups is not running"_s);
    EXPECT_EQ(host.numbers, 0);
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(OutputCommandsTest, ExportTakesANumberOnlyOnceTheFileIsWritten)
{
    struct Case
    {
        ExportKind kind;
        QString name;
    };
    for (const Case &c :
         {Case{ExportKind::Pdf, u"a.pdf"_s}, Case{ExportKind::Html, u"a.html"_s}, Case{ExportKind::Rtf, u"a.rtf"_s},
          Case{ExportKind::Gif, u"a.gif"_s}, Case{ExportKind::Bmp, u"a.bmp"_s}, Case{ExportKind::Jpg, u"a.jpg"_s}})
    {
        const int before = host.numbers;
        const auto done = commands.exportReport(c.kind, file(c.name), PdfInfo(), options);
        ASSERT_TRUE(done.ok()) << c.name.toStdString();
        EXPECT_TRUE(QFile::exists(done.value().front()));
        EXPECT_EQ(host.numbers, before + 1) << c.name.toStdString();
    }
    // A file that cannot be written: a message, no number.
    const int before = host.numbers;
    EXPECT_FALSE(commands.exportReport(ExportKind::Pdf, file(u"none/a.pdf"_s), PdfInfo(), options).ok());
    EXPECT_TRUE(host.messages.last().startsWith(OutputTexts::ExportFailed));
    EXPECT_EQ(host.numbers, before);
    options.newNumberOnExport = false;
    EXPECT_TRUE(commands.exportReport(ExportKind::Rtf, file(u"b.rtf"_s), PdfInfo(), options).ok());
    EXPECT_EQ(host.numbers, before);
    EXPECT_EQ(OutputCommands::offeredName(u"/home/x/invoices/1403-0127.qkf"_s), u"1403-0127"_s);
    EXPECT_TRUE(OutputCommands::offeredName(QString()).isEmpty());
}

// A name typed in an export's dialog that leaves no room for the temporary written beside it (or
// that the disk refuses outright) got only the system's "File name too long" under our first line.
// It is refused in the words the save road uses, naming the file, before anything is made.
TEST_F(OutputCommandsTest, ANameTooLongIsRefusedInTheSaveRoadsWords)
{
    // 125 Persian letters: 250 bytes before the extension, the disk's 255 after it or beyond.
    const QString stem = QString(125, QChar(u'ک'));
    for (const ExportKind kind :
         {ExportKind::Pdf, ExportKind::Jpg, ExportKind::Bmp, ExportKind::Gif, ExportKind::Html, ExportKind::Rtf})
    {
        host.messages.clear();
        const QString name = stem + u'.' + OutputCommands::extension(kind);
        EXPECT_FALSE(commands.exportReport(kind, file(name), PdfInfo(), options).ok());
        EXPECT_EQ(host.messages, QStringList{OutputTexts::ExportFailed + u'\n' + PathForReading(dir.filePath(name))
                                             + u'\n' + SheetTexts::FileNameTooLong})
            << name.toStdString();
    }
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(host.numbers, 0);
    EXPECT_EQ(host.drawn, 0);
}

// Whatever the numbering options, an output tells the window before it is made, so that a number
// the invoice only shows is drawn for it, and once after whether it went out, so that the number
// is kept or given back. One that never started (no customer, no file chosen) tells nothing.
TEST_F(OutputCommandsTest, OutputsDrawTheNumberShownAndKeepItOnlyWhenTheyWentOut)
{
    options.newNumberOnPrint = false;
    options.newNumberOnExport = false;
    EXPECT_TRUE(commands.fastPrint({u"Office"_s, u"Warehouse"_s}, options));
    EXPECT_EQ(host.papers, 1);
    EXPECT_FALSE(commands.fastPrint({u"Jammed"_s}, options));
    EXPECT_EQ(host.papers, 1);
    EXPECT_EQ(host.givenBack, 1);
    EXPECT_TRUE(commands.exportReport(ExportKind::Pdf, file(u"p.pdf"_s), PdfInfo(), options).ok());
    EXPECT_EQ(host.papers, 2);
    EXPECT_FALSE(commands.exportReport(ExportKind::Pdf, file(u"none/p.pdf"_s), PdfInfo(), options).ok());
    EXPECT_EQ(host.papers, 2);
    EXPECT_EQ(host.givenBack, 2);
    EXPECT_EQ(host.drawn, 4);
    EXPECT_EQ(host.numbers, 0);

    const int prepared = preparations;
    EXPECT_FALSE(commands
                     .exportReport(
                         ExportKind::Pdf, [] { return QString(); }, PdfInfo(), options)
                     .ok());
    host.customer = false;
    int asked = 0;
    EXPECT_FALSE(commands
                     .exportReport(
                         ExportKind::Pdf,
                         [&] {
                             ++asked;
                             return dir.filePath(u"q.pdf"_s);
                         },
                         PdfInfo(), options)
                     .ok());
    EXPECT_EQ(asked, 0) << "the customer check comes before the file";
    EXPECT_EQ(preparations, prepared);
    EXPECT_EQ(host.drawn, 4);
    EXPECT_EQ(host.papers + host.givenBack, 4);
}

TEST(MultiPrinterList, AddRemoveAndTheirMessages)
{
    const QStringList installed{u"Office"_s, u"Warehouse"_s};
    MultiPrinterList list;
    EXPECT_TRUE(list.showsPlaceholder());
    EXPECT_EQ(list.add(QString(), {}), OutputTexts::NoPrinterInstalled);
    EXPECT_EQ(list.add(QString(), installed), OutputTexts::NothingSelected);
    EXPECT_TRUE(list.add(u"Warehouse"_s, installed).isEmpty());
    EXPECT_EQ(list.chosen(), QStringList{u"Warehouse"_s});
    EXPECT_EQ(list.available(installed), QStringList{u"Office"_s});
    EXPECT_FALSE(list.showsPlaceholder());
    // A printer already chosen is not chosen twice.
    EXPECT_EQ(list.add(u"Warehouse"_s, installed), OutputTexts::NothingSelected);
    EXPECT_EQ(list.remove(-1), OutputTexts::NothingSelected);
    EXPECT_TRUE(list.remove(0).isEmpty());
    EXPECT_TRUE(list.showsPlaceholder());
    // A chosen printer that was uninstalled stays chosen (fast print reports it) but is not free.
    MultiPrinterList kept({u"Gone"_s});
    EXPECT_EQ(kept.available(installed), installed);
}
