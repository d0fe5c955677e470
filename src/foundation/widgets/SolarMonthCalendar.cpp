/*
 * Builds a fixed-size month calendar from a top panel, seven weekday captions, a day grid, a today
 * link, a month caption and a twelve-entry month menu, with a combo box when asked for. Its state
 * is the current year, month and day, the in and out date texts, and the grid layout derived from
 * them. setInDate and showParts set that state, then fillMonth recomputes the layout and repaints
 * the grid. setDateKind converts the shown date to the other calendar and lays the captions out
 * again. A cell click goes through SelectCell, which can first move to the adjacent month, and
 * pickCell then writes the out date.
 */
#include "foundation/widgets/SolarMonthCalendar.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include "foundation/CalendarControlTexts.h"
#include "foundation/SolarDatePickerRules.h"
#include "foundation/SolarMonthGrid.h"
#include "foundation/widgets/SolarCalendarParts.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::CalendarTexts;
using Word = TPublicUtils::Word;

namespace
{
// Takes a pointer to one member of the chrome, so each caller picks one colour of the current
// theme and gets it back as a QColor.
QColor chromeColor(TColor Durvan::SolarCalendarChrome::*part)
{
    return Durvan::colorFromTColor(Durvan::CalendarChrome(Durvan::CurrentTheme()).*part);
}
// The grid spans y 50 to 146 and 217 pixels across. The footer row sits below it at y 148, 22
// pixels high.
constexpr int GRID_TOP = 50;
constexpr int GRID_WIDTH = 217;
constexpr int GRID_HEIGHT = 96;
constexpr int FOOT_TOP = 148;
constexpr int FOOT_HEIGHT = 22;

// Any kind other than solar maps to solar.
TDateKind otherKind(TDateKind kind)
{
    return kind == TDateKind::dkSolar ? TDateKind::dkGregorian : TDateKind::dkSolar;
}

QString withValue(const char16_t *pattern, const QString &value)
{
    // Every "%s" in the pattern is replaced, not just the first.
    return QString::fromUtf16(pattern).replace(u"%s"_s, value);
}
} // namespace

TCustomSolarCalendar::TCustomSolarCalendar(QWidget *parent) : QWidget(parent)
{
    setFixedSize(CALENDAR_WIDTH, CALENDAR_HEIGHT);
    QFont font(u"Vazir"_s);
    font.setPixelSize(11);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, chromeColor(&Durvan::SolarCalendarChrome::ground));
    palette.setColor(QPalette::WindowText, chromeColor(&Durvan::SolarCalendarChrome::text));
    setPalette(palette);
    setAutoFillBackground(true);

    // The top panel must exist before colorsChanged, which reads its year label.
    FTopPanel = new TSolarTopPanel(this);
    FTopPanel->setGeometry(0, 0, CALENDAR_WIDTH, TSolarTopPanel::PANEL_HEIGHT);
    for (int i = 0; i < 7; ++i)
    {
        FWeekDays[i] = new QLabel(this);
        FWeekDays[i]->setAlignment(Qt::AlignCenter);
    }
    FGrid = new TSolarGrid(this);
    FGrid->setGeometry(0, GRID_TOP, GRID_WIDTH, GRID_HEIGHT);
    auto *today = new TSolarLinkLabel(this);
    today->setObjectName(u"FToDay"_s);
    QFont underlined = font;
    underlined.setUnderline(true);
    today->setFont(underlined);
    today->setHoverColors(chromeColor(&Durvan::SolarCalendarChrome::link),
                          chromeColor(&Durvan::SolarCalendarChrome::linkHover),
                          chromeColor(&Durvan::SolarCalendarChrome::linkAfter));
    connect(today, &TSolarLinkLabel::clicked, this, &TCustomSolarCalendar::GotoToday);
    FToDay = today;
    FMonth = new QLabel(this);
    FMonth->setObjectName(u"FMonth"_s);
    QPalette navy = FMonth->palette();
    navy.setColor(QPalette::WindowText, chromeColor(&Durvan::SolarCalendarChrome::link));
    FMonth->setPalette(navy);

    FMenu = new QMenu(this);
    auto *group = new QActionGroup(FMenu);
    // Twelve checkable actions in one exclusive group, so checking one unchecks the rest.
    // updateMonthChooser and fillMonth address them as actions.at(month - 1), so they must exist
    // before colorsChanged runs.
    for (int month = 1; month <= 12; ++month)
    {
        QAction *action = FMenu->addAction(QString());
        action->setCheckable(true);
        action->setActionGroup(group);
        connect(action, &QAction::triggered, this, [this, month] { chooseMonth(month); });
    }

    FMiladi = TPublicUtils::FillDate(TDateKind::dkGregorian);
    FSolar = TPublicUtils::FillDate(TDateKind::dkSolar);
    // colorsChanged ends in layoutForKind, which fills every caption before the first date is
    // shown.
    colorsChanged();
    setInDate(FSolar);
}

TCustomSolarCalendar::~TCustomSolarCalendar() = default;

QWidget *TCustomSolarCalendar::grid() const
{
    return FGrid;
}

QRect TCustomSolarCalendar::cellRect(int col, int row) const
{
    const int w = TSolarGrid::SGr_DefaultColWidth;
    const int h = TSolarGrid::SGr_DefaultRowHeight;
    // The Gregorian layout counts columns from the left with a 4-pixel inset, and the solar one
    // mirrors from the grid's right edge. With a column width w, solar column 0 starts at 217 - w
    // - 4 and Gregorian column 0 starts at 4.
    const int left = FDateKind == TDateKind::dkGregorian ? col * w + 4 : GRID_WIDTH - (col + 1) * w - 4;
    return {left, row * h, w, h};
}

void TCustomSolarCalendar::setMonthObject(TMonthObject value)
{
    FMonthObject = value;
    updateMonthChooser();
    fillMonth();
}

void TCustomSolarCalendar::setShowToDay(bool value)
{
    FShowToDay = value;
    FToDay->setVisible(value);
}

void TCustomSolarCalendar::setVisibleLayoutSwitch(bool value)
{
    FVisibleLayoutSwitch = value;
    FTopPanel->button(TButtonType::btLayout)->setVisible(value);
}

void TCustomSolarCalendar::setEnableYearButtons(bool value)
{
    FEnableYearButtons = value;
    FTopPanel->SetYearButton(value);
}

void TCustomSolarCalendar::setEnableYearMonth(bool value)
{
    FEnableYearMonth = value;
    FTopPanel->SetMonthButton(value);
}

void TCustomSolarCalendar::setButtonStyle(TButtonStyle value)
{
    FButtonStyle = value;
    // The selection is drawn with a radius of 8 for the round style and with square corners
    // otherwise.
    FRoundSelect = value == TButtonStyle::bsRound ? 8 : 0;
    FGrid->update();
}

void TCustomSolarCalendar::colorsChanged()
{
    // Ends in layoutForKind, so the holiday caption picks up a changed ColorVacationDay as well.
    QPalette palette = FTopPanel->yearLabel()->palette();
    palette.setColor(QPalette::WindowText, yearLabelColor());
    FTopPanel->yearLabel()->setPalette(palette);
    layoutForKind();
}

QString TCustomSolarCalendar::Today() const
{
    return TPublicUtils::FillDate(TDateKind::dkSolar);
}

QString TCustomSolarCalendar::About() const
{
    return QString::fromUtf16(Texts::ABOUT);
}

void TCustomSolarCalendar::layoutForKind()
{
    const bool solar = FDateKind == TDateKind::dkSolar;
    FGrid->setLayoutDirection(solar ? Qt::RightToLeft : Qt::LeftToRight);
    // Each name stands over its own column.
    for (int col = 0; col < 7; ++col)
    {
        QLabel *label = FWeekDays[col];
        // The solar layout shifts the weekday by one: column 0 gets weekday 1 and column 6 gets
        // weekday 0. The Gregorian layout uses the column number directly.
        label->setText(TPublicUtils::ShortWeekDayName(FDateKind, solar ? (col + 1) % 7 : col));
        const QRect cell = cellRect(col, 0);
        // Each caption is 2 pixels wider than its cell on each side.
        label->setGeometry(cell.x() - 2, 30, cell.width() + 4, 18);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, col == Durvan::HolidayColumn(FDateKind)
                                                   ? ColorVacationDay()
                                                   : chromeColor(&Durvan::SolarCalendarChrome::weekDay));
        label->setPalette(palette);
    }
    FTopPanel->Panel_Set_Object_Mode();
    updateTodayLink();
    updateMonthChooser();
    updateYearLabel(true);
    fillMonth();
}

void TCustomSolarCalendar::updateTodayLink()
{
    const bool solar = FDateKind == TDateKind::dkSolar;
    // The link's width is the text's advance plus 4. The solar link sits at x 5, and the Gregorian
    // one sits 3 pixels from the right edge.
    const QString text = solar ? QString::fromUtf16(Texts::TODAY_LINK_SOLAR_PREFIX) + Today()
                               : withValue(Texts::TODAY_LINK_GREGORIAN, TPublicUtils::FillDate(TDateKind::dkGregorian));
    FToDay->setText(text);
    FToDay->setLayoutDirection(solar ? Qt::RightToLeft : Qt::LeftToRight);
    const int width = FToDay->fontMetrics().horizontalAdvance(text) + 4;
    FToDay->setGeometry(solar ? 5 : CALENDAR_WIDTH - width - 3, FOOT_TOP, width, FOOT_HEIGHT);
    FToDay->setVisible(FShowToDay);
}

void TCustomSolarCalendar::updateMonthChooser()
{
    const bool solar = FDateKind == TDateKind::dkSolar;
    const QList<QAction *> actions = FMenu->actions();
    // Menu captions are rewritten for the current kind on every call.
    for (int month = 1; month <= 12; ++month)
        actions.at(month - 1)->setText(TPublicUtils::ShortMonthName(FDateKind, month));
    if (FMonthObject == TMonthObject::moComboBox)
    {
        // The combo is created once and kept while the combo style lasts. Any other style deletes
        // it and shows the month caption instead.
        if (!FMonthCombo)
        {
            FMonthCombo = new QComboBox(this);
            FMonthCombo->setObjectName(u"FMonthCombo"_s);
            FMonthCombo->setMaxVisibleItems(12);
            // The activated index counts from 0, so index 0 chooses month 1.
            connect(FMonthCombo, &QComboBox::activated, this, [this](int index) { chooseMonth(index + 1); });
        }
        // The blocker keeps clear and addItem from emitting while the list is rebuilt.
        const QSignalBlocker block(FMonthCombo);
        FMonthCombo->clear();
        for (int month = 1; month <= 12; ++month)
            FMonthCombo->addItem(TPublicUtils::ShortMonthName(FDateKind, month));
        FMonthCombo->setGeometry(solar ? 135 : 2, FOOT_TOP - 1, 80, FOOT_HEIGHT + 2);
        FMonthCombo->setLayoutDirection(solar ? Qt::RightToLeft : Qt::LeftToRight);
        FMonthCombo->show();
    }
    else if (FMonthCombo)
    {
        delete FMonthCombo;
        FMonthCombo = nullptr;
    }
    FMonth->setVisible(FMonthObject != TMonthObject::moComboBox);
    // Absolute: the calendar's own side, whatever direction the form has.
    FMonth->setAlignment((solar ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    const int monthLeft = solar ? 110 : 4;
    // The solar caption runs from x 110 to 5 pixels short of the right edge, and the Gregorian one
    // starts at x 4 and is 100 pixels wide.
    FMonth->setGeometry(solar ? monthLeft : 4, FOOT_TOP, solar ? CALENDAR_WIDTH - 5 - monthLeft : 100, FOOT_HEIGHT);
}

void TCustomSolarCalendar::updateYearLabel(bool afterInDate)
{
    const QString year = QString::number(FCurrYear);
    QString text;
    if (FDateKind == TDateKind::dkGregorian)
        text = withValue(Texts::YEAR_LABEL_GREGORIAN, year);
    else if (afterInDate)
        text = withValue(Texts::YEAR_LABEL_SOLAR_SHOWN, year);
    else
        text = QString::fromUtf16(Texts::YEAR_LABEL_SOLAR_PREFIX) + year;
    QLabel *label = FTopPanel->yearLabel();
    label->setText(text);
    // The label's room between the year buttons is fixed: a face larger than the calendar was
    // drawn for shrinks until the whole caption fits.
    QFont face = font();
    constexpr int SMALLEST_PIXEL_SIZE = 8;
    int pixels = QFontInfo(face).pixelSize();
    // Shrinking stops when the label has no width yet, when the size reaches 8 pixels or when the
    // text fits. For example, an 11-pixel caption 120 pixels wide in a 100-pixel label steps down
    // to 10, then 9, and so on.
    while (label->width() > 0 && pixels > SMALLEST_PIXEL_SIZE
           && QFontMetrics(face).horizontalAdvance(text) > label->width())
        face.setPixelSize(--pixels);
    label->setFont(face);
}

void TCustomSolarCalendar::fillMonth()
{
    // The flag stays false while the layout is rebuilt and turns true once the grid can take day
    // clicks again.
    FDayClickAttached = false;
    FLayout =
        Durvan::LayoutSolarMonth(FDateKind, FCurrYear, FCurrMonth, FCurrDay, FMonthObject != TMonthObject::moNone);
    FSelCol = FLayout.selectedCol;
    FSelRow = FLayout.selectedRow;
    FMonth->setText(TPublicUtils::MonthName(FDateKind, FCurrMonth));
    FPrevMenuItem = FCurrMonth;
    const QList<QAction *> actions = FMenu->actions();
    // A month outside 1..12 leaves the menu and combo as they were. The combo index is set under a
    // blocker so chooseMonth is not triggered again.
    if (FCurrMonth >= 1 && FCurrMonth <= 12)
    {
        actions.at(FCurrMonth - 1)->setChecked(true);
        if (FMonthCombo)
        {
            const QSignalBlocker block(FMonthCombo);
            FMonthCombo->setCurrentIndex(FCurrMonth - 1);
        }
    }
    FDayClickAttached = true;
    FGrid->update();
}

void TCustomSolarCalendar::showParts(int year, int month, int day)
{
    // The parts are set first. If composing the date throws, FOutDate keeps its previous text and
    // FInDate copies it, while the grid shows the new parts.
    FCurrYear = year;
    FCurrMonth = month;
    FCurrDay = day;
    try
    {
        FOutDate = TPublicUtils::ConcatenateDate(Word(year), Word(month), Word(day), FDateKind);
    }
    catch (const Durvan::DateConversionError &)
    {
        // A Gregorian date that cannot be written stays as the parts show it.
    }
    FInDate = FOutDate;
    updateYearLabel(false);
    fillMonth();
}

void TCustomSolarCalendar::setInDate(const QString &value)
{
    // A blank value is ignored. When any parsed part is zero, FInDate keeps its old text and the
    // parts are read back from FOutDate instead.
    if (value.trimmed().isEmpty())
        return;
    Word y = 0, m = 0, d = 0;
    TPublicUtils::ResetYMD(value, y, m, d, FDateKind);
    if (y != 0 && m != 0 && d != 0)
        FInDate = value.trimmed();
    else
        TPublicUtils::ResetYMD(FOutDate, y, m, d, FDateKind);
    FCurrYear = y;
    FCurrMonth = m;
    FCurrDay = d;
    FOutDate = FInDate;
    updateYearLabel(true);
    fillMonth();
}

void TCustomSolarCalendar::setDataValue(const QVariant &value)
{
    FDataValue = value;
    // Only the display text is converted. An empty conversion leaves the shown date alone,
    // although the raw value is still stored.
    const QString text = Durvan::DataFieldDisplayText(value, FDateKind, FDataFieldType);
    if (!text.isEmpty())
        setInDate(text);
}

void TCustomSolarCalendar::setDataSource(QDataWidgetMapper *mapper, int section)
{
    // The mapper reads and writes through the DataValue property.
    mapper->addMapping(this, section, "DataValue");
}

void TCustomSolarCalendar::setDateKind(TDateKind value)
{
    if (value == FDateKind)
        return;
    // The conversion uses the old kind, and if it yields nothing, today's date in the new kind is
    // used. The kind is switched before setInDate so the text is parsed in the new calendar. Both
    // date texts are cleared, so setInDate cannot fall back to a text from the old calendar.
    QString converted = TPublicUtils::ConvertDate(FOutDate, FDateKind);
    if (converted.isEmpty())
        converted = TPublicUtils::FillDate(value);
    FDateKind = value;
    FMiladi.clear();
    FSolar.clear();
    (value == TDateKind::dkSolar ? FSolar : FMiladi) = converted;
    FOutDate.clear();
    FInDate.clear();
    setInDate(converted);
    layoutForKind();
}

void TCustomSolarCalendar::ClickLayout()
{
    // The year box is hidden before the kind flips and the layout is redrawn.
    FTopPanel->hideYearBox();
    setDateKind(otherKind(FDateKind));
    emit OnLayoutClick();
}

void TCustomSolarCalendar::GotoToday()
{
    setInDate(TPublicUtils::FillDate(FDateKind));
}

QString TCustomSolarCalendar::MonthName() const
{
    return TPublicUtils::MonthName(FDateKind, FCurrMonth);
}

QString TCustomSolarCalendar::DayName() const
{
    if (FSelCol < 0)
        return {};
    // Uses the same column-to-weekday shift as the captions. No selected column gives an empty
    // name.
    return TPublicUtils::WeekDayName(FDateKind, FDateKind == TDateKind::dkSolar ? (FSelCol + 1) % 7 : FSelCol);
}

void TCustomSolarCalendar::chooseMonth(int month)
{
    if (month < 1 || month > 12)
        return;
    // A day the chosen month lacks becomes its last day.
    const int length = TPublicUtils::DaysOfMonth(FDateKind, Word(FCurrYear), Word(month));
    showParts(FCurrYear, month, length > 0 ? std::min(FCurrDay, length) : FCurrDay);
}

void TCustomSolarCalendar::SelectCell(int ACol, int ARow, bool &CanSelect)
{
    const Durvan::SolarCellPick pick = Durvan::ClassifySolarCell(FLayout, ACol, ARow, FEnabledDays);
    // Refused and empty cells clear CanSelect and change nothing.
    if (pick == Durvan::SolarCellPick::Refused || pick == Durvan::SolarCellPick::Nothing)
    {
        CanSelect = false;
        return;
    }
    const int number = FLayout.cell(ACol, ARow).day;
    if (pick == Durvan::SolarCellPick::PreviousMonth || pick == Durvan::SolarCellPick::NextMonth)
    {
        const bool back = pick == Durvan::SolarCellPick::PreviousMonth;
        int year = FCurrYear;
        int month = FCurrMonth + (back ? -1 : 1);
        // Stepping back from month 1 gives month 12 of the previous year, and stepping forward
        // from 12 gives month 1 of the next year.
        if (month < 1)
        {
            month = 12;
            --year;
        }
        else if (month > 12)
        {
            month = 1;
            ++year;
        }
        FCurrYear = year;
        chooseMonth(month);
        // The clicked day number travels in the column argument so the same day can be found in
        // the month now shown.
        pickCell(number, 0, true);
        return;
    }
    pickCell(ACol, ARow, false);
}

void TCustomSolarCalendar::pickCell(int col, int row, bool followMonth)
{
    if (followMonth)
    {
        // `col` carries the clicked number: the same day in the month just shown.
        const std::optional<QPoint> cell = FLayout.cellOfDay(col);
        // If the new layout has no cell for that day, nothing is picked. Otherwise SelectCell runs
        // again on the found cell.
        if (!cell)
            return;
        bool canSelect = true;
        SelectCell(cell->x(), cell->y(), canSelect);
        return;
    }
    const int day = FLayout.cell(col, row).day;
    try
    {
        FOutDate = TPublicUtils::ConcatenateDate(Word(FCurrYear), Word(FCurrMonth), Word(day), FDateKind);
    }
    catch (const Durvan::DateConversionError &)
    {
        // A day that cannot be composed leaves the state and the selection untouched.
        return;
    }
    LastCol = col;
    LastRow = row;
    FGrid->setToolTip(u"%1 %2 %3"_s.arg(day).arg(MonthName()).arg(FCurrYear));
    Word y = 0, m = 0, d = 0;
    // Parsing the composed text back keeps the cached parts equal to what FOutDate says.
    TPublicUtils::ResetYMD(FOutDate, y, m, d, FDateKind);
    FCurrYear = y;
    FCurrMonth = m;
    FCurrDay = d;
    FInDate = FOutDate;
    FTopPanel->hideYearBox();
    FSelCol = col;
    FSelRow = row;
    FGrid->update();
}

void TCustomSolarCalendar::gridKey(QKeyEvent *event)
{
    // Ctrl is tested before Shift, so Ctrl+Shift+Left moves by a month.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key())
    {
    case Qt::Key_Left:
        if (ctrl)
            IncMonth(1);
        else if (shift)
            IncYear(1);
        else
            IncDay(1);
        break;
    case Qt::Key_Right:
        if (ctrl)
            DecMonth(1);
        else if (shift)
            DecYear(1);
        else
            DecDay(1);
        break;
    // Down and Up move by a whole week, which is one grid row.
    case Qt::Key_Down:
        IncDay(7);
        break;
    case Qt::Key_Up:
        DecDay(7);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit gridEnterPressed();
        break;
    default:
        // Unhandled keys are ignored and returned so they reach the parent.
        event->ignore();
        return;
    }
    event->accept();
}

TSolarMonthCalendar::TSolarMonthCalendar(QWidget *parent) : TCustomSolarCalendar(parent)
{
}

void TSolarMonthCalendar::setYear(int value)
{
    // Each setter replaces one part of OutDate (0 year, 1 month, 2 day) and feeds the result
    // through setInDate. A result that does not parse leaves the date as it was.
    setInDate(Durvan::ReplaceDatePart(OutDate(), 0, value, DateKind()));
}

int TSolarMonthCalendar::Month() const
{
    return Durvan::DatePartValue(OutDate(), 1, DateKind());
}

void TSolarMonthCalendar::setMonth(int value)
{
    setInDate(Durvan::ReplaceDatePart(OutDate(), 1, value, DateKind()));
}

int TSolarMonthCalendar::Day() const
{
    return Durvan::DatePartValue(OutDate(), 2, DateKind());
}

void TSolarMonthCalendar::setDay(int value)
{
    setInDate(Durvan::ReplaceDatePart(OutDate(), 2, value, DateKind()));
}
