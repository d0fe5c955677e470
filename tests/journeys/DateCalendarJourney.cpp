// The invoice's date box is in the calendar "تاریخ میلادی" shows, whichever road set the switch, and
// a change of calendar writes the date anew from the calendar it is really in. A document kept
// with the switch off (1405/09/25) and opened with it on turned the switch off but left the box,
// and the calendar its button opens, Gregorian; switched on and off again, the box read the
// solar date as a Gregorian one and showed 784/07/03. One table of the roads that set the switch:
// each row starts the program on a fresh profile with the shipped sheet, keeps an invoice in
// each calendar, sets the switch and the box as the row says, takes its road and looks at the box,
// at the calendar its button opens and at the date after two clicks on the switch.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include "JourneyHarness.h"
#include "documents/widgets/UnitfrmTemplate.h"
#include "explorer/qvxFilePreview.h"
#include "explorer/widgets/qvxFolderView.h"
#include "foundation/SolarCalendarPackage.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/Invoice.h"
#include "shell/MainWindowLogic.h"
#include "shell/OptionsValues.h"
#include "shell/ShellDocument.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;
using enum Journey::ShippedGoodsColumn;

// One day in both calendars, and another one the box shows before a road brings that day.
const QString SOLAR_DAY = u"1405/09/25"_s;
const QString GREGORIAN_DAY = u"2026/12/16"_s;
const QString SOLAR_OTHER_DAY = u"1404/01/01"_s;
const QString GREGORIAN_OTHER_DAY = u"2025/03/21"_s;

TDateKind kindOf(bool gregorian)
{
    return gregorian ? TDateKind::dkGregorian : TDateKind::dkSolar;
}

QString dayIn(bool gregorian, const QString &solar, const QString &gregorianText)
{
    return gregorian ? gregorianText : solar;
}

class DateCalendarJourney;

struct Road
{
    const char *name;
    // The switch and the box before the road (the box's date in that calendar).
    bool gregorianBefore;
    QString dateBefore;
    std::function<void(DateCalendarJourney &)> run;
    // The switch after the road, and the day the box then shows (today when empty).
    bool gregorianAfter;
    QString solarAfter;
    QString gregorianAfterText;
};

void PrintTo(const Road &road, std::ostream *out)
{
    *out << road.name;
}

class DateCalendarJourney : public JourneyTest, public ::testing::WithParamInterface<Road>
{
public:
    static QList<Road> roads();

    // Where the invoices are kept: the customers' folder, which the files tab shows.
    QString customersFile(const QString &name) const
    {
        return QDir::cleanPath(window().options().CustomersRootFolder()) + u'/' + name;
    }
    QString solarFile() const { return customersFile(u"solar.qkf"_s); }
    QString gregorianFile() const { return customersFile(u"gregorian.qkf"_s); }

    TSolarDatePicker *dateBox() const { return window().findChild<TSolarDatePicker *>(u"txtDate"_s); }
    bool switchOn() const { return actions().actMiladiDate->isChecked(); }

    // The switch as the user clicks it on the ribbon.
    void setSwitch(bool on)
    {
        if (switchOn() != on)
            trigger(actions().actMiladiDate);
        ASSERT_EQ(switchOn(), on);
    }

    void showDate(const QString &date)
    {
        dateBox()->setText(date);
        settle();
        ASSERT_EQ(invoice().Date(), date);
    }

    // An invoice of one line dated `date` in that calendar, kept under `path`.
    void keepInvoice(const QString &path, bool gregorian, const QString &date)
    {
        setSwitch(gregorian);
        showDate(date);
        invoice().SetCell(0, SHARH, 1, u"دفتر ۱۰۰ برگ"_s);
        dialogs.saveNames = {path};
        trigger(actions().acSaveAs);
        ASSERT_TRUE(QFile::exists(path)) << dialogs.messages.join(u'|').toStdString();
        const Journey::DocumentReadBack kept = readDocument(path);
        ASSERT_EQ(kept.value(u"@Date"_s), date);
        ASSERT_EQ(kept.value(u"@MiladiDate"_s), gregorian ? u"true"_s : u"false"_s);
    }

    // Ctrl+O, "خیر" to the question about the changes, and the file chosen.
    void openWithCtrlO(const QString &path)
    {
        dialogs.answers = {IDurvanDocumentUi::Answer::No};
        dialogs.openNames = {path};
        press(Qt::Key_O, Qt::ControlModifier);
        settle();
        ASSERT_EQ(window().document().FileName(), path);
    }

    // The program started again, with `file` as its argument when one is given.
    void startAgainWith(const QString &file)
    {
        stopProgram();
        ASSERT_FALSE(startProgram(file.isEmpty() ? QStringList() : QStringList{file}));
        ASSERT_EQ(window().document().FileName(), file);
    }

    // The templates popup, with a template of the invoice as it is now added under `name`.
    TfrmTemplate *templatesPopup()
    {
        trigger(actions().actTemplateSelect);
        TfrmTemplate *popup = nullptr;
        (void)QTest::qWaitFor([&] { return (popup = window().findChild<TfrmTemplate *>()) && popup->isVisible(); },
                              5000);
        return popup;
    }
    void keepTemplate(const QString &name, bool gregorian)
    {
        setSwitch(gregorian);
        TfrmTemplate *popup = templatesPopup();
        ASSERT_NE(popup, nullptr);
        popup->findChild<QLineEdit *>(u"edtNewName"_s)->setText(name);
        QTest::mouseClick(popup->findChild<QPushButton *>(u"btnAdd"_s), Qt::LeftButton);
        ASSERT_TRUE(popup->list()->names().contains(name));
        popup->hide();
        activateMainWindow();
        settle();
    }
    void takeTemplate(const QString &name, const QString &button)
    {
        TfrmTemplate *popup = templatesPopup();
        ASSERT_NE(popup, nullptr);
        auto *list = popup->findChild<QListWidget *>(u"lstTemplates"_s);
        list->setCurrentRow(static_cast<int>(popup->list()->names().indexOf(name)));
        QTest::mouseClick(popup->findChild<QPushButton *>(button), Qt::LeftButton);
        activateMainWindow();
        settle();
    }

    // The box shows `date` in the calendar the switch names, and its button opens the calendar of
    // that day.
    void expectShown(bool gregorian, const QString &date)
    {
        SCOPED_TRACE(date.toStdString());
        EXPECT_EQ(switchOn(), gregorian);
        TSolarDatePicker *box = dateBox();
        EXPECT_EQ(box->DateKind(), kindOf(gregorian));
        EXPECT_EQ(box->text(), date);
        EXPECT_EQ(invoice().Date(), date);
        EXPECT_EQ(invoice().HeaderValue(u"MiladiDate"_s), gregorian ? u"true"_s : u"false"_s);

        QTest::mouseClick(box->button(), Qt::LeftButton);
        settle();
        TCustomSolarCalendar *calendar = box->SolarCalendar();
        ASSERT_TRUE(calendar && calendar->isVisible()) << boxes().join(u'|').toStdString();
        EXPECT_EQ(calendar->DateKind(), kindOf(gregorian));
        EXPECT_EQ(QString(u"%1/%2/%3"_s)
                      .arg(calendar->shownYear(), 4, 10, QChar(u'0'))
                      .arg(calendar->shownMonth(), 2, 10, QChar(u'0'))
                      .arg(calendar->shownDay(), 2, 10, QChar(u'0')),
                  date);
        box->Close();
        settle();
    }
};

QString todayIn(bool gregorian)
{
    const QDate today = QDate::currentDate();
    return gregorian ? today.toString(u"yyyy/MM/dd"_s) : Durvan::SolarDateText(today);
}

QList<Road> DateCalendarJourney::roads()
{
    using J = DateCalendarJourney;
    return {
        {"OpenSolarFileWithGregorianOn", true, GREGORIAN_OTHER_DAY, [](J &j) { j.openWithCtrlO(j.solarFile()); }, false,
         SOLAR_DAY, GREGORIAN_DAY},
        {"OpenGregorianFileWithGregorianOff", false, SOLAR_OTHER_DAY, [](J &j) { j.openWithCtrlO(j.gregorianFile()); },
         true, SOLAR_DAY, GREGORIAN_DAY},
        {"RecentSolarFileWithGregorianOn", true, GREGORIAN_OTHER_DAY,
         [](J &j) {
             j.dialogs.answers = {IDurvanDocumentUi::Answer::No};
             auto *recents = j.window().findChild<QMenu *>(u"mnuRecents"_s);
             ASSERT_NE(recents, nullptr);
             for (QAction *entry : recents->actions())
             {
                 if (entry->text().contains(u"solar"_s))
                 {
                     entry->trigger();
                     break;
                 }
             }
             j.settle();
             ASSERT_EQ(j.window().document().FileName(), j.solarFile());
         },
         false, SOLAR_DAY, GREGORIAN_DAY},
        {"FilesTabGregorianFileWithGregorianOff", false, SOLAR_OTHER_DAY,
         [](J &j) {
             j.window().ShowPage(IMainWindow::tsExplorer);
             auto *view = dynamic_cast<TQVXFolderView *>(j.window().explorerPage()->folderView());
             ASSERT_NE(view, nullptr);
             TQVXFilePreview *tile = nullptr;
             (void)QTest::qWaitFor(
                 [&] {
                     for (TQVXFilePreview *item : view->Items())
                     {
                         if (item->FFileName == u"gregorian.qkf"_s)
                             tile = item;
                     }
                     return tile != nullptr;
                 },
                 5000);
             ASSERT_NE(tile, nullptr);
             j.dialogs.answers = {IDurvanDocumentUi::Answer::No};
             QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->VisualRect(tile).center());
             j.settle();
             ASSERT_EQ(j.window().document().FileName(), j.gregorianFile());
         },
         true, SOLAR_DAY, GREGORIAN_DAY},
        // A file given to the program, as the file manager gives it: the sheet comes with the
        // switch kept on, the file turns it off.
        {"CommandLineSolarFileWithGregorianKept", true, GREGORIAN_OTHER_DAY,
         [](J &j) { j.startAgainWith(j.solarFile()); }, false, SOLAR_DAY, GREGORIAN_DAY},
        {"CommandLineGregorianFileWithSolarKept", false, SOLAR_OTHER_DAY,
         [](J &j) { j.startAgainWith(j.gregorianFile()); }, true, SOLAR_DAY, GREGORIAN_DAY},
        // The sheet loaded with the switch it keeps: today, in the kept calendar.
        {"SheetLoadedWithGregorianKept", true, GREGORIAN_OTHER_DAY, [](J &j) { j.startAgainWith(QString()); }, true,
         QString(), QString()},
        // A new invoice from a template: the sheet's today, written in the template's calendar.
        {"NewFromGregorianTemplateWithGregorianOff", false, SOLAR_DAY,
         [](J &j) { j.takeTemplate(u"میلادی"_s, u"btnOpen"_s); }, true, QString(), QString()},
        // A template taken into the invoice keeps the invoice's date, written in its calendar.
        {"GregorianTemplateTakenInWithGregorianOff", false, SOLAR_DAY,
         [](J &j) { j.takeTemplate(u"میلادی"_s, u"btnAppend"_s); }, true, SOLAR_DAY, GREGORIAN_DAY},
        {"SolarTemplateTakenInWithGregorianOn", true, GREGORIAN_DAY,
         [](J &j) { j.takeTemplate(u"خورشیدی"_s, u"btnAppend"_s); }, false, SOLAR_DAY, GREGORIAN_DAY},
        {"NewInvoiceAfterASolarFileWithGregorianOn", true, GREGORIAN_OTHER_DAY,
         [](J &j) {
             j.openWithCtrlO(j.solarFile());
             j.press(Qt::Key_N, Qt::ControlModifier);
             j.settle();
             ASSERT_TRUE(j.window().document().FileName().isEmpty());
         },
         false, QString(), QString()},
        {"OptionsOkWithGregorianOff", false, SOLAR_DAY,
         [](J &j) {
             const bool shown = Journey::whileModal<TfrmOptions>(
                 [&j] { j.trigger(j.actions().actShowOptionsForm); },
                 [](TfrmOptions &options) {
                     options.pageList()->setCurrentRow(
                         options.pageStack()->indexOf(options.findChild<QWidget *>(u"tsGeneral"_s)));
                     auto *check = options.pageStack()->currentWidget()->findChild<QCheckBox *>(u"chk_actMiladiDate"_s);
                     ASSERT_NE(check, nullptr);
                     QStyleOptionButton look;
                     look.initFrom(check);
                     const QRect tick = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &look, check);
                     QTest::mouseClick(check, Qt::LeftButton, {}, tick.center());
                     ASSERT_TRUE(check->isChecked());
                     QTest::mouseClick(options.findChild<QPushButton *>(u"btnOK"_s), Qt::LeftButton);
                 });
             ASSERT_TRUE(shown);
             j.settle();
         },
         true, SOLAR_DAY, GREGORIAN_DAY},
        // The box has no calendar switch of its own: Ctrl+Enter in it leaves the invoice's calendar.
        {"CtrlEnterInTheDateBoxWithGregorianOff", false, SOLAR_DAY,
         [](J &j) {
             j.dateBox()->setFocus();
             j.settle();
             j.press(Qt::Key_Return, Qt::ControlModifier, j.dateBox());
             j.settle();
         },
         false, SOLAR_DAY, GREGORIAN_DAY},
    };
}

TEST_P(DateCalendarJourney, TheDateBoxIsInTheSwitchsCalendarAndConvertsFromIt)
{
    const Road &road = GetParam();
    ASSERT_FALSE(startProgram());
    ASSERT_FALSE(switchOn()) << "the shipped sheet starts in solar dates";
    ASSERT_TRUE(QDir().mkpath(customersFile(QString())));
    keepInvoice(gregorianFile(), true, GREGORIAN_DAY);
    ASSERT_FALSE(HasFailure());
    keepInvoice(solarFile(), false, SOLAR_DAY);
    ASSERT_FALSE(HasFailure());
    keepTemplate(u"میلادی"_s, true);
    keepTemplate(u"خورشیدی"_s, false);
    ASSERT_FALSE(HasFailure());
    // A new invoice, so the road's file is not the one open.
    dialogs.answers = {IDurvanDocumentUi::Answer::No};
    press(Qt::Key_N, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(window().document().FileName().isEmpty());

    setSwitch(road.gregorianBefore);
    showDate(road.dateBefore);
    ASSERT_FALSE(HasFailure());
    const qsizetype boxesBefore = boxes().size();
    road.run(*this);
    ASSERT_FALSE(HasFailure());
    const bool gregorian = road.gregorianAfter;
    const QString solar = road.solarAfter.isEmpty() ? todayIn(false) : road.solarAfter;
    const QString gregorianText = road.gregorianAfterText.isEmpty() ? todayIn(true) : road.gregorianAfterText;
    expectShown(gregorian, dayIn(gregorian, solar, gregorianText));

    // Two clicks on the switch: the day in the other calendar, then back as it was.
    trigger(actions().actMiladiDate);
    expectShown(!gregorian, dayIn(!gregorian, solar, gregorianText));
    trigger(actions().actMiladiDate);
    expectShown(gregorian, dayIn(gregorian, solar, gregorianText));
    EXPECT_EQ(boxes().mid(boxesBefore), QStringList()) << "no box about the date";
}

INSTANTIATE_TEST_SUITE_P(EveryRoadToTheSwitch, DateCalendarJourney, ::testing::ValuesIn(DateCalendarJourney::roads()),
                         [](const ::testing::TestParamInfo<Road> &info) { return std::string(info.param.name); });
} // namespace
