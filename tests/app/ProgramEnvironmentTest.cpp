#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../sheet/SheetPackTestSupport.h"
#include "app/ProgramEnvironment.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The sheet the tool's test builds too: no attributes of its own, so its layout says which
// columns are numbers; "copy" repeats the description.
QString alikeSheet()
{
    const QString folder = QStringLiteral(DURVAN_SOURCE_DIR) + u"/tests/app/alike/"_s;
    const QString sales = QStringLiteral(DURVAN_SOURCE_DIR) + u"/resources/sheets/sales/"_s;
    static QTemporaryDir dir;
    const QString path = dir.filePath(u"alike.qvd"_s);
    SheetPackTest::WriteFile(path,
                             SheetPackTest::PackWithEntries(QString::fromUtf8(fileBytes(folder + u"config.ini"_s)),
                                                            {{u"report"_s, fileBytes(sales + u"report.xml"_s)}}));
    return path;
}

QString copyOfDescription(Invoice &invoice)
{
    EXPECT_EQ(invoice.LoadSheet(alikeSheet()), TSheetReadOutcome::Read);
    invoice.AppendRows(0, {{u"12-3"_s, u"2"_s, u"10"_s}});
    EXPECT_EQ(invoice.Cell(0, 4, 1), u"20"_s);
    return invoice.Cell(0, 5, 1);
}
} // namespace

// durvan-tool reads its sheets in the program's environment (durvan_tool_invoice_calc_reads_like_the_program
// prints the same row).
TEST(ProgramEnvironment, TheProgramReadsASheetWithItsLayoutAsTheToolDoes)
{
    const SheetEnvironment program = Durvan::ProgramSheetEnvironment();
    Invoice invoice(program);
    EXPECT_EQ(copyOfDescription(invoice), u"12-3"_s);
    EXPECT_DOUBLE_EQ(invoice.Sheet().PageClientWidth, 190);
    EXPECT_TRUE(invoice.Table(0)->ColsAttrib.at(1).ECType != TECType::etFloatOnly);

    // Without the layout every column would count as a number and the description be worked out.
    Invoice bare;
    EXPECT_EQ(copyOfDescription(bare), u"9"_s);
}
