// Controls as each theme paints them: those no theme routine recolours by name (plain buttons,
// header sections, menus, Qt's own dialogs, windows made after the theme was set) included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include "ShellFakes.h"
#include "app/MainWindowWiring.h"
#include "books/Warehouse.h"
#include "books/WarehouseListModel.h"
#include "books/widgets/UnitfrmBank.h"
#include "foundation/widgets/ProgramStyle.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/QVUI.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/CellEditability.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "sheet/widgets/UnitfrmSetCells.h"
#include "shell/ads/widgets/GuardedBrowser.h"
#include "shell/ads/widgets/UnitfrmIntro.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "shell/window_api/TQVRibbonGroup.h"
#include "support/TempHome.h"
#include "toolwindows/widgets/UnitfrmRequests.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::string_literals;

namespace
{
// What a picture of a control shows: how light its ground is on average, and how many of its
// pixels stand out as text or marks would in the theme (light ones in the dark theme, dark ones
// in the light theme).
struct Look
{
    int meanLightness = 0;
    int lightestRow = 0; // the mean lightness of the lightest row: a ground that fades to light shows there
    int marks = 0;
};

Look lookOf(const QImage &picture, TQVTheme theme)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    Look look;
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        qint64 row = 0;
        for (int x = 0; x < image.width(); ++x)
        {
            const int lightness = QColor(image.pixel(x, y)).lightness();
            row += lightness;
            if (theme == TQVTheme::mtDark ? lightness > 160 : lightness < 100)
                ++look.marks;
        }
        sum += row;
        look.lightestRow = qMax(look.lightestRow, static_cast<int>(row / qMax(1, image.width())));
    }
    const qint64 count = qMax<qint64>(1, qint64(image.width()) * image.height());
    look.meanLightness = static_cast<int>(sum / count);
    return look;
}

QImage pictureOf(QWidget &widget, const QRect &area = {})
{
    QApplication::processEvents();
    return widget.grab(area.isNull() ? widget.rect() : area).toImage();
}

// With DURVAN_PICTURES set, the pictures are kept there to be looked at.
void keep(const QImage &picture, QString name, TQVTheme theme)
{
    const QString folder = qEnvironmentVariable("DURVAN_PICTURES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    name.replace(u' ', u'-').remove(u'\'');
    picture.save(folder + u'/' + name + (theme == TQVTheme::mtDark ? u"-dark.png"_s : u"-light.png"_s));
}

QIcon dotIcon()
{
    QPixmap dot(16, 16);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x88, 0xAA, 0x88));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(dot.rect().adjusted(2, 2, -2, -2));
    return QIcon(dot);
}

// How many pixels of two rows differ clearly within `area`: by more than 100 in the mean square
// of their channels. Fusion's own faint frame round a checked item's picture stays under it,
// which is why a switch looked the same on and off.
int clearlyDifferent(const QImage &one, const QImage &other, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
    {
        for (int x = area.left(); x <= area.right(); ++x)
        {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            const int red = qRed(a) - qRed(b);
            const int green = qGreen(a) - qGreen(b);
            const int blue = qBlue(a) - qBlue(b);
            count += (red * red + green * green + blue * blue) / 3 > 100 * 100;
        }
    }
    return count;
}

class ThemeControls : public ::testing::TestWithParam<TQVTheme>
{
protected:
    void SetUp() override { Durvan::SetApplicationTheme(GetParam()); }
    void TearDown() override { Durvan::SetApplicationTheme(TQVTheme::mtWhite); }

    DurvanTest::TempHome home;
};

// Each control's picture, taken in the theme the test runs in; made and painted after the theme
// was set, as windows opened later are.
TEST_P(ThemeControls, EveryControlPaintsInTheThemesColours)
{
    const TQVTheme theme = GetParam();
    QList<std::pair<QString, QImage>> pictures;

    {
        TQVDForm dialog;
        Durvan::ApplyThemeToForm(&dialog);
        auto *button = new QPushButton(u"Confirm"_s, &dialog);
        button->setGeometry(40, 60, 120, 32);
        dialog.resize(220, 120);
        dialog.show();
        pictures.append({u"a push button in a dialog"_s, pictureOf(*button)});
    }
    {
        TQVGrideModel table;
        TQVGride grid{&table};
        table.setColCount(4);
        for (int column = 1; column < 4; ++column)
            table.SetCell(column, 0, u"Column %1"_s.arg(column));
        table.UpdateColumnsCaption();
        grid.resize(600, 200);
        grid.show();
        QApplication::processEvents();
        // A section alone: the header's ground beyond its sections is the grid's.
        QHeaderView *header = grid.View()->horizontalHeader();
        const QRect section(header->sectionViewportPosition(1), 0, header->sectionSize(1), header->height());
        pictures.append({u"the invoice grid's column headers"_s, pictureOf(*header, section)});
        table.SetCell(1, 1, u"Bolts"_s);
        grid.ShowFilterList(1);
        ASSERT_NE(grid.FilterList(), nullptr);
        pictures.append({u"the grid's filter list"_s, pictureOf(*grid.FilterList())});
        grid.FilterList()->close();
    }
    {
        Durvan::Warehouse warehouse{home.filePath(u"Data.qkdf"_s)};
        warehouse.names() = Durvan::DefaultWarehouseNames();
        QAction barcode;
        TBankWindowHost host;
        host.warehouse = &warehouse;
        host.sheetId = u"SHEET1"_s;
        host.settingsPath = home.filePath(u"sheet.ini"_s);
        host.barcodeReader = &barcode;
        TfrmBank window(host);
        window.RefreshFilterSearchMenus();
        window.UpdateCaptions();
        window.resize(900, 600);
        window.show();
        auto *list = window.findChild<QTableView *>(u"lv1"_s);
        ASSERT_NE(list, nullptr);
        pictures.append({u"the warehouse list's header"_s, pictureOf(*list->horizontalHeader())});
        auto *menu = window.findChild<QMenu *>(u"pmMain"_s);
        ASSERT_NE(menu, nullptr);
        menu->popup(QPoint(100, 100));
        pictures.append({u"the warehouse window's main menu"_s, pictureOf(*menu)});
        menu->hide();
    }
    {
        TQVDForm form;
        Durvan::ApplyThemeToForm(&form);
        auto *picker = new TSolarDatePicker(&form);
        picker->setGeometry(20, 20, 160, 26);
        form.resize(300, 80);
        form.show();
        picker->Drop();
        ASSERT_NE(picker->SolarCalendar(), nullptr);
        pictures.append({u"the month calendar a date field drops"_s, pictureOf(*picker->SolarCalendar())});
        picker->Close();
    }
    {
        QMessageBox box(QMessageBox::Warning, u"Durvan"_s, u"A message with a button under it"_s, QMessageBox::Ok);
        box.show();
        pictures.append({u"a message box of Qt's own"_s, pictureOf(box)});
    }
    {
        QFileDialog files(nullptr, u"Open"_s, home.path());
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.show();
        pictures.append({u"a file dialog of Qt's own"_s, pictureOf(files)});
    }
    {
        TfrmRequests wizard{TRequestsHost{}};
        wizard.SetWizardPages({TRequestPages::rpDarkMode, TRequestPages::rpUserRootFolder});
        wizard.show();
        pictures.append({u"the first-run wizard's page"_s, pictureOf(wizard)});
    }
    {
        QMenu menu;
        ProgramStyle style(u"Fusion"_s);
        menu.setStyle(&style);
        QAction *checked = menu.addAction(dotIcon(), u"A switch that is on"_s);
        checked->setCheckable(true);
        checked->setChecked(true);
        menu.popup(QPoint(100, 100));
        pictures.append({u"a menu's checked item"_s, pictureOf(menu, menu.actionGeometry(checked))});
        menu.hide();
    }

    {
        // A hint shown over a ribbon button, whose style sheet reaches the hint, and one over a
        // control with none; the desktop gave hints a light ground of its own before the theme
        // was set, as a desktop theme does.
        QToolTip::setPalette(QPalette(Qt::black, QColor(0xFF, 0xFF, 0xDC)));
        Durvan::SetApplicationTheme(theme);
        TQVRibbon ribbon;
        ribbon.setDark(theme == TQVTheme::mtDark);
        QAction save(u"ذخیره"_s);
        save.setToolTip(u"ذخیره فاکتور جاری (Ctrl+S)"_s);
        QToolButton *button =
            ribbon.addGroup(ribbon.addPage(u"tsHome"_s, u"خانه"_s), u"فاکتور"_s)->addLargeButton(&save);
        QLineEdit plain;
        plain.setToolTip(u"یک راهنمای کوتاه"_s);
        ribbon.resize(600, 140);
        ribbon.show();
        plain.show();
        for (QWidget *over : {static_cast<QWidget *>(button), static_cast<QWidget *>(&plain)})
        {
            QToolTip::showText(over->mapToGlobal(over->rect().center()), over->toolTip(), over);
            QWidget *hint = nullptr;
            for (QWidget *shown : QApplication::topLevelWidgets())
                if (shown->inherits("QTipLabel") && shown->isVisible())
                    hint = shown;
            ASSERT_NE(hint, nullptr);
            // Within its frame, which is drawn in a light line in both themes.
            pictures.append({over == button ? u"a ribbon button's hint"_s : u"a control's hint"_s,
                             pictureOf(*hint, hint->rect().adjusted(2, 2, -2, -2))});
            QToolTip::hideText();
        }
    }

    for (const auto &[name, picture] : pictures)
    {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(picture.isNull());
        keep(picture, name, theme);
        const Look look = lookOf(picture, theme);
        if (theme == TQVTheme::mtDark)
            EXPECT_LT(look.lightestRow, 150) << "a light control in the dark theme";
        else
            EXPECT_GT(look.meanLightness, 120) << "a dark control in the light theme";
        EXPECT_GT(look.marks, 10) << "no text or mark that stands out from the ground";
    }
}

// The wizard is where the theme is chosen: picking the dark one darkens the wizard at once.
TEST_P(ThemeControls, WizardFollowsTheThemeItChooses)
{
    const bool dark = GetParam() == TQVTheme::mtDark;
    Durvan::SetApplicationTheme(dark ? TQVTheme::mtWhite : TQVTheme::mtDark);
    TRequestsHost host;
    host.SetDarkMode = [](bool chosen) { Durvan::SetApplicationTheme(chosen ? TQVTheme::mtDark : TQVTheme::mtWhite); };
    TfrmRequests wizard{host};
    wizard.SetWizardPages({TRequestPages::rpDarkMode, TRequestPages::rpUserRootFolder});
    wizard.show();
    auto *choice = wizard.findChild<QRadioButton *>(dark ? u"rbDark"_s : u"rbLight"_s);
    ASSERT_NE(choice, nullptr);
    QTest::mouseClick(choice, Qt::LeftButton);
    const Look look = lookOf(pictureOf(wizard), GetParam());
    if (dark)
        EXPECT_LT(look.lightestRow, 150);
    else
        EXPECT_GT(look.meanLightness, 150);
}

// The contrast ratio of two colours as the web's accessibility guidelines measure it: 4.5 and
// more reads as text.
double contrast(const QColor &one, const QColor &other)
{
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return qMax(a, b) / qMin(a, b);
}

// The intro window's links take their colour when the page is read: it must read on the page.
TEST_P(ThemeControls, IntroLinkReadsOnThePage)
{
    TfrmIntro intro(nullptr, {}, QUrl());
    intro.browser()->showPage(
        u"<html><body><p>Help is <a href=\"https://example.org/\">online</a>.</p></body></html>"_s, QUrl(), QUrl());
    QColor link;
    for (QTextBlock block = intro.browser()->document()->begin(); block.isValid(); block = block.next())
    {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
        {
            if (fragment.fragment().charFormat().isAnchor())
                link = fragment.fragment().charFormat().foreground().color();
        }
    }
    ASSERT_TRUE(link.isValid());
    const QColor page = intro.browser()->viewport()->palette().color(QPalette::Base);
    EXPECT_GE(contrast(link, page), 4.5) << link.name().toStdString() << " on " << page.name().toStdString();
}

// A checkable item with a picture shows whether it is on: Fusion ticks only items without one.
TEST_P(ThemeControls, CheckedAndUncheckedMenuItemsPaintDifferently)
{
    ProgramStyle style(u"Fusion"_s);
    for (const bool withPicture : {true, false})
    {
        for (const bool exclusive : {false, true})
        {
            SCOPED_TRACE((withPicture ? "with a picture, "s : "without one, "s)
                         + (exclusive ? "one of a group"s : "a switch"s));
            QMenu menu;
            menu.setStyle(&style);
            // The program's direction: the state is shown at the right end of the row.
            menu.setLayoutDirection(Qt::RightToLeft);
            QActionGroup group(&menu);
            group.setExclusive(exclusive);
            QList<QAction *> items;
            for (const bool on : {true, false})
            {
                // The same text and picture, so only the state can tell the two rows apart.
                QAction *item = withPicture ? menu.addAction(dotIcon(), u"Show the row colours"_s)
                                            : menu.addAction(u"Show the row colours"_s);
                item->setCheckable(true);
                if (exclusive)
                    group.addAction(item);
                item->setChecked(on);
                items.append(item);
            }
            menu.popup(QPoint(100, 100));
            const QImage on = pictureOf(menu, menu.actionGeometry(items.at(0)));
            const QImage off = pictureOf(menu, menu.actionGeometry(items.at(1)));
            keep(on, u"menu on %1 %2"_s.arg(int(withPicture)).arg(int(exclusive)), GetParam());
            keep(off, u"menu off %1 %2"_s.arg(int(withPicture)).arg(int(exclusive)), GetParam());
            menu.hide();
            ASSERT_EQ(on.size(), off.size());
            const int column = on.height() + 8;
            EXPECT_GE(clearlyDifferent(on, off, QRect(on.width() - column, 2, column - 2, on.height() - 4)), 8);
        }
    }
}

// The cells the user cannot write into (computed columns) lie on grounds of their own: on either
// band, every one of them stands apart from every editable cell, on the same side.
TEST_P(ThemeControls, ComputedCellsStandApartFromEditableOnes)
{
    const bool dark = GetParam() == TQVTheme::mtDark;
    FreshSettingsFolder();
    Invoice invoice;
    Durvan::TStartupState state;
    FakePrompts prompts;
    const std::unique_ptr<TfrmDurvanMain> madeWindow = MakeMainWindow(TShellServices{}, invoice, state, prompts).window;
    TfrmDurvanMain &window = *madeWindow;
    if (window.actions().actDarkMode->isChecked() != dark)
        window.actions().actDarkMode->trigger();
    ASSERT_EQ(Durvan::CurrentTheme(), GetParam());
    ASSERT_TRUE(window.LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    TQVGride *grid = window.gridTabs()->Gride(0);
    ASSERT_NE(grid, nullptr);
    const TConfigDataTable &config = invoice.Sheet().ConfigDataTable.at(0);
    const TQVGride::Colors &colours = grid->ThemeColors();
    QList<int> editable;
    QList<int> computed;
    for (int col = 1; col < grid->Model()->ColCount(); ++col)
    {
        const bool calc = config.ColumnsType.value(col, TColumnType::ctNormal) == TColumnType::ctCalc;
        const bool writable = Durvan::ColumnEditable(config, *grid->Model(), col);
        if (!calc && !writable)
            continue;
        for (const QColor &band : {colours.band1, colours.band2})
        {
            const TQVGrideCellLook look = grid->CellLook(col, 1, TQVGrideCellLook{band, colours.text, false, false});
            (calc ? computed : editable).append(look.brush.lightness());
        }
    }
    ASSERT_FALSE(computed.isEmpty());
    ASSERT_FALSE(editable.isEmpty());
    const auto [leastComputed, mostComputed] = std::minmax_element(computed.begin(), computed.end());
    const auto [leastEditable, mostEditable] = std::minmax_element(editable.begin(), editable.end());
    // Light: computed below every editable ground; dark: above every one.
    const int gap = dark ? *leastComputed - *mostEditable : *leastEditable - *mostComputed;
    EXPECT_GE(gap, 8) << "computed " << *leastComputed << ".." << *mostComputed << ", editable " << *leastEditable
                      << ".." << *mostEditable;
}

// A button that the keyboard focus reaches by Tab shows a frame round it that stands out from the
// same button without the focus: a keyboard user sees which button Enter or Space presses.
TEST_P(ThemeControls, AFocusedButtonShowsAClearFrame)
{
    ProgramStyle style(u"Fusion"_s);
    // A button must change at least all round its edge; a box or a radio button, which frames
    // only its text, half round that.
    const auto edge = [](const QWidget &button) { return 2 * (button.width() + button.height()); };
    const auto textFrame = [&style](const QWidget &button) {
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = static_cast<const QAbstractButton &>(button).text();
        const QRect frame = style.subElementRect(QStyle::SE_CheckBoxFocusRect, &option, &button);
        return frame.width() + frame.height();
    };
    struct Case
    {
        const char *name;
        std::function<QWidget *(QWidget &window)> make;
        std::function<int(const QWidget &button)> least;
    };
    const QList<Case> cases = {
        {"a push button",
         [&style](QWidget &window) {
             auto *button = new QPushButton(u"Confirm"_s, &window);
             button->setStyle(&style);
             return button;
         },
         edge},
        {"a colour button",
         [](QWidget &window) {
             auto *button = new TQVColorButton(&window);
             button->setCaption(u"Next"_s);
             return button;
         },
         edge},
        {"a check box",
         [&style](QWidget &window) {
             auto *box = new QCheckBox(u"Show the row colours"_s, &window);
             box->setStyle(&style);
             return box;
         },
         textFrame},
    };
    for (const Case &row : cases)
    {
        SCOPED_TRACE(row.name);
        TQVDForm window;
        Durvan::ApplyThemeToForm(&window);
        auto *before = new QLineEdit(&window);
        before->setGeometry(10, 10, 100, 26);
        QWidget *button = row.make(window);
        button->setGeometry(10, 50, 120, 34);
        window.resize(200, 110);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::OtherFocusReason);
        const QImage without = pictureOf(*button);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus());
        const QImage with = pictureOf(*button);
        keep(with, u"focused %1"_s.arg(QString::fromLatin1(row.name)), GetParam());
        EXPECT_GE(clearlyDifferent(without, with, without.rect()), row.least(*button));
    }
    // The first-run wizard's button that leads on.
    TfrmRequests wizard{TRequestsHost{}};
    wizard.SetWizardPages({TRequestPages::rpDarkMode, TRequestPages::rpUserRootFolder});
    wizard.show();
    wizard.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    auto *next = wizard.findChild<TQVColorButton *>(u"btnNext"_s);
    ASSERT_NE(next, nullptr);
    const QImage without = pictureOf(*next);
    for (int tab = 0; tab < 20 && !next->hasFocus(); ++tab)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &wizard, Qt::Key_Tab);
    ASSERT_TRUE(next->hasFocus());
    const QImage with = pictureOf(*next);
    keep(with, u"focused wizard next"_s, GetParam());
    EXPECT_GE(clearlyDifferent(without, with, without.rect()), 2 * (next->width() + next->height()));
}

// A ticked box or a chosen radio button reads at a glance: the mark stands out from the box it is
// drawn in as text does.
TEST_P(ThemeControls, ATickReadsOnItsBox)
{
    ProgramStyle style(u"Fusion"_s);
    for (const bool radio : {false, true})
    {
        SCOPED_TRACE(radio ? "a radio button" : "a check box");
        TQVDForm window;
        Durvan::ApplyThemeToForm(&window);
        QAbstractButton *box = radio ? static_cast<QAbstractButton *>(new QRadioButton(u"Dark"_s, &window))
                                     : new QCheckBox(u"Show the row colours"_s, &window);
        box->setStyle(&style);
        box->setChecked(true);
        box->setGeometry(10, 10, 200, 30);
        window.resize(220, 50);
        window.show();
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator =
            style.subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, box);
        const QImage picture = pictureOf(*box, indicator).convertToFormat(QImage::Format_RGB32);
        keep(picture.scaled(picture.size() * 4), radio ? u"dot"_s : u"tick"_s, GetParam());
        // The box's own ground is its most common colour near the middle; the mark, the colour
        // furthest from it.
        QHash<QRgb, int> counts;
        const QRect middle = picture.rect().adjusted(2, 2, -2, -2);
        for (int y = middle.top(); y <= middle.bottom(); ++y)
        {
            for (int x = middle.left(); x <= middle.right(); ++x)
                ++counts[picture.pixel(x, y)];
        }
        ASSERT_FALSE(counts.isEmpty());
        QRgb ground = counts.constBegin().key();
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        {
            if (it.value() > counts.value(ground))
                ground = it.key();
        }
        double best = 1.0;
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            best = qMax(best, contrast(QColor(it.key()), QColor(ground)));
        EXPECT_GE(best, 7.0) << "on " << QColor(ground).name().toStdString();
    }
}

// A button that shows only a picture shows it: the group fill's cancel button was an empty box.
TEST_P(ThemeControls, PictureButtonsShowTheirPicture)
{
    TQVGrideModel table;
    TQVGride grid{&table};
    table.setColCount(3);
    TfrmSetCells dialog(&grid);
    dialog.show();
    auto *cancel = dialog.findChild<TQVColorButton *>(u"btnCancel"_s);
    ASSERT_NE(cancel, nullptr);
    const QImage picture = pictureOf(*cancel).convertToFormat(QImage::Format_RGB32);
    keep(picture, u"group fill cancel"_s, GetParam());
    QImage face(picture.size(), QImage::Format_RGB32);
    face.fill(cancel->BackColor());
    EXPECT_GE(clearlyDifferent(picture, face, picture.rect()), 20);
    EXPECT_FALSE(cancel->toolTip().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeControls, ::testing::Values(TQVTheme::mtWhite, TQVTheme::mtDark),
                         [](const ::testing::TestParamInfo<TQVTheme> &info) {
                             return info.param == TQVTheme::mtDark ? "Dark"s : "Light"s;
                         });
} // namespace
