/*
 * Drives the main window as a new user would, end to end. A row is typed into the sample sheet and
 * saved with Ctrl+S under the name the scripted dialogs give. The window is then closed, and a
 * second start on a fresh invoice reopens the file from the recent-files menu. The template popup
 * keeps the sheet as a template, opens a new unnamed invoice from it, and makes it the default
 * that Ctrl+N applies. The fixture's helpers click ribbon buttons, move to grid cells, and place
 * file names in the profile's documents folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "WindowTestSupport.h"
#include "documents/widgets/UnitfrmTemplate.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "sheet/Invoice.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Column indexes shared by the grid model and Invoice::Cell; column 3 (the unit) has no name here,
// so the typing below tabs past it.
constexpr int SHARH = 1;
constexpr int COUNT = 2;
constexpr int FEE = 4;

using WindowTest::Press;
using WindowTest::Type;

class NewUser : public WindowTest::SampleSheetWindow
{
protected:
    // The second start's window goes before the invoice it shows.
    void TearDown() override { window.reset(); }

    // The program started again has an invoice of its own.
    Invoice second;

    // The ribbon's own button for an action, pressed with the mouse.
    static void clickRibbon(TfrmDurvanMain &window, const QString &name)
    {
        // The same action can have more than one button on the ribbon, so only a visible button
        // whose default action carries the name is clicked.
        for (QToolButton *button : RibbonOf(window)->findChildren<QToolButton *>())
        {
            if (button->defaultAction() && button->defaultAction()->objectName() == name && button->isVisible())
            {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        // ADD_FAILURE records the miss but lets the test go on, so the later checks report what
        // the missing click left undone.
        ADD_FAILURE() << "no ribbon button for " << name.toStdString();
    }

    // Rows are one-based and columns are model columns: goTo(w, SHARH, 1) clicks the centre of
    // model index (0, 1).
    static void goTo(TfrmDurvanMain &window, int col, int row)
    {
        QTableView *view = window.gridTabs()->ActiveGride()->View();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, col)).center());
        // Focus is set after the click so the keys typed next reach this view.
        view->setFocus();
    }

    QString path(const QString &name) const { return QDir(Durvan::GetDocumentsPath()).filePath(name); }
};
} // namespace

TEST_F(NewUser, TypesSavesClosesReopensAndStartsANewInvoiceFromATemplate)
{
    const QString goods = u"دفتر ۱۰۰ برگ"_s;
    Invoice &first = invoice;
    startWindow(services(), &first);

    // A row typed: goods, count, (unit skipped), fee.
    goTo(*window, SHARH, 1);
    Type(goods);
    Press(Qt::Key_Tab);
    Type(u"3"_s);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Type(u"42000"_s);
    Press(Qt::Key_Tab);
    EXPECT_EQ(first.Cell(0, SHARH, 1), goods);
    EXPECT_EQ(first.Cell(0, COUNT, 1), u"3"_s);
    // The fee typed as 42000 is stored with grouping as 42,000.
    EXPECT_EQ(first.Cell(0, FEE, 1), u"42,000"_s);
    EXPECT_TRUE(window->document().Changed());

    // The scripted save dialog answers the next request for a name with this path, because the
    // document has no file name yet.
    dialogs.saveNames = {path(u"stationery.qkf"_s)};
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(path(u"stationery.qkf"_s)));
    EXPECT_FALSE(window->document().Changed());
    EXPECT_TRUE(window->close());
    // The first window is destroyed before the second start, so two windows never run on the same
    // profile.
    window.reset();

    // Started again: the invoice comes back from the recent files.
    startWindow(services(), &second);
    // The second invoice starts empty, so the checks after reopening show what came back from the
    // file.
    EXPECT_TRUE(second.Cell(0, SHARH, 1).isEmpty());
    QMenu *recents = window->findChild<QMenu *>(u"mnuRecents"_s);
    ASSERT_NE(recents, nullptr);
    ASSERT_TRUE(recents->isEnabled());
    recents->popup(window->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recents));
    // Down selects the first entry, which is the one file saved above, and Return opens it.
    QTest::keyClick(recents, Qt::Key_Down);
    QTest::keyClick(recents, Qt::Key_Return);
    EXPECT_EQ(second.Cell(0, SHARH, 1), goods);
    EXPECT_EQ(window->document().FileName(), path(u"stationery.qkf"_s));

    // Kept as a template, named in the popup.
    clickRibbon(*window, u"actTemplateSelect"_s);
    TfrmTemplate *popup = nullptr;
    // The popup is polled for up to 3000 ms, because it may not be shown at once after the click.
    ASSERT_TRUE(DurvanTest::waitUntil(
        [&] {
            popup = window->findChild<TfrmTemplate *>();
            return popup && popup->isVisible();
        },
        3000));
    auto *name = popup->findChild<QLineEdit *>(u"edtNewName"_s);
    Type(u"نوشت افزار"_s, name);
    QTest::mouseClick(popup->findChild<QPushButton *>(u"btnAdd"_s), Qt::LeftButton);
    ASSERT_EQ(popup->list()->names(), QStringList{u"نوشت افزار"_s});
    const std::optional<QString> templateFile = popup->list()->filePath(0);
    ASSERT_TRUE(templateFile.has_value());
    EXPECT_TRUE(QFile::exists(*templateFile));

    // A new invoice from it: same rows, no file name, so Ctrl+S asks for one.
    auto *list = popup->findChild<QListWidget *>(u"lstTemplates"_s);
    // The only template is selected before Open, which acts on the selected row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(popup->findChild<QPushButton *>(u"btnOpen"_s), Qt::LeftButton);
    EXPECT_EQ(second.Cell(0, SHARH, 1), goods);
    EXPECT_EQ(second.Cell(0, FEE, 1), u"42,000"_s);
    EXPECT_TRUE(window->document().FileName().isEmpty());

    // Made the default, it fills every new invoice; the file stays as it was saved.
    clickRibbon(*window, u"actTemplateSelect"_s);
    ASSERT_TRUE(DurvanTest::waitUntil([&] { return popup->isVisible(); }, 3000));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(popup->findChild<QPushButton *>(u"btnDefault"_s), Qt::LeftButton);
    // The default is held as the template's index in the list, here 0.
    ASSERT_EQ(popup->list()->defaultIndex(), 0);
    popup->hide(); // as a click outside it does
    goTo(*window, SHARH, 2);
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(second.Cell(0, SHARH, 1), goods);
    EXPECT_TRUE(window->document().FileName().isEmpty());
    EXPECT_FALSE(window->document().Changed()) << "a template applied to a new invoice changes nothing yet";
}
