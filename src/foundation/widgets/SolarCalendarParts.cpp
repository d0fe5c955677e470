/*
 * Draws and drives the header and the day grid of the month calendar. The header panel owns five
 * buttons, a clickable year label and a hidden year box. Its slots first close the year box, then
 * move the calendar by years or months and emit the calendar's navigation signals. The grid paints
 * its 7 x 6 cells from the calendar's month layout and colours, and turns mouse and key input into
 * calls on the calendar. Chrome colours are read from the current theme at each paint, so a theme
 * change shows on the next repaint.
 */
#include "foundation/widgets/SolarCalendarParts.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "foundation/CalendarControlTexts.h"
#include "foundation/SolarMonthGrid.h"
#include "foundation/widgets/SolarMonthCalendar.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::CalendarTexts;

namespace
{
// Looks up one part of the chrome through a member pointer, reading the current theme's chrome
// anew on each call.
QColor chromeColor(TColor Durvan::SolarCalendarChrome::*part)
{
    return Durvan::colorFromTColor(Durvan::CalendarChrome(Durvan::CurrentTheme()).*part);
}
// Every header button is 22 x 24; the fixed offsets in Panel_Set_Object_Mode count on these sizes.
constexpr int BUTTON_WIDTH = 22;
constexpr int BUTTON_HEIGHT = 24;
} // namespace

TSolarButton::TSolarButton(TButtonType type, QWidget *parent) : QWidget(parent), m_type(type)
{
    setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    setCursor(Qt::PointingHandCursor);
}

// A raised letter is drawn 2 pixels higher; Panel_Set_Object_Mode raises it for the Gregorian
// kind.
void TSolarButton::setLetter(const QString &letter, bool raised)
{
    m_letter = letter;
    m_raised = raised;
    update();
}

void TSolarButton::setPenColor(const QColor &color)
{
    m_pen = color;
    update();
}

// The hover colour shows only while the pointer is over an enabled button; a disabled button draws
// its letter or outline and fill in the disabled colour.
void TSolarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), chromeColor(m_hover && isEnabled() ? &Durvan::SolarCalendarChrome::headerHover
                                                                : &Durvan::SolarCalendarChrome::header));
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_type == TButtonType::btLayout)
    {
        painter.setPen(isEnabled() ? m_pen : chromeColor(&Durvan::SolarCalendarChrome::disabled));
        painter.drawText(rect().translated(0, m_raised ? -2 : 0), Qt::AlignCenter, m_letter);
        return;
    }
    // Next buttons point left and prior buttons right; month buttons take the month arrow colour,
    // year buttons the year arrow colour.
    const bool pointsLeft = m_type == TButtonType::btNextYear || m_type == TButtonType::btNextMonth;
    const bool month = m_type == TButtonType::btNextMonth || m_type == TButtonType::btPriorMonth;
    QColor fill =
        chromeColor(month ? &Durvan::SolarCalendarChrome::monthArrow : &Durvan::SolarCalendarChrome::yearArrow);
    if (!isEnabled())
        fill = chromeColor(&Durvan::SolarCalendarChrome::disabled);
    // At 22 x 24, cx = 11 and cy = 12, so a left-pointing triangle has its tip at (8, 12) and its
    // base at x = 13, from y = 7 to 17.
    const qreal cx = width() / 2.0;
    const qreal cy = height() / 2.0;
    QPainterPath path;
    if (pointsLeft)
    {
        path.moveTo(cx - 3, cy);
        path.lineTo(cx + 2, cy - 5);
        path.lineTo(cx + 2, cy + 5);
    }
    else
    {
        path.moveTo(cx + 3, cy);
        path.lineTo(cx - 2, cy - 5);
        path.lineTo(cx - 2, cy + 5);
    }
    path.closeSubpath();
    painter.setPen(isEnabled() ? m_pen : chromeColor(&Durvan::SolarCalendarChrome::disabled));
    painter.setBrush(fill);
    painter.drawPath(path);
}

void TSolarButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void TSolarButton::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

// Fires only when the left button is let go over the button while it is enabled, so dragging off
// before release cancels the click.
void TSolarButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        emit clicked();
}

TYearEdit::TYearEdit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(4);
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setLayoutDirection(Qt::LeftToRight);
}

// An empty box also counts as no number here.
int TYearEdit::yInt() const
{
    bool ok = false;
    const int value = text().toInt(&ok);
    return ok ? value : 1340;
}

void TYearEdit::setYInt(int value)
{
    setText(QString::number(value));
}

// Up, Down, Enter and Escape become signals and never reach QLineEdit, so they leave the text
// alone; the panel decides what follows.
void TYearEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key())
    {
    case Qt::Key_Up:
        emit stepped(true);
        return;
    case Qt::Key_Down:
        emit stepped(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken here, so neither a dialog's default button nor a beep follows.
        emit accepted();
        return;
    case Qt::Key_Escape:
        emit cancelled();
        return;
    default:
        break;
    }
    // Backspace, keys with no text, non-printable ones such as arrows, Delete or control
    // shortcuts, and digits go to QLineEdit. Every other printable character is swallowed, so
    // letters and signs never enter the box; setMaxLength caps it at four characters.
    const QString typed = event->text();
    if (event->key() == Qt::Key_Backspace || typed.isEmpty() || !typed.at(0).isPrint()
        || (typed.at(0) >= u'0' && typed.at(0) <= u'9'))
    {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Accepting the event without showing anything removes the edit's standard context menu.
void TYearEdit::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

TSolarLinkLabel::TSolarLinkLabel(QWidget *parent) : QLabel(parent)
{
}

// Only after this call do enter and leave change the colour; before it the label keeps whatever
// palette it has.
void TSolarLinkLabel::setHoverColors(const QColor &normal, const QColor &hover, const QColor &after)
{
    m_link = true;
    m_hover = hover;
    m_after = after;
    setTextColor(normal);
    setCursor(Qt::PointingHandCursor);
}

// The colour goes into the palette's WindowText role, which QLabel draws its text with.
void TSolarLinkLabel::setTextColor(const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

// Unlike TSolarButton, any left release reports a click, even one that ends outside the label.
void TSolarLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void TSolarLinkLabel::enterEvent(QEnterEvent *)
{
    if (m_link)
        setTextColor(m_hover);
}

// Leaving sets the after colour, not the normal one, so once hovered the label keeps the after
// colour.
void TSolarLinkLabel::leaveEvent(QEvent *)
{
    if (m_link)
        setTextColor(m_after);
}

TSolarTopPanel::TSolarTopPanel(TCustomSolarCalendar *calendar) : QWidget(calendar), m_calendar(calendar)
{
    setObjectName(u"FTopPanel"_s);
    // Buttons are made in enum order, so m_buttons[i] holds the button of TButtonType(i), which
    // button() relies on. The layout button goes straight to the calendar; the others pass through
    // this panel's slots.
    for (int i = 0; i < 5; ++i)
        m_buttons[i] = new TSolarButton(TButtonType(i), this);
    connect(button(TButtonType::btNextYear), &TSolarButton::clicked, this, &TSolarTopPanel::ClickNextBtn);
    connect(button(TButtonType::btPriorYear), &TSolarButton::clicked, this, &TSolarTopPanel::ClickPriorBtn);
    connect(button(TButtonType::btNextMonth), &TSolarButton::clicked, this, &TSolarTopPanel::ClickNextMonthBtn);
    connect(button(TButtonType::btPriorMonth), &TSolarButton::clicked, this, &TSolarTopPanel::ClickPriorMonthBtn);
    connect(button(TButtonType::btLayout), &TSolarButton::clicked, m_calendar, &TCustomSolarCalendar::ClickLayout);
    m_yearLabel = new TSolarLinkLabel(this);
    m_yearLabel->setObjectName(u"lblYear"_s);
    m_yearLabel->setToolTip(QString::fromUtf16(Texts::YEAR_LABEL_HINT));
    m_yearLabel->setCursor(Qt::PointingHandCursor);
    connect(m_yearLabel, &TSolarLinkLabel::clicked, this, &TSolarTopPanel::CaptionOnClick);
    m_yearEdit = new TYearEdit(this);
    m_yearEdit->setObjectName(u"edtYear"_s);
    m_yearEdit->hide();
    connect(m_yearEdit, &TYearEdit::stepped, this, &TSolarTopPanel::stepYearBox);
    connect(m_yearEdit, &TYearEdit::accepted, this, &TSolarTopPanel::acceptYearBox);
    // Escape returns the calendar to the year saved in FTempYear when the box opened, undoing any
    // Up or Down steps, and closes the box.
    connect(m_yearEdit, &TYearEdit::cancelled, this, [this] {
        m_calendar->GotoYear(m_calendar->FTempYear);
        hideYearBox();
    });
}

TSolarButton *TSolarTopPanel::button(TButtonType type) const
{
    return m_buttons[int(type)];
}

void TSolarTopPanel::ClickNextBtn()
{
    // Every header action first closes an open year box; a year typed but not accepted is dropped.
    hideYearBox();
    if (m_calendar->DateKind() == TDateKind::dkSolar)
    {
        m_calendar->IncYear(1);
        emit m_calendar->OnNextClick();
    }
    else
    {
        // The left-hand button goes back in a calendar that runs left to right.
        m_calendar->DecYear(1);
        emit m_calendar->OnPrevClick();
    }
}

void TSolarTopPanel::ClickPriorBtn()
{
    hideYearBox();
    if (m_calendar->DateKind() == TDateKind::dkSolar)
    {
        m_calendar->DecYear(1);
        emit m_calendar->OnPrevClick();
    }
    else
    {
        m_calendar->IncYear(1);
        emit m_calendar->OnNextClick();
    }
}

void TSolarTopPanel::ClickNextMonthBtn()
{
    hideYearBox();
    m_calendar->IncMonth(1);
    // The month moves forward for both kinds, but OnNextMonthClick is emitted only for the solar
    // kind.
    if (m_calendar->DateKind() == TDateKind::dkSolar)
        emit m_calendar->OnNextMonthClick();
}

void TSolarTopPanel::ClickPriorMonthBtn()
{
    hideYearBox();
    m_calendar->DecMonth(1);
    if (m_calendar->DateKind() == TDateKind::dkSolar)
        emit m_calendar->OnPrevMonthClick();
}

void TSolarTopPanel::CaptionOnClick()
{
    // Opening is refused while the calendar's year buttons are off. The year shown now is saved
    // for Escape, then the label gives way to the box with its text selected, so typing replaces
    // it.
    if (!m_calendar->EnableYearButtons())
        return;
    m_calendar->FTempYear = m_calendar->shownYear();
    m_yearEdit->setYInt(m_calendar->shownYear());
    m_yearLabel->hide();
    m_yearEdit->show();
    m_yearEdit->selectAll();
    m_yearEdit->setFocus();
}

void TSolarTopPanel::SetYearButton(bool enabled)
{
    // The year label is disabled along with the year buttons; CaptionOnClick also checks the
    // calendar's own EnableYearButtons.
    button(TButtonType::btNextYear)->setEnabled(enabled);
    button(TButtonType::btPriorYear)->setEnabled(enabled);
    m_yearLabel->setEnabled(enabled);
}

void TSolarTopPanel::SetMonthButton(bool enabled)
{
    button(TButtonType::btNextMonth)->setEnabled(enabled);
    button(TButtonType::btPriorMonth)->setEnabled(enabled);
}

void TSolarTopPanel::SetHint()
{
    // Tooltips depend only on the kind; Panel_Set_Object_Mode reruns this each time it lays out.
    const bool solar = m_calendar->DateKind() == TDateKind::dkSolar;
    const auto hint = [](const char16_t *text) { return QString::fromUtf16(text); };
    button(TButtonType::btNextYear)
        ->setToolTip(hint(solar ? Texts::HINT_NEXT_YEAR_SOLAR : Texts::HINT_NEXT_YEAR_GREGORIAN));
    button(TButtonType::btPriorYear)
        ->setToolTip(hint(solar ? Texts::HINT_PRIOR_YEAR_SOLAR : Texts::HINT_PRIOR_YEAR_GREGORIAN));
    button(TButtonType::btNextMonth)
        ->setToolTip(hint(solar ? Texts::HINT_NEXT_MONTH_SOLAR : Texts::HINT_NEXT_MONTH_GREGORIAN));
    button(TButtonType::btPriorMonth)
        ->setToolTip(hint(solar ? Texts::HINT_PRIOR_MONTH_SOLAR : Texts::HINT_PRIOR_MONTH_GREGORIAN));
    button(TButtonType::btLayout)->setToolTip(hint(solar ? Texts::HINT_SWITCH_SOLAR : Texts::HINT_SWITCH_GREGORIAN));
}

void TSolarTopPanel::Panel_Set_Object_Mode()
{
    // Positions are fixed from the left edge and mirrored from the right. With a width of 210:
    // next month at 0, layout at 25, next year at 70, prior year at 140, prior month at 188.
    const int w = width();
    button(TButtonType::btNextMonth)->move(0, 1);
    button(TButtonType::btLayout)->move(25, 1);
    button(TButtonType::btNextYear)->move(70, 1);
    button(TButtonType::btPriorYear)->move(w - 70, 1);
    button(TButtonType::btPriorMonth)->move(w - BUTTON_WIDTH, 1);
    const TDateKind kind = m_calendar->DateKind();
    // The switch letter comes from the kind and is raised for the Gregorian kind; the button is
    // hidden when the calendar hides its layout switch.
    button(TButtonType::btLayout)->setLetter(TPublicUtils::CalendarSwitchLetter(kind), kind == TDateKind::dkGregorian);
    button(TButtonType::btLayout)->setVisible(m_calendar->VisibleLayoutSwitch());
    const bool dark = Durvan::CurrentTheme() == TQVTheme::mtDark;
    // The white-black style in a light theme uses its own fixed pen; every other case uses the
    // theme's button pen.
    const QColor pen = m_calendar->ColorStyle() == TColorStyle::csWhiteBlack && !dark
                           ? Durvan::colorFromTColor(0xF0CAA6)
                           : chromeColor(&Durvan::SolarCalendarChrome::buttonPen);
    for (TSolarButton *b : m_buttons)
        b->setPenColor(pen);
    // Room between the year buttons for the year label and box.
    const int left = 70 + BUTTON_WIDTH + 2;
    // With width 210: left = 94 and boxWidth = 210 - 70 - 94 - 2 = 44, so the label ends 2 pixels
    // before the prior-year button at 140. The box sits 10 pixels inside each side of the label,
    // which makes it 24 wide at x = 104.
    const int boxWidth = w - 70 - left - 2;
    m_yearLabel->setGeometry(left, 1, boxWidth, BUTTON_HEIGHT - 1);
    m_yearLabel->setAlignment(Qt::AlignCenter);
    m_yearEdit->setGeometry(left + 10, 2, boxWidth - 20, BUTTON_HEIGHT - 3);
    SetHint();
}

void TSolarTopPanel::hideYearBox()
{
    // Only the box is hidden and the typed year is not applied; nothing happens when the box is
    // already hidden.
    if (m_yearEdit->isHidden())
        return;
    m_yearEdit->hide();
    m_yearLabel->show();
}

void TSolarTopPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), chromeColor(&Durvan::SolarCalendarChrome::header));
}

void TSolarTopPanel::mousePressEvent(QMouseEvent *event)
{
    // A press on the header band closes the year box before normal handling.
    hideYearBox();
    QWidget::mousePressEvent(event);
}

void TSolarTopPanel::stepYearBox(bool up)
{
    // Box and calendar move together: with 2000 in the box, Up shows 2001 and calls IncYear(1).
    // Steps stop at 9999 going up and at 1300 going down, where the key does nothing.
    const int year = m_yearEdit->yInt();
    if (up && year < 9999)
    {
        m_yearEdit->setYInt(year + 1);
        m_calendar->IncYear(1);
        emit m_calendar->OnNextClick();
    }
    else if (!up && year > 1300)
    {
        m_yearEdit->setYInt(year - 1);
        m_calendar->DecYear(1);
        emit m_calendar->OnPrevClick();
    }
}

void TSolarTopPanel::acceptYearBox()
{
    const int year = m_yearEdit->yInt();
    // The typed year must be above 1300 for the solar kind or above 1899 otherwise; 1300 in a
    // solar box is ignored and the box stays open. A year that passes moves the calendar, closes
    // the box and gives focus back to the grid, so keys move days again.
    const int lowest = m_calendar->DateKind() == TDateKind::dkSolar ? 1300 : 1899;
    if (year <= lowest)
        return;
    m_calendar->GotoYear(year);
    hideYearBox();
    m_calendar->grid()->setFocus();
}

TSolarGrid::TSolarGrid(TCustomSolarCalendar *calendar) : QWidget(calendar), m_calendar(calendar)
{
    setObjectName(u"FGrid"_s);
    // StrongFocus lets the grid take focus by Tab or click; its keys then go to the calendar
    // through keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

// Scans all 42 cells with the calendar's cellRect and returns the first that holds the point as
// (column, row); a point in no cell gives (-1, -1).
QPoint TSolarGrid::cellAt(const QPoint &pos) const
{
    for (int col = 0; col < SGr_ColCount; ++col)
    {
        for (int row = 0; row < SGr_RowCount; ++row)
        {
            if (m_calendar->cellRect(col, row).contains(pos))
                return {col, row};
        }
    }
    return {-1, -1};
}

void TSolarGrid::paintEvent(QPaintEvent *)
{
    // Each cell is drawn as selection fill, then today outline, then day number, so the number
    // stays on top.
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_calendar->ColorBodyStart());
    gradient.setColorAt(1, m_calendar->ColorBodyStop());
    painter.fillRect(rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    const Durvan::SolarMonthLayout &layout = m_calendar->monthLayout();
    const TDateKind kind = m_calendar->DateKind();
    // HolidayColumn gives the column whose days take the vacation colour for this kind.
    const int holiday = Durvan::HolidayColumn(kind);
    // Round buttons get a corner radius of 4, square ones 0.
    const int round = m_calendar->ButtonStyle() == TButtonStyle::bsRound ? 8 : 0;
    const Durvan::CalendarDate today = kind == TDateKind::dkSolar ? Durvan::todaySolar() : Durvan::todayGregorian();
    // Today is outlined only when the shown month and year are today's.
    const bool currentMonth = today.year == m_calendar->shownYear() && today.month == m_calendar->shownMonth();
    for (int col = 0; col < SGr_ColCount; ++col)
    {
        for (int row = 0; row < SGr_RowCount; ++row)
        {
            const Durvan::SolarMonthCell &cell = layout.cell(col, row);
            // Cells with day 0 are empty and draw nothing over the gradient.
            if (cell.day == 0)
                continue;
            // Inset by half a pixel so a one-pixel outline lands on whole pixels inside the cell.
            const QRectF box = QRectF(m_calendar->cellRect(col, row)).adjusted(0.5, 0.5, -0.5, -0.5);
            if (col == m_calendar->selectedCol() && row == m_calendar->selectedRow())
            {
                painter.setPen(Qt::NoPen);
                painter.setBrush(m_calendar->ColorSelectBrush());
                painter.drawRoundedRect(box, round / 2.0, round / 2.0);
            }
            if (currentMonth && !cell.otherMonth && cell.day == today.day)
            {
                painter.setPen(m_calendar->ColorTodayLine());
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(box, round / 2.0, round / 2.0);
            }
            QColor text = m_calendar->ColorNormalDay();
            // Days of neighbouring months take the disabled colour even in the holiday column; the
            // vacation colour is limited to rows 0 to 4.
            if (cell.otherMonth)
                text = m_calendar->ColorDisableMonth();
            else if (col == holiday && row < 5)
                text = m_calendar->ColorVacationDay();
            painter.setPen(text);
            painter.drawText(m_calendar->cellRect(col, row), Qt::AlignCenter, QString::number(cell.day));
        }
    }
}

void TSolarGrid::mousePressEvent(QMouseEvent *event)
{
    // Focus comes first so keys reach the grid after any press. The flag is cleared on every
    // press, so only a left press on a cell arms the click that mouseReleaseEvent reports.
    setFocus();
    m_pressedOnDay = false;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint cell = cellAt(event->position().toPoint());
    if (cell.x() < 0)
        return;
    m_pressedOnDay = true;
    bool canSelect = true;
    // The day is chosen on the press itself; OnDayClick goes out only when FDayClickAttached is
    // set.
    m_calendar->SelectCell(cell.x(), cell.y(), canSelect);
    if (m_calendar->FDayClickAttached)
        emit m_calendar->OnDayClick();
}

void TSolarGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // A press on a day that is let go inside the grid is a click on the day the press chose,
    // also when the press turned the month.
    const bool click =
        m_pressedOnDay && event->button() == Qt::LeftButton && cellAt(event->position().toPoint()).x() >= 0;
    m_pressedOnDay = false;
    if (click)
        emit m_calendar->dayClicked();
}

void TSolarGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint()).x() >= 0)
        emit m_calendar->dayDoubleClicked();
}

void TSolarGrid::keyPressEvent(QKeyEvent *event)
{
    // Keys are not handled here; the calendar's gridKey decides what each one does.
    m_calendar->gridKey(event);
}

void TSolarGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // The month menu opens only in moPopupMenu mode when the calendar has one; the event is always
    // accepted, so no parent's context menu appears.
    if (m_calendar->MonthObject() == TMonthObject::moPopupMenu && m_calendar->monthMenu())
        m_calendar->monthMenu()->popup(event->globalPos());
    event->accept();
}
