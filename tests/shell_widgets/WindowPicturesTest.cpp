#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include "app/MainWindowWiring.h"
#include "foundation/widgets/ElidedLabel.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include <QHeaderView>
#include <QTableView>

#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "foundation/widgets/ShellControls.h"
#include "sheet/Invoice.h"
#include "sheet/SheetTexts.h"
#include "sheet/widgets/QVEC.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Renders the window in both themes. With DURVAN_PICTURES set, the pictures are kept there to
// be looked at.
class WindowPictures : public ::testing::TestWithParam<bool>
{
protected:
    // The window at the size the pictures are taken at, in the test's theme.
    std::unique_ptr<TfrmDurvanMain> makeWindow(int height = 768)
    {
        auto window = MakeMainWindow(TShellServices{}, invoice, state, prompts).window;
        window->setWindowState(Qt::WindowNoState);
        window->resize(1366, height);
        if (GetParam())
            window->actions().actDarkMode->trigger();
        return window;
    }

    ProgramLook look;
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
};

TEST_P(WindowPictures, RightToLeftInVazirWithNothingCut)
{
    const bool dark = GetParam();
    {
        const std::unique_ptr<TfrmDurvanMain> made = makeWindow();
        TfrmDurvanMain &window = *made;
        RibbonOf(window)->setCaption(u"فاکتور فروش - Durvan"_s);
        const QImage picture = window.grab().toImage();
        EXPECT_EQ(picture.size(), QSize(1366, 768));
        EXPECT_EQ(QFontInfo(window.font()).family(), u"Vazir"_s);
        EXPECT_EQ(window.layoutDirection(), Qt::RightToLeft);

        // On every ribbon page, every button is wide enough for its caption.
        for (int tab = 0; tab < RibbonOf(window)->tabCount(); ++tab)
        {
            RibbonOf(window)->setCurrentTab(tab);
            // Grabbing lays the page out, as showing it would.
            RibbonOf(window)->grab();
            for (const QToolButton *button : RibbonOf(window)->pageAt(tab)->findChildren<QToolButton *>())
            {
                // A group's drop-down is hidden while the group is shown whole.
                if (!button->isVisibleTo(RibbonOf(window)->pageAt(tab)))
                    continue;
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
                EXPECT_GE(button->height(), button->sizeHint().height()) << button->text().toStdString();
            }
        }
        RibbonOf(window)->setCurrentTab(0);
        // The page tabs are shown whole.
        const QTabBar *strip = PageTabsOf(window);
        for (int i = 0; i < strip->count(); ++i)
            EXPECT_GE(strip->tabRect(i).width(), strip->fontMetrics().horizontalAdvance(strip->tabText(i)));

        // The date box shows its whole date beside its calendar button.
        const auto *date = window.findChild<TSolarDatePicker *>(u"txtDate"_s);
        ASSERT_NE(date, nullptr);
        EXPECT_GE(date->width() - date->button()->width(), date->fontMetrics().horizontalAdvance(date->text()));

        const QByteArray folder = qgetenv("DURVAN_PICTURES");
        if (!folder.isEmpty())
        {
            QDir().mkpath(QString::fromLocal8Bit(folder));
            const QString prefix = QString::fromLocal8Bit(folder) + (dark ? u"/main-dark"_s : u"/main-light"_s);
            picture.save(prefix + u".png"_s);
            for (int page = 1; page < PageTabsOf(window)->count(); ++page)
            {
                PageTabsOf(window)->setCurrentIndex(page);
                window.grab().save(prefix + u"-page%1.png"_s.arg(page));
            }
            PageTabsOf(window)->setCurrentIndex(0);
            for (int tab = 1; tab < RibbonOf(window)->tabCount(); ++tab)
            {
                RibbonOf(window)->setCurrentTab(tab);
                QApplication::processEvents();
                window.grab(QRect(0, 0, 1366, 200)).save(prefix + u"-ribbon%1.png"_s.arg(tab));
            }
            RibbonOf(window)->setCurrentTab(0);
            // The month calendar the status clock opens.
            if (auto *status = window.findChild<TShellLabel *>(u"lblStatus1"_s))
            {
                emit status->clicked();
                QApplication::processEvents();
                window.grab().save(prefix + u"-calendar.png"_s);
                emit status->clicked();
            }
            // Last, since showing maximises the window: the calendar the date box drops down, in
            // a window of its own.
            auto *picker = window.findChild<TSolarDatePicker *>(u"txtDate"_s);
            window.show();
            picker->Drop();
            QApplication::processEvents();
            if (QWidget *dropDown = picker->DropDownWindow())
                dropDown->grab().save(prefix + u"-datepicker.png"_s);
            picker->Close();
        }
    }
}

TEST_P(WindowPictures, SalesSheetLoadedWithNothingCut)
{
    const bool dark = GetParam();
    // The whole screen of a common laptop, and its client area under a desktop panel.
    for (const int height : {768, 700})
    {
        FreshSettingsFolder();
        SCOPED_TRACE(height);
        const std::unique_ptr<TfrmDurvanMain> made = makeWindow(height);
        TfrmDurvanMain &window = *made;
        ASSERT_TRUE(window.LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
        // Three filled rows, so the calculated cells, the footer and the fields show numbers.
        TQVGrideModel *rows = window.gridTabs()->Gride(0)->Model();
        // Digits and separators as a Persian keyboard types them.
        const QList<QStringList> filled = {{u"Pen"_s, u"۲"_s, u"۱٬۲۵۰٬۰۰۰"_s},
                                           {u"Notebook"_s, u"۳"_s, u"۴۸۰٬۰۰۰"_s},
                                           {u"خودکار آبی"_s, u"١٢"_s, u"۳۵٬۵۰۰"_s}};
        for (int r = 0; r < filled.size(); ++r)
        {
            rows->SetCell(1, r + 1, filled.at(r).at(0));
            rows->SetCell(2, r + 1, filled.at(r).at(1));
            rows->SetCell(4, r + 1, filled.at(r).at(2));
        }
        window.CalcAll();
        EXPECT_FALSE(rows->FooterText(8).isEmpty());
        const QImage picture = window.grab().toImage();
        EXPECT_EQ(picture.size(), QSize(1366, height));

        // The grid shows its header, every default row and its footer; the fields are all there.
        TQVGride *grid = window.gridTabs()->Gride(0);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->isVisible() || grid->isVisibleTo(&window));
        EXPECT_GT(grid->View()->viewport()->height(),
                  grid->Model()->DataRowCount() * grid->View()->verticalHeader()->defaultSectionSize() / 2);
        EXPECT_EQ(grid->View()->layoutDirection(), Qt::RightToLeft);
        int columnsWidth = 0;
        for (int c = 0; c < grid->Model()->columnCount(); ++c)
            columnsWidth += grid->View()->columnWidth(c);
        EXPECT_LE(columnsWidth, grid->View()->viewport()->width() + 2);
        TQVECList *fields = window.fieldList();
        ASSERT_NE(fields, nullptr);
        EXPECT_EQ(fields->Count(), 4);
        EXPECT_GE(fields->viewport()->height() + 2, fields->ItemsHeight());
        // Down to the payable, the last field, without scrolling.
        EXPECT_EQ(fields->verticalScrollBar()->value(), 0);
        EXPECT_TRUE(window.rect().contains(QRect(fields->viewport()->mapTo(&window, QPoint(0, 0)),
                                                 fields->viewport()->size())));
        // The total and its words show whole, inside the window.
        for (const QLabel *label : {window.invoicePage()->totalLabel(), window.invoicePage()->totalWordsLabel()})
        {
            EXPECT_TRUE(label->isVisibleTo(&window));
            EXPECT_FALSE(label->text().isEmpty());
            const QRect inWindow(label->mapTo(&window, QPoint(0, 0)), label->size());
            EXPECT_TRUE(window.rect().contains(inWindow)) << label->objectName().toStdString();
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->objectName().toStdString();
        }

        const QByteArray folder = qgetenv("DURVAN_PICTURES");
        if (!folder.isEmpty())
        {
            QDir().mkpath(QString::fromLocal8Bit(folder));
            picture.save(QString::fromLocal8Bit(folder)
                         + u"/sheet-%1-%2.png"_s.arg(dark ? u"dark"_s : u"light"_s).arg(height));
        }
    }
}

TEST_P(WindowPictures, ARowBeyondTheRangeShowsSoInTheRowTheFieldsAndTheTotal)
{
    const bool dark = GetParam();
    FreshSettingsFolder();
    const std::unique_ptr<TfrmDurvanMain> made = makeWindow();
    TfrmDurvanMain &window = *made;
    ASSERT_TRUE(window.LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    TQVGrideModel *rows = window.gridTabs()->Gride(0)->Model();
    rows->SetCell(1, 1, u"Pen"_s);
    rows->SetCell(2, 1, u"1"_s);
    rows->SetCell(4, 1, u"24"_s);
    rows->SetCell(1, 2, u"Server"_s);
    rows->SetCell(2, 2, u"1000000"_s);
    rows->SetCell(4, 2, u"999999999999"_s);
    window.CalcAll();
    window.CalcAll();
    const QString beyond = Durvan::SheetTexts::AmountOutOfRange;
    EXPECT_EQ(rows->DisplayText(8, 2), beyond);
    EXPECT_EQ(rows->FooterText(8), beyond);
    EXPECT_EQ(window.invoicePage()->totalLabel()->text(), beyond);
    EXPECT_EQ(window.invoicePage()->totalWordsLabel()->text(), Durvan::SheetTexts::TotalOutOfRangeWords);
    EXPECT_EQ(prompts.messages, QStringList{Durvan::SheetTexts::TotalOutOfRangeMessage}) << "once, in Persian";
    EXPECT_EQ(window.fieldList()->Item(3)->Text(), beyond);

    const QImage picture = window.grab().toImage();
    const QByteArray folder = qgetenv("DURVAN_PICTURES");
    if (!folder.isEmpty())
    {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        picture.save(QString::fromLocal8Bit(folder) + u"/out-of-range-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s));
    }
}

// At 800 pixels the ribbon's caption and the document's name give way to the quick-access bar:
// each shows what fits, ending in an ellipsis, and none is cut at the window's edge or through a
// letter.
TEST_P(WindowPictures, TheTitleShortensOnANarrowWindowInsteadOfBeingCut)
{
    const std::unique_ptr<TfrmDurvanMain> made = makeWindow();
    TfrmDurvanMain &window = *made;
    TQVRibbon *ribbon = RibbonOf(window);
    ribbon->setCaption(u"فاکتور فروش - Durvan"_s);
    const QString longName = u"فاکتور فروش شماره ۱۴۰۳۰۹۲۴ برای شرکت بازرگانی نمونه، شعبه مرکزی، انبار شماره دو.qvdf"_s;
    ribbon->setDocumentName(longName);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    for (const char *name : {"rbnCaption", "rbnDocumentName"})
    {
        auto *label = ribbon->findChild<ElidedLabel *>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        const QRect onRibbon(label->mapTo(ribbon, QPoint(0, 0)), label->size());
        EXPECT_TRUE(ribbon->rect().contains(onRibbon)) << name;
        const QString shown = label->shownText();
        EXPECT_TRUE(shown == label->text() || shown.endsWith(QChar(0x2026))) << name;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width()) << name;
    }
    // The name was too long for the row: the titles gave way, the quick-access buttons did not.
    const QToolBar *quickAccess = ribbon->quickAccessBar();
    EXPECT_GE(quickAccess->width(), quickAccess->sizeHint().width());
    EXPECT_NE(ribbon->findChild<ElidedLabel *>(u"rbnDocumentName"_s)->shownText(), longName);
    if (const QString folder = qEnvironmentVariable("DURVAN_PICTURES"); !folder.isEmpty())
    {
        QDir().mkpath(folder);
        ribbon->grab(QRect(0, 0, 800, 40))
            .save(folder + u"/title-800-%1.png"_s.arg(GetParam() ? u"dark"_s : u"light"_s));
    }
}

TEST_P(WindowPictures, TheFieldsGetTheirRoomWhenTheWindowIsMaximisedAfterTheSheetIsIn)
{
    // Under a window manager the sheet is loaded while the window still has the size it was
    // made with; the desktop maximises it a moment later.
    FreshSettingsFolder();
    const std::unique_ptr<TfrmDurvanMain> made = makeWindow(480);
    TfrmDurvanMain &window = *made;
    window.show();
    ASSERT_TRUE(window.LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    QApplication::processEvents();
    window.resize(1366, 700);
    QApplication::processEvents();
    TQVECList *fields = window.fieldList();
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->Count(), 4);
    // Down to the payable, the last field, without scrolling.
    EXPECT_GE(fields->viewport()->height() + 2, fields->ItemsHeight());
    EXPECT_EQ(fields->verticalScrollBar()->maximum(), 0);
    // The rows gave up only their empty space.
    TQVGride *grid = window.gridTabs()->Gride(0);
    EXPECT_GE(grid->View()->viewport()->height(),
              grid->Model()->DataRowCount() * grid->View()->verticalHeader()->defaultSectionSize());

    // Back to a small window and up again: the fields come back as well.
    window.resize(1366, 480);
    QApplication::processEvents();
    window.resize(1366, 700);
    QApplication::processEvents();
    EXPECT_EQ(fields->verticalScrollBar()->maximum(), 0);
}

INSTANTIATE_TEST_SUITE_P(Themes, WindowPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("Dark") : std::string("Light");
                         });
} // namespace
