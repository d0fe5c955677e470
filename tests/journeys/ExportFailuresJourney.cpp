// Exports that cannot be written, on the shipped sheet and a fresh profile: into a folder on a
// read-only disk, and under a "folder" that is a file. Each export road (the report's PDF,
// pictures, HTML and RTF, the spreadsheet and CSV, the screen picture) put the system's English
// ("Read-only file system", "Not a directory") under its Persian heading, or, for the
// spreadsheet, said only «خطای دسترسی به فایل» without the file or why. Now each says once, in our
// words, which file and why; the system's words never stand alone.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "JourneyHarness.h"
#include "foundation/FileFunctions.h"
#include "foundation/WriteFailure.h"
#include "report/OutputTexts.h"
#include "sheet/Invoice.h"
#include "shell/exchange/ExchangeTexts.h"
#include "shell/exchange/widgets/UnitfrmCustExportSCV.h"
#include "shell/output/widgets/OutputWiring.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "support/SmallDisk.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

struct ExportRoad
{
    QString name;
    TAction *action = nullptr;
    QString extension;
    int filterIndex = 1; // the spreadsheet dialog's: 1 workbook, 2 CSV
    bool spreadsheet = false;
};

class ExportFailuresJourney : public JourneyTest
{
protected:
    ~ExportFailuresJourney() override
    {
        OutputDialogs::ChooseFile = m_chooseFile;
        TExportDialogs::ChooseFile = m_chooseSpreadsheet;
    }

    void fillInvoice()
    {
        invoice().SetHeaderValue(u"CustName"_s, u"فروشگاه نمونه"_s);
        invoice().AppendRows(0, {{u"کالای نمونه"_s, u"2"_s, QString(), u"15000"_s}});
        settle();
    }

    QList<ExportRoad> roads()
    {
        return {{u"pdf"_s, actions().actPDF, u".pdf"_s},
                {u"jpg"_s, actions().actJPG, u".jpg"_s},
                {u"bmp"_s, actions().actBMP, u".bmp"_s},
                {u"gif"_s, actions().actGIF, u".gif"_s},
                {u"html"_s, actions().actHTML, u".html"_s},
                {u"rtf"_s, actions().actDOC, u".rtf"_s},
                {u"xlsx"_s, actions().actXLS, u".xlsx"_s, 1, true},
                {u"csv"_s, actions().actXLS, u".csv"_s, 2, true},
                {u"screen"_s, window().findChild<TAction *>(u"actScreenShot"_s), u".jpg"_s}};
    }

    // Each road exports into `folder`; what it says must be `line` under its heading and the file.
    void everyRoadSays(const QString &folder, const QString &line)
    {
        QString typed;
        int filter = 1;
        OutputDialogs::ChooseFile = [&typed](QWidget *, const QString &, const QString &) { return typed; };
        TExportDialogs::ChooseFile = [&typed, &filter](QWidget *, const QString &, int &filterIndex) {
            filterIndex = filter;
            return typed;
        };
        for (const ExportRoad &road : roads())
        {
            SCOPED_TRACE(road.name.toStdString());
            ASSERT_NE(road.action, nullptr);
            typed = folder + u"/فاکتور "_s + road.name + road.extension;
            filter = road.filterIndex;
            const qsizetype before = boxes().size();
            trigger(road.action);
            settle();
            const QString heading =
                road.spreadsheet ? Durvan::ExportTexts::FileAccessError : Durvan::OutputTexts::ExportFailed;
            EXPECT_EQ(boxes().mid(before), QStringList{heading + u'\n' + Durvan::PathForReading(typed) + u'\n' + line});
            EXPECT_FALSE(QFileInfo::exists(typed));
        }
    }

private:
    decltype(OutputDialogs::ChooseFile) m_chooseFile = OutputDialogs::ChooseFile;
    decltype(TExportDialogs::ChooseFile) m_chooseSpreadsheet = TExportDialogs::ChooseFile;
};

TEST_F(ExportFailuresJourney, IntoAReadOnlyFolderIsToldInOurWords)
{
    // A folder's mode alone does not stop root, under which tests may run: the disk itself is
    // made read-only, which stops everyone.
    const QString disk = DurvanTest::SmallDiskOrRunThere(1024);
    if (disk.isEmpty())
        return;
    const QString folder = disk + u"/خروجی"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(DurvanTest::MakeReadOnly(disk));
    ASSERT_FALSE(startProgram());
    fillInvoice();
    everyRoadSays(folder, Durvan::FOLDER_NOT_WRITABLE_TEXT.arg(Durvan::FolderForReading(folder)));
}

TEST_F(ExportFailuresJourney, UnderAFileInPlaceOfAFolderIsToldInOurWords)
{
    ASSERT_FALSE(startProgram());
    fillInvoice();
    const QString notFolder = homeFile(u"گزارش‌ها"_s);
    QFile file(notFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    everyRoadSays(notFolder, Durvan::FOLDER_MISSING_TEXT.arg(Durvan::FolderForReading(notFolder)));
}
} // namespace
