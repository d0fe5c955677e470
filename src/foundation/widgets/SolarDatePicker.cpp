/*
 * Provides a date line edit with a drop-down month calendar. TCustomButtonEdit places a tool
 * button inside the edit's frame. TSolarDatePicker sends each key through ApplyDatePickerKey and
 * applies the text, selection, kind and command it returns. Drop builds a fresh popup and calendar
 * each time from the picker's settings and colours, and acceptFromCalendar writes the chosen date
 * back. A QDataWidgetMapper reads and writes the date through DataValue, with submits made by
 * writeToField on a pick or on leaving.
 */
#include "foundation/widgets/SolarDatePicker.h"

#include <QDataWidgetMapper>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>

#include "foundation/CalendarControlTexts.h"
#include "foundation/SolarDatePickerRules.h"
#include "foundation/SolarMonthGrid.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/SolarMonthCalendar.h"

using namespace Qt::Literals::StringLiterals;
using Word = TPublicUtils::Word;

namespace
{
// The borderless window the calendar drops down in. As a popup it closes on a click anywhere
// outside it.
class TPopupForm final : public QWidget
{
public:
    TPopupForm(QWidget *picker, std::function<void()> onHidden)
        : QWidget(picker, Qt::Popup | Qt::FramelessWindowHint), m_onHidden(std::move(onHidden))
    {
        setObjectName(u"TPopupForm"_s);
        setFixedSize(Durvan::DROP_DOWN_SIZE);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Escape only hides the popup, and hiding runs the callback that hands focus back to the
        // picker. Enter moves focus to the calendar's grid and goes no further.
        if (event->key() == Qt::Key_Escape)
        {
            hide();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        {
            if (auto *calendar = findChild<TCustomSolarCalendar *>())
                calendar->grid()->setFocus();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void hideEvent(QHideEvent *event) override
    {
        // Runs on every hide, whether by Escape, a click outside the popup or Close.
        QWidget::hideEvent(event);
        if (m_onHidden)
            m_onHidden();
    }

private:
    std::function<void()> m_onHidden;
};

// At most one drop-down is open in the whole program.
QPointer<QWidget> openDropDown;

// Draws into a 16 x 16 transparent pixmap: a calendar page for gtCalendar, otherwise a downward
// triangle from (3, 6) to (13, 6) with its tip at (8, 11), blue or green for those arrows and
// black for any other glyph.
QPixmap glyphPixmap(TGlyphType glyph)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (glyph == TGlyphType::gtCalendar)
    {
        painter.setPen(QColor(0x50, 0x50, 0x50));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(1.5, 2.5, 13, 12));
        painter.fillRect(QRectF(2, 3, 12, 3), QColor(0xC8, 0x3C, 0x3C));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x50, 0x50, 0x50));
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                painter.drawRect(QRectF(3.5 + col * 3.5, 7.5 + row * 3, 2, 2));
        return pixmap;
    }
    QColor color = Qt::black;
    if (glyph == TGlyphType::gtBlueArrowDown)
        color = QColor(0x1E, 0x64, 0xC8);
    else if (glyph == TGlyphType::gtGreenArrowDown)
        color = QColor(0x1E, 0x96, 0x3C);
    QPainterPath path;
    path.moveTo(3, 6);
    path.lineTo(13, 6);
    path.lineTo(8, 11);
    path.closeSubpath();
    painter.fillPath(path, color);
    return pixmap;
}

// Maps a key press to the key kinds ApplyDatePickerKey knows. Named keys win over modifiers, so
// Ctrl+Return is still Return; Ctrl+D is checked before the text, a single printable character is
// Character and anything else is Other.
Durvan::DateKey keyOf(const QKeyEvent *event)
{
    switch (event->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Durvan::DateKey::Return;
    case Qt::Key_Up:
        return Durvan::DateKey::Up;
    case Qt::Key_Down:
        return Durvan::DateKey::Down;
    case Qt::Key_Left:
        return Durvan::DateKey::Left;
    case Qt::Key_Right:
        return Durvan::DateKey::Right;
    case Qt::Key_Delete:
        return Durvan::DateKey::Delete;
    case Qt::Key_Backspace:
        return Durvan::DateKey::Backspace;
    default:
        break;
    }
    if (event->key() == Qt::Key_D && (event->modifiers() & Qt::ControlModifier))
        return Durvan::DateKey::LetterD;
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isPrint())
        return Durvan::DateKey::Character;
    return Durvan::DateKey::Other;
}
} // namespace

TCustomButtonEdit::TCustomButtonEdit(QWidget *parent) : QLineEdit(parent), QVBordered(this, PaintVariant::pvFrame)
{
    // The edit takes focus only by click and the button never takes it, so clicking the button
    // leaves focus where it was.
    setFocusPolicy(Qt::ClickFocus);
    FButton = new QToolButton(this);
    FButton->setObjectName(u"FButton"_s);
    FButton->setAutoRaise(true);
    FButton->setCursor(Qt::PointingHandCursor);
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(FButton, &QToolButton::clicked, this, [this] { ButtonClick(); });
    connect(this, &QLineEdit::textChanged, this, &TCustomButtonEdit::TextChanged);
    placeButton();
}

QString TCustomButtonEdit::About() const
{
    return QString::fromUtf16(Durvan::CalendarTexts::ABOUT);
}

void TCustomButtonEdit::SetEnabled(bool value)
{
    setEnabled(value);
    FButton->setEnabled(value);
}

void TCustomButtonEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeButton();
}

void TCustomButtonEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // A change of layout direction moves the button to the other side.
    if (event->type() == QEvent::LayoutDirectionChange)
        placeButton();
}

// With a height of 24: h = 21 and w = 23, so the button sits 2 pixels in from the edge, 23 wide
// and 20 high, on the right for left-to-right text and on the left for right-to-left, with 23
// pixels of text margin on its side.
void TCustomButtonEdit::placeButton()
{
    // Inside the one-pixel frame and its inner line.
    const int margin = 2;
    const int h = height() - 2 * margin + 1;
    const int w = h + 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    FButton->setGeometry(rtl ? margin : width() - w - margin, margin, w, std::max(h - 1, 1));
    // The text keeps clear of the button, on the side the reader starts from.
    setTextMargins(rtl ? w : 0, 0, rtl ? 0 : w, 0);
    setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
}

TSolarDatePicker::TSolarDatePicker(QWidget *parent) : TCustomButtonEdit(parent)
{
    m_repaintOnBottomBorder = false;
    setShowBorder(false);
    // StrongFocus replaces the base's ClickFocus, so Tab reaches the picker too.
    setFocusPolicy(Qt::StrongFocus);
    setGlyph(TGlyphType::gtCalendar);
    connect(this, &QLineEdit::textChanged, this, &TSolarDatePicker::onTextChanged);
}

TSolarDatePicker::~TSolarDatePicker() = default;

QString TSolarDatePicker::Today() const
{
    return TPublicUtils::FillDate(FDateKind);
}

void TSolarDatePicker::setShowDefaultDate(bool value)
{
    // Turning it on fills the text with today's date for the current kind; turning it off clears
    // the text.
    FShowDefaultDate = value;
    setText(value ? Today() : QString());
}

void TSolarDatePicker::setAutoCheck(bool value)
{
    FAutoCheck = value;
    // Turning it on clears the text; turning it off leaves it.
    if (value)
        clear();
}

void TSolarDatePicker::useProgramTyping()
{
    // Switches on auto checking, delimiter deletion and the mask, and lets a single day click pick
    // a date; setAutoCheck also clears the text.
    setAutoCheck(true);
    FAutoDeleteDelimiter = true;
    FMaskEnabled = true;
    m_picksOnDayClick = true;
}

void TSolarDatePicker::setGlyph(TGlyphType value)
{
    FGlyph = value;
    FButton->setIcon(QIcon(glyphPixmap(value)));
}

QVariant TSolarDatePicker::DataValue() const
{
    // FDateField, set by setDataValue from the type of the last value written in, tells the
    // conversion whether the field held a QDate or QDateTime.
    return Durvan::DataFieldValueFromText(text(), FDateKind, FDataFieldType, FDateField);
}

void TSolarDatePicker::setDataValue(const QVariant &value)
{
    // While the mapper's value is being shown, FInDataChange makes writeToField return without
    // submitting.
    FInDataChange = true;
    const int type = value.metaType().id();
    FDateField = type == QMetaType::QDate || type == QMetaType::QDateTime;
    setText(Durvan::DataFieldDisplayText(value, FDateKind, FDataFieldType));
    FInDataChange = false;
}

void TSolarDatePicker::setDataSource(QDataWidgetMapper *mapper, int section)
{
    FMapper = mapper;
    // The mapper reads and writes this widget's DataValue property for the given section.
    mapper->addMapping(this, section, "DataValue");
}

void TSolarDatePicker::writeToField()
{
    // Submits only when a mapper is set and the text is not being set from the field.
    if (FMapper && !FInDataChange)
        FMapper->submit();
}

int TSolarDatePicker::Year() const
{
    // Parses the text on each call and refreshes the cached year, month and day that Month, Day
    // and the name getters read.
    Word y = 0, m = 0, d = 0;
    TPublicUtils::ResetYMD(text(), y, m, d, FDateKind);
    FCurrYear = y;
    FCurrMonth = m;
    FCurrDay = d;
    return y;
}

int TSolarDatePicker::Month() const
{
    // Reparses through Year so the month matches the current text.
    Year();
    return FCurrMonth;
}

int TSolarDatePicker::Day() const
{
    Year();
    return FCurrDay;
}

void TSolarDatePicker::setYear(int value)
{
    // Part 0 is the year, 1 the month and 2 the day; when ReplaceDatePart returns an empty string
    // the text stays unchanged.
    const QString date = Durvan::ReplaceDatePart(text(), 0, value, FDateKind);
    if (!date.isEmpty())
        setText(date);
}

void TSolarDatePicker::setMonth(int value)
{
    const QString date = Durvan::ReplaceDatePart(text(), 1, value, FDateKind);
    if (!date.isEmpty())
        setText(date);
}

void TSolarDatePicker::setDay(int value)
{
    const QString date = Durvan::ReplaceDatePart(text(), 2, value, FDateKind);
    if (!date.isEmpty())
        setText(date);
}

QString TSolarDatePicker::MonthName() const
{
    // Reads the cached month without reparsing, so it reflects the last Year, Month or Day call,
    // valid text change or calendar pick.
    if (text().trimmed().isEmpty())
        return {};
    return TPublicUtils::MonthName(FDateKind, FCurrMonth);
}

QString TSolarDatePicker::DayName() const
{
    if (text().trimmed().isEmpty())
        return {};
    const Durvan::CalendarDate date{FCurrYear, FCurrMonth, FCurrDay};
    // A weekday of 0 gives no name. Worked: solar weekday 5 maps to (5 + 2) % 7 = 0, and Gregorian
    // weekday 7 to 7 % 7 = 0.
    const bool solar = FDateKind == TDateKind::dkSolar;
    const int weekday = solar ? Durvan::solarDayOfWeek(date) : Durvan::gregorianDayOfWeek(date);
    if (weekday == 0)
        return {};
    // The solar name table starts on Friday, the Gregorian one on Sunday.
    return TPublicUtils::WeekDayName(FDateKind, solar ? (weekday + 2) % 7 : weekday % 7);
}

QWidget *TSolarDatePicker::DropDownWindow() const
{
    return FDropDown;
}

bool TSolarDatePicker::textIsBlankOrDate() const
{
    // A blank text counts as acceptable, so an empty picker can open the calendar and be left
    // without a message.
    return text().trimmed().isEmpty() || TPublicUtils::IsDateValid(FDateKind, text().trimmed());
}

void TSolarDatePicker::showInvalidDate()
{
    Durvan::ShowMessageDialog(
        Durvan::InvalidDateMessage(FDateKind, FPersianInvalidDateMessage, FEnglishInvalidDateMessage), QString(), 0);
}

void TSolarDatePicker::ButtonClick()
{
    emit OnButtonClick();
    Drop();
}

void TSolarDatePicker::Drop()
{
    // Read-only pickers open only with FShowCalendarWhenReadOnly, and a text that is neither blank
    // nor a valid date shows the message instead of opening.
    if (isReadOnly() && !FShowCalendarWhenReadOnly)
        return;
    if (!textIsBlankOrDate())
    {
        showInvalidDate();
        return;
    }
    // Any open drop-down, this picker's or another's, is hidden and deleted later; its hide runs
    // its own close callback first.
    if (openDropDown)
    {
        openDropDown->hide();
        openDropDown->deleteLater();
    }
    delete FCustomSolarCalendar;
    auto *popup = new TPopupForm(this, [this] { onDropDownClosed(); });
    FDropDown = popup;
    openDropDown = popup;

    // The calendar takes the picker's settings, its colours through copyColorsTo, and last the
    // trimmed text as its starting date.
    auto *calendar = new TCustomSolarCalendar(popup);
    calendar->setMonthObject(FMonthObject);
    calendar->setDateKind(FDateKind);
    calendar->setShowToDay(FShowToDay);
    calendar->setVisibleLayoutSwitch(VisibleLayoutSwitch());
    calendar->setEnabledDays(FEnabledDays);
    copyColorsTo(*calendar);
    calendar->setButtonStyle(FButtonStyle);
    calendar->setDataFieldType(FDataFieldType);
    calendar->setInDate(text().trimmed());
    connect(calendar, &TCustomSolarCalendar::OnNextClick, this, &TSolarDatePicker::OnNextClick);
    connect(calendar, &TCustomSolarCalendar::OnPrevClick, this, &TSolarDatePicker::OnPrevClick);
    connect(calendar, &TCustomSolarCalendar::OnNextMonthClick, this, &TSolarDatePicker::OnNextMonthClick);
    connect(calendar, &TCustomSolarCalendar::OnPrevMonthClick, this, &TSolarDatePicker::OnPrevMonthClick);
    connect(calendar, &TCustomSolarCalendar::OnLayoutClick, this, &TSolarDatePicker::OnLayoutClick);
    // A single day click picks only after useProgramTyping; a double click always picks. Both
    // write to the field, while Enter in the grid picks without writing.
    connect(calendar, &TCustomSolarCalendar::dayClicked, this, [this] {
        if (m_picksOnDayClick)
            acceptFromCalendar(true);
    });
    connect(calendar, &TCustomSolarCalendar::dayDoubleClicked, this, [this] { acceptFromCalendar(true); });
    connect(calendar, &TCustomSolarCalendar::gridEnterPressed, this, [this] { acceptFromCalendar(false); });
    FCustomSolarCalendar = calendar;

    QScreen *screen = this->screen();
    // Without a screen, placement falls back to a 1920 x 1080 area.
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    // DropDownPosition gets the field in global coordinates and the layout direction and returns
    // where the popup goes.
    popup->move(Durvan::DropDownPosition(field, screenRect, layoutDirection() == Qt::RightToLeft));
    popup->show();
    // Focus goes to the grid so arrow keys move the day at once.
    calendar->grid()->setFocus();
}

void TSolarDatePicker::Close()
{
    if (FDropDown)
        FDropDown->hide();
}

void TSolarDatePicker::acceptFromCalendar(bool byDoubleClick)
{
    if (!FCustomSolarCalendar)
        return;
    // In read-only mode the popup closes and the text is left as it was.
    if (isReadOnly())
    {
        Close();
        setFocus();
        return;
    }
    // The calendar's kind is taken over because its layout switch may have changed it; then its
    // date is written, the popup closed and the cache refreshed. The invalid-date message is shown
    // only on a click pick.
    const TDateKind kind = FCustomSolarCalendar->DateKind();
    const QString date = FCustomSolarCalendar->OutDate();
    FDateKind = kind;
    setText(date);
    if (byDoubleClick)
        writeToField();
    Close();
    Word y = 0, m = 0, d = 0;
    TPublicUtils::ResetYMD(text(), y, m, d, FDateKind);
    FCurrYear = y;
    FCurrMonth = m;
    FCurrDay = d;
    if (byDoubleClick && !TPublicUtils::IsDateValid(FDateKind, y, m, d))
        showInvalidDate();
}

void TSolarDatePicker::onDropDownClosed()
{
    // After a close while the picker is shown, focus returns with PopupFocusReason, which
    // focusInEvent skips, and the whole text is selected.
    if (!isVisible())
        return;
    setFocus(Qt::PopupFocusReason);
    selectAll();
}

void TSolarDatePicker::onTextChanged(const QString &value)
{
    const QString trimmed = value.trimmed();
    // Only a trimmed text longer than 7 characters that is a valid date refreshes the cache; any
    // other text leaves it as it was.
    if (trimmed.size() > 7 && TPublicUtils::IsDateValid(FDateKind, trimmed))
    {
        Word y = 0, m = 0, d = 0;
        TPublicUtils::ResetYMD(trimmed, y, m, d, FDateKind);
        FCurrYear = y;
        FCurrMonth = m;
        FCurrDay = d;
    }
}

void TSolarDatePicker::keyPressEvent(QKeyEvent *event)
{
    // Every key goes to ApplyDatePickerKey with the text, cursor and selection; a key it does not
    // consume reaches QLineEdit unchanged.
    Durvan::DateKeyPress press;
    press.key = keyOf(event);
    press.ctrl = event->modifiers() & Qt::ControlModifier;
    if (press.key == Durvan::DateKey::Character)
        press.character = event->text().at(0);
    Durvan::DateEditState state;
    state.text = text();
    state.cursor = cursorPosition();
    // With no selection, the selection starts at the cursor with length 0.
    state.selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    state.selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    Durvan::DatePickerOptions options;
    options.kind = FDateKind;
    options.autoCheck = FAutoCheck;
    options.autoDeleteDelimiter = FAutoDeleteDelimiter;
    options.maskEnabled = FMaskEnabled;
    options.visibleLayoutSwitch = VisibleLayoutSwitch();
    const Durvan::DateKeyOutcome outcome = Durvan::ApplyDatePickerKey(state, press, options, QDate::currentDate());
    if (!outcome.consumed)
    {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // The kind is always taken from the outcome, so a key can switch it.
    FDateKind = outcome.kind;
    if (outcome.state.text != text())
        setText(outcome.state.text);
    // A selection in the outcome wins over its cursor position.
    if (outcome.state.selLength > 0)
        setSelection(outcome.state.selStart, outcome.state.selLength);
    else
        setCursorPosition(outcome.state.cursor);
    // DropCalendar acts like a button click, emitting OnButtonClick before Drop.
    if (outcome.command == Durvan::DatePickerCommand::DropCalendar)
        ButtonClick();
    else if (outcome.command == Durvan::DatePickerCommand::ShowInvalidDate)
    {
        showInvalidDate();
        // Focus is set again after the message box, which may have taken it.
        setFocus();
    }
}

void TSolarDatePicker::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit OnEnter();
    // OnEnter goes out on every focus gain; the date part named by FSelectPartOnFocus is then
    // selected, except when focus comes back from the drop-down.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    const auto [start, length] = Durvan::DatePartSpan(text(), FSelectPartOnFocus);
    if (length > 0)
        setSelection(start, length);
}

void TSolarDatePicker::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Our own drop-down and message box take the focus for a moment; that is no leaving.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // An invalid, non-blank text with FCheckInputOnExit shows the message and asks for focus back
    // through a queued call, which runs after this focus change has finished.
    const bool keepFocus = FCheckInputOnExit && !textIsBlankOrDate();
    if (keepFocus)
    {
        showInvalidDate();
        QMetaObject::invokeMethod(
            this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    }
    // The field is written when auto-save is on, even if the text was just found invalid; OnExit
    // is held back while focus is being kept.
    if (FDataFieldAutoSaveModified)
        writeToField();
    if (!keepFocus)
        emit OnExit();
}

void TSolarDatePicker::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A plain left click with no selection selects the whole date part under the cursor; a drag
    // that selected text keeps its selection.
    if (event->button() != Qt::LeftButton || hasSelectedText())
        return;
    const auto [start, length] = Durvan::DatePartSpan(text(), Durvan::DatePartAt(cursorPosition()));
    if (length > 0)
        setSelection(start, length);
}
