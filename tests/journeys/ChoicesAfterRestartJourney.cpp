// Switches a user sets come back at the next start, on the shipped sheet and a fresh profile:
// "تاریخ میلادی" switched on (the sheet's own calendar stood over it at every load and was written
// back in its place), and the rows' growing switched off in the options (kept there and read by
// nothing, while the grid menu showed a switch of its own).

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "JourneyHarness.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

class ChoicesAfterRestartJourney : public JourneyTest
{
protected:
    bool gregorianDateShown() const
    {
        return window().findChild<TSolarDatePicker *>(u"txtDate"_s)->DateKind() == TDateKind::dkGregorian;
    }
    // The row menu's item of the rows' growing, as the grid's menu shows it.
    QAction *rowHeightItem() const
    {
        for (QAction *item : window().findChild<QMenu *>(u"pmGride"_s)->actions())
        {
            if (item->objectName() == u"actAutoHeightRows"_s)
                return item;
        }
        return nullptr;
    }
    bool rowsGrow() const { return window().gridTabs()->ActiveGride()->AutoHeightRows(); }
};

TEST_F(ChoicesAfterRestartJourney, TheCalendarAndTheRowsGrowingComeBackAsSet)
{
    ASSERT_FALSE(startProgram());
    // The shipped sheet starts in the solar calendar, with rows that grow.
    EXPECT_FALSE(actions().actMiladiDate->isChecked());
    ASSERT_NE(rowHeightItem(), nullptr);
    EXPECT_TRUE(rowHeightItem()->isChecked());
    EXPECT_TRUE(rowsGrow());

    trigger(actions().actMiladiDate);
    EXPECT_TRUE(gregorianDateShown());
    const bool optionsShown = Journey::whileModal<TfrmOptions>(
        [this] { trigger(actions().actShowOptionsForm); },
        [](TfrmOptions &options) {
            options.pageList()->setCurrentRow(options.pageStack()->indexOf(options.findChild<QWidget *>(u"tsUI"_s)));
            auto *rowHeight = options.pageStack()->currentWidget()->findChild<QCheckBox *>(u"chk_actAutoHeightRows"_s);
            ASSERT_NE(rowHeight, nullptr);
            QStyleOptionButton look;
            look.initFrom(rowHeight);
            const QRect tick = rowHeight->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &look, rowHeight);
            QTest::mouseClick(rowHeight, Qt::LeftButton, {}, tick.center());
            EXPECT_FALSE(rowHeight->isChecked());
            QTest::mouseClick(options.findChild<QPushButton *>(u"btnOK"_s), Qt::LeftButton);
        });
    ASSERT_TRUE(optionsShown) << "the options window did not open";
    EXPECT_FALSE(rowHeightItem()->isChecked());
    EXPECT_FALSE(rowsGrow());

    stopProgram();
    ASSERT_FALSE(startProgram());
    EXPECT_TRUE(actions().actMiladiDate->isChecked());
    EXPECT_TRUE(gregorianDateShown());
    ASSERT_NE(rowHeightItem(), nullptr);
    EXPECT_FALSE(rowHeightItem()->isChecked());
    EXPECT_FALSE(rowsGrow());
}
} // namespace
