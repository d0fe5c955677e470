#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "foundation/QVFilePack.h"
#include "report/SheetReportLayout.h"
#include "sheet/QVDurvan.h"
#include "sheet/SheetLimits.h"

#include "../sheet/SheetPackTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::SheetLimits;
namespace Texts = Durvan;

namespace
{
// The shipped sales sheet, packed from its sources as the build packs it.
QByteArray salesSheet()
{
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"sales.qvd"_s);
        TQVDurvan builder;
        if (!builder.MakeDurvanPack(QStringLiteral(DURVAN_SALES_SOURCES "/config.ini"), path))
            return QByteArray();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

// The sales sheet grown by a filler entry to exactly `size` bytes.
QByteArray packOfSize(qint64 size)
{
    const qint64 entryHead = 24; // an entry's length and name
    const qint64 filler = size - qint64(salesSheet().size()) - entryHead;
    return filler < 0 ? QByteArray() : SheetPackTest::WithEntry(salesSheet(), u"filler.bin"_s, QByteArray(filler, 'x'));
}

// A print layout of one page and one band holding `memos` memos: memos + 2 elements.
QByteArray layoutOfMemos(qint64 memos)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="l"><page name="Page1"><band type="masterData" name="b" height="5" dataSet="UserDataSet1">)";
    for (qint64 i = 0; i < memos; ++i)
        xml += R"(<memo name="m)" + QByteArray::number(i) + R"(" width="5" height="5" text="x"/>)";
    return xml + "</band></page></report>";
}

// A print layout whose one picture is `width` by `height` pixels once drawn (a small file).
QByteArray layoutOfPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_Mono);
    picture.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="l"><page name="Page1"><band type="reportTitle" name="b" height="5"><picture name="p" width="5" height="5">)"
           + png.toBase64() + "</picture></band></page></report>";
}

} // namespace

// Each bound of a sheet holds one value; the sheet's budget holds what they add up to, so that a
// sheet inside every bound (a hundred tables of 256 columns and 1,000 rows, a layout of
// thousands of bands) cannot cost seconds and hundreds of megabytes at every start. A sheet at
// the budget opens; one just past it is refused, by the sheet's name with what is wrong, as for
// every other bound (the installer and the window show that refusal).
TEST(SheetBudget, ASheetPastTheWholeSheetBudgetIsRefused)
{
    const QString name = u"فاکتور فروش"_s;
    // Two tables count 2 x 5,000 cells for themselves; 89 columns and the row's own cell, times
    // 1,000 rows, make up the rest of the budget. A row more in a table of no columns is one
    // cell past it.
    static_assert(2 * TABLE_CELLS + 90 * 1000 == MAX_SHEET_CELLS);
    const auto twoTables = [](const QString &secondRows) {
        return SheetPackTest::WithConfigKeys(salesSheet(), {{u"Table"_s, u"Cols"_s, u"89"_s},
                                                            {u"Table"_s, u"DefRowCount"_s, u"1000"_s},
                                                            {u"Table1"_s, u"Cols"_s, u"0"_s},
                                                            {u"Table1"_s, u"DefRowCount"_s, secondRows},
                                                            {u"Table1"_s, u"AutoAddTaxability"_s, u"false"_s}});
    };
    // A table that gathers the first table's rows holds as many as it has: 2 x (5,000 + 45 x
    // 1,000) is the whole budget.
    const auto gathering = [](const QString &cols) {
        return SheetPackTest::WithConfigKeys(salesSheet(), {{u"Table"_s, u"Cols"_s, u"44"_s},
                                                            {u"Table"_s, u"DefRowCount"_s, u"1000"_s},
                                                            {u"Table1"_s, u"Type"_s, u"autofromtables"_s},
                                                            {u"Table1"_s, u"TableSource"_s, u"0"_s},
                                                            {u"Table1"_s, u"Cols"_s, cols}});
    };
    const int pictureSide = 4096; // 4096 x 4096 x 4 bytes: the whole picture budget
    static_assert(qint64(4096) * 4096 * 4 == MAX_PICTURE_BYTES);
    const struct
    {
        const char *name;
        QByteArray inside, past;
        QString why; // what the refusal says after the sheet's name
        bool namedByFile;
    } cases[] = {
        {"cells in total", twoTables(u"0"_s), twoTables(u"1"_s),
         Texts::SheetCellsOverBudget(MAX_SHEET_CELLS + 1, MAX_SHEET_CELLS, TABLE_CELLS), false},
        {"cells a table gathers", gathering(u"44"_s), gathering(u"45"_s),
         Texts::SheetCellsOverBudget(MAX_SHEET_CELLS + 1000, MAX_SHEET_CELLS, TABLE_CELLS), false},
        {"layout objects", SheetPackTest::WithEntry(salesSheet(), u"report"_s, layoutOfMemos(MAX_LAYOUT_OBJECTS - 2)),
         SheetPackTest::WithEntry(salesSheet(), u"report"_s, layoutOfMemos(MAX_LAYOUT_OBJECTS - 1)),
         Texts::LayoutObjectsOverBudget(MAX_LAYOUT_OBJECTS), false},
        {"layout pictures",
         SheetPackTest::WithEntry(salesSheet(), u"report"_s, layoutOfPicture(pictureSide, pictureSide)),
         SheetPackTest::WithEntry(salesSheet(), u"report"_s, layoutOfPicture(pictureSide, pictureSide + 1)),
         Texts::LayoutPicturesOverBudget(MAX_PICTURE_BYTES), false},
        {"bytes", packOfSize(MAX_SHEET_BYTES), packOfSize(MAX_SHEET_BYTES + 1),
         Texts::SheetBytesOverBudget(MAX_SHEET_BYTES + 1, MAX_SHEET_BYTES), true},
    };
    QTemporaryDir given;
    const SheetEnvironment environment = Durvan::Report::SheetEnvironmentWithLayouts();
    for (const auto &c : cases)
    {
        const QString inside =
            SheetPackTest::WritePack(given, u"inside "_s + QString::fromLatin1(c.name) + u".qvd"_s, c.inside);
        const QString past =
            SheetPackTest::WritePack(given, u"past "_s + QString::fromLatin1(c.name) + u".qvd"_s, c.past);
        ASSERT_FALSE(inside.isEmpty() || past.isEmpty()) << c.name;

        TQVDurvan opened(environment);
        EXPECT_TRUE(opened.ReadFromFile(inside, false)) << c.name << ": " << opened.LoadError().toStdString();
        EXPECT_TRUE(opened.RefusalMessage().isEmpty()) << c.name;

        TQVDurvan refused(environment);
        EXPECT_FALSE(refused.ReadFromFile(past, false)) << c.name;
        EXPECT_EQ(refused.RefusalMessage(),
                  Durvan::SheetRefusedMessage(c.namedByFile ? QFileInfo(past).fileName() : name, c.why))
            << c.name << ": " << refused.RefusalMessage().toStdString();
    }
}

// The sheet the program ships stays far inside the budget: a tenth of it or less.
TEST(SheetBudget, TheShippedSheetIsFarInsideTheSheetBudget)
{
    const QByteArray bytes = salesSheet();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_LT(bytes.size() * 10, MAX_SHEET_BYTES);
    const SheetEnvironment environment = Durvan::Report::SheetEnvironmentWithLayouts();
    TQVDurvan sheet(environment);
    ASSERT_TRUE(sheet.ReadFromBytes(bytes, false)) << sheet.LoadError().toStdString();
    qint64 cells = 0;
    for (const TConfigDataTable &t : sheet.ConfigDataTable)
        cells += TABLE_CELLS + qint64(t.Cols + 1) * t.DefRowCount;
    EXPECT_LT(cells * 10, MAX_SHEET_CELLS);

    TQVFilePack pack;
    ASSERT_TRUE(pack.LoadFromBytes(bytes));
    const QByteArray layout = pack.FileItems.at(pack.GetFileIndex(u"report"_s)).Stream;
    qint64 elements = 0;
    for (const char *element : {"<page", "<band", "<memo", "<picture", "<line", "<shape", "<highlight"})
        elements += layout.count(element);
    EXPECT_GT(elements, 0);
    EXPECT_LT(elements * 10, MAX_LAYOUT_OBJECTS);
}
