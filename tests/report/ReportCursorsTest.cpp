#include <gtest/gtest.h>

#include <memory>

#include "ReportTestSupport.h"
#include "report/ReportBinding.h"
#include "report/ReportEngine.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/NameResolver.h"
#include "sheet/QVGrideModel.h"
#include "sheet/UnitCalculations.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
// One invoice table of three rows behind the program's own resolver.
class OneTable : public NameResolverHost
{
public:
    OneTable()
    {
        grid.setColCount(3);
        grid.SetDataRows({{u"pen"_s, u"100"_s}, {u"ink"_s, u"50"_s}, {u"pad"_s, u"10"_s}});
        grid.TableAccess.Reset();
    }
    TQVGrideModel *GridOfTable(int table) override { return table == 0 ? &grid : nullptr; }
    EndCalcFieldList *FieldList() override { return &fields; }
    QStringList ColumnNames(int table) const override
    {
        return table == 0 ? QStringList{u"radif"_s, u"name"_s, u"price"_s} : QStringList();
    }
    NamedControls *MainControls() override { return nullptr; }

    TQVGrideModel grid{0};
    EndCalcFieldList fields;
};

class ReportCursorsTest : public ReportTest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        binding.install(engine);
        engine.setRecordCount(u"UserDataSet1"_s, 3);
    }

    QStringList rowsOf(const PreparedReport &report)
    {
        QStringList rows;
        for (std::size_t p = 0; p < report.pages.size(); ++p)
        {
            for (const QString &text : report.pageTexts(p))
            {
                if (text.startsWith(u"row "_s))
                    rows << text;
            }
        }
        return rows;
    }

    OneTable table;
    Durvan::TCalcValues values;
    NameResolver resolver{table, values};
    TemplateHost window;
    ReportValueHost switches;
    ReportBinding binding{resolver, &table, window, switches};
};
} // namespace

// Each memo is evaluated once per band instance, so every column's cursor steps one row per
// instance; a stretched memo measured for its height does not step it again, and every run
// starts at the first row.
TEST_F(ReportCursorsTest, CursorsWalkOneRowPerBandInstanceAndStartAgainEachRun)
{
    const QString bands = uR"(<band type="header" name="H" height="6"><memo name="cap" text="[#name.cap_]"/></band>
            <band type="masterData" name="MD" dataSet="UserDataSet1" height="6" stretch="true">
              <memo name="r" width="60" height="6" stretch="true" text="row [#name] [#price] [#name_]"/>
            </band>
            <band type="footer" name="F" height="6"><memo name="n" text="rows [vDurvan_RowCount(0)]"/></band>)"_s;
    const QStringList expected{u"row pen 100 pen"_s, u"row ink 50 ink"_s, u"row pad 10 pad"_s};
    EXPECT_EQ(rowsOf(prepare(bands)), expected);
    // The cursors stand at the last row now; the next run starts at the first again.
    EXPECT_EQ(rowsOf(prepare(bands)), expected);
}

TEST_F(ReportCursorsTest, ScriptResetReadsTheTableAgain)
{
    engine.setRecordCount(u"UserDataSet1"_s, 2);
    const PreparedReport report = prepare(uR"(<band type="masterData" name="MD" dataSet="UserDataSet1" height="6">
                      <memo name="r" width="60" height="6" text="row [#name][vDurvan_TAReset(0)]"/>
                    </band>)"_s);
    EXPECT_EQ(rowsOf(report), (QStringList{u"row pen"_s, u"row pen"_s}));
}
