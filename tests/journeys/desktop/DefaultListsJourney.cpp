// The options' default unit and default title are chosen with the mouse as from any list. The
// boxes refilled themselves whenever the focus came to them, and it comes back as the list
// closes, before the entry clicked there is taken: the box was left empty, a value already there
// was cleared with it, and OK kept it empty.

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include "../JourneyHarness.h"
#include "DesktopClicks.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "sheet/Invoice.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/MainWindowActions.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

class DefaultListsJourney : public JourneyTest
{
protected:
    // Shows the options page of that name with a click on its entry in the page list.
    static void showPage(TfrmOptions &options, const QString &name)
    {
        const int row = options.pageStack()->indexOf(options.pageStack()->findChild<QWidget *>(name));
        QListWidget *pages = options.pageList();
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(pages->item(row)).center());
        settle();
    }

    // What the sheet's settings file keeps under that key.
    QString sheetSetting(const QString &key) const
    {
        TQVIniFiles ini;
        const Durvan::Result<QString> path = Durvan::SheetSettingsPath(invoice().Sheet().ConfigDataInfo.GID);
        if (!path.ok() || !ini.LoadFromFile(path.value()).ok())
            return u"(no file)"_s;
        QString value;
        ini.ReadString(Durvan::SheetFormSection(), key, u"(none)"_s, value);
        return value;
    }
};

TEST_F(DefaultListsJourney, ADefaultUnitAndTitleChosenWithOneClickAreShownKeptAndUsed)
{
    ASSERT_FALSE(startProgram());
    QHash<QString, QString> chosen;
    const bool opened = Journey::whileModal<TfrmOptions>(
        [this] { trigger(actions().actShowOptionsForm); },
        [&](TfrmOptions &options) {
            showPage(options, u"tsDefaults"_s);
            for (const QString &name : {u"cmbDefVahed"_s, u"cmbDefSubject"_s})
            {
                auto *box = options.findChild<QComboBox *>(name);
                ASSERT_NE(box, nullptr) << name.toStdString();
                ASSERT_GE(box->count(), 3) << name.toStdString();
                // The second choice replaces a value already there.
                for (const int row : {2, 1})
                {
                    const QString entry = box->itemText(row);
                    ASSERT_EQ(Desktop::pickWithMouse(box, row), QString()) << name.toStdString();
                    settle();
                    EXPECT_EQ(box->currentText(), entry) << name.toStdString();
                    chosen.insert(name, entry);
                }
            }
            QTest::mouseClick(options.findChild<QPushButton *>(u"btnOK"_s), Qt::LeftButton);
        });
    ASSERT_TRUE(opened) << "the options window did not open";
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(sheetSetting(u"cmbDefVahed.Text"_s), chosen.value(u"cmbDefVahed"_s));
    EXPECT_EQ(sheetSetting(u"cmbDefSubject.Text"_s), chosen.value(u"cmbDefSubject"_s));
    // Opened again, the boxes show the choices, their lists open on them.
    EXPECT_TRUE(Journey::whileModal<TfrmOptions>([this] { trigger(actions().actShowOptionsForm); },
                                                 [&](TfrmOptions &options) {
                                                     for (const QString &name : chosen.keys())
                                                     {
                                                         auto *box = options.findChild<QComboBox *>(name);
                                                         EXPECT_EQ(box->currentText(), chosen.value(name));
                                                         EXPECT_EQ(box->currentIndex(), 1) << name.toStdString();
                                                     }
                                                     options.reject();
                                                 }));

    // The next new line's unit cell, clicked, starts with the unit chosen.
    TQVGride *grid = window().gridTabs()->ActiveGride();
    const int unitCol = invoice().Sheet().ConfigDataTable.at(0).vahed;
    ASSERT_GT(unitCol, 0);
    QTableView *view = grid->View();
    const QModelIndex cell = view->model()->index(0, unitCol);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->indexWidget(cell) != nullptr; }, 2000));
    auto *unit = qobject_cast<QComboBox *>(view->indexWidget(cell));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->currentText(), chosen.value(u"cmbDefVahed"_s));
}
} // namespace
