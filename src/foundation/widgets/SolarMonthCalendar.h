/*
 * A month calendar widget that shows one month of solar or Gregorian dates and keeps two date
 * texts: InDate, the date it was last given, and OutDate, the selected date that every date
 * operation reads. The year, month and day on view are held apart from OutDate and drive the grid
 * layout and the Script helpers. Inherited colour settings report changes through colorsChanged.
 * The grid and the top panel are friends, so they can reach its private state. TSolarMonthCalendar
 * adds Year, Month and Day properties on top.
 */
#pragma once

#include <QColor>
#include <QWidget>

#include "foundation/SolarCalendarPackage.h"
#include "foundation/SolarCalendarTypes.h"
#include "foundation/SolarMonthGrid.h"
#include "foundation/widgets/SolarCalendarColorSet.h"

// Forward declarations are enough here, since the class holds only pointers to these types.
class QComboBox;
class QDataWidgetMapper;
class QLabel;
class QMenu;
class TSolarGrid;
class TSolarTopPanel;

// A month of solar or Gregorian dates: header with year and month buttons, weekday names, the
// 7 x 6 day grid, a today link and a month chooser. It is always 219 x 172 pixels.
class TCustomSolarCalendar : public QWidget, public SolarCalendarColorSet
{
    Q_OBJECT
    Q_PROPERTY(SolarCalendarPackage::TDateKind DateKind READ DateKind WRITE setDateKind)
    Q_PROPERTY(SolarCalendarTypes::TMonthObject MonthObject READ MonthObject WRITE setMonthObject)
    Q_PROPERTY(bool ShowToDay READ ShowToDay WRITE setShowToDay)
    Q_PROPERTY(bool VisibleLayoutSwitch READ VisibleLayoutSwitch WRITE setVisibleLayoutSwitch)
    Q_PROPERTY(bool EnableYearButtons READ EnableYearButtons WRITE setEnableYearButtons)
    Q_PROPERTY(bool EnableYearMonth READ EnableYearMonth WRITE setEnableYearMonth)
    Q_PROPERTY(SolarCalendarTypes::TMonthCaptionSet EnabledDays READ EnabledDays WRITE setEnabledDays)
    Q_PROPERTY(SolarCalendarTypes::TColorStyle ColorStyle READ ColorStyle WRITE setColorStyle)
    Q_PROPERTY(SolarCalendarTypes::TButtonStyle ButtonStyle READ ButtonStyle WRITE setButtonStyle)
    Q_PROPERTY(QColor ColorBodyStart READ ColorBodyStart WRITE setColorBodyStart)
    Q_PROPERTY(QColor ColorBodyStop READ ColorBodyStop WRITE setColorBodyStop)
    Q_PROPERTY(QColor ColorTodayLine READ ColorTodayLine WRITE setColorTodayLine)
    Q_PROPERTY(QColor ColorSelectBrush READ ColorSelectBrush WRITE setColorSelectBrush)
    Q_PROPERTY(QColor ColorDisableMonth READ ColorDisableMonth WRITE setColorDisableMonth)
    Q_PROPERTY(QColor ColorVacationDay READ ColorVacationDay WRITE setColorVacationDay)
    Q_PROPERTY(QColor ColorNormalDay READ ColorNormalDay WRITE setColorNormalDay)
    Q_PROPERTY(SolarCalendarTypes::TDataFieldType DataFieldType READ DataFieldType WRITE setDataFieldType)
    Q_PROPERTY(QString MiladiDate READ MiladiDate WRITE setMiladiDate)
    Q_PROPERTY(QString SolarDate READ SolarDate WRITE setSolarDate)
    Q_PROPERTY(QString Today READ Today)
    Q_PROPERTY(QString About READ About WRITE setAbout)
    Q_PROPERTY(QString InDate READ InDate WRITE setInDate)
    Q_PROPERTY(QString OutDate READ OutDate)
    // What a bound data field holds; the calendar shows it and never writes it back.
    Q_PROPERTY(QVariant DataValue READ DataValue WRITE setDataValue)

public:
    static constexpr int CALENDAR_WIDTH = 219;
    static constexpr int CALENDAR_HEIGHT = 172;

    explicit TCustomSolarCalendar(QWidget *parent = nullptr);
    ~TCustomSolarCalendar() override;

    TDateKind DateKind() const { return FDateKind; }
    void setDateKind(TDateKind value);
    TMonthObject MonthObject() const { return FMonthObject; }
    void setMonthObject(TMonthObject value);
    bool ShowToDay() const { return FShowToDay; }
    void setShowToDay(bool value);
    bool VisibleLayoutSwitch() const { return FVisibleLayoutSwitch; }
    void setVisibleLayoutSwitch(bool value);
    bool EnableYearButtons() const { return FEnableYearButtons; }
    void setEnableYearButtons(bool value);
    bool EnableYearMonth() const { return FEnableYearMonth; }
    void setEnableYearMonth(bool value);
    TMonthCaptionSet EnabledDays() const { return FEnabledDays; }
    // This setter only stores the set; nothing is redrawn or reselected here.
    void setEnabledDays(TMonthCaptionSet value) { FEnabledDays = value; }
    TButtonStyle ButtonStyle() const { return FButtonStyle; }
    void setButtonStyle(TButtonStyle value);
    TDataFieldType DataFieldType() const { return FDataFieldType; }
    // The remaining inline setters below store their value and do nothing else.
    void setDataFieldType(TDataFieldType value) { FDataFieldType = value; }
    QString MiladiDate() const { return FMiladi; }
    // The stored text is separate from InDate and OutDate; setting it moves no selection.
    void setMiladiDate(const QString &value) { FMiladi = value; }
    QString SolarDate() const { return FSolar; }
    void setSolarDate(const QString &value) { FSolar = value; }
    // Today's solar date text, whatever the calendar shows.
    QString Today() const;
    QString About() const;
    // The argument is ignored, so About is effectively read-only even though the property has a
    // WRITE accessor.
    void setAbout(const QString &) {}
    QString InDate() const { return FInDate; }
    // The moving and Goto operations pass their result here and then read OutDate back as their
    // return value.
    void setInDate(const QString &value);
    // The date that all the operations start from; there is no setter, so it changes only through
    // the class's own code.
    QString OutDate() const { return FOutDate; }
    QVariant DataValue() const { return FDataValue; }
    void setDataValue(const QVariant &value);
    // Binds the calendar to one column of a model's current row.
    void setDataSource(QDataWidgetMapper *mapper, int section);

    QString MonthName() const;
    QString DayName() const;

    // Date operations on the selected date; the first nine show their result.
    QString IncYear(int count);
    QString IncMonth(int count);
    QString IncDay(int count);
    QString DecYear(int count);
    QString DecMonth(int count);
    QString DecDay(int count);
    // On a conversion error these return OutDate unchanged instead of throwing.
    QString GotoYear(int value);
    QString GotoMonth(int value);
    QString GotoDay(int value);
    // The L forms only compute: they change nothing and return an empty string if the library
    // raises DateConversionError.
    QString LIncYear(int count) const;
    QString LIncMonth(int count) const;
    QString LIncDay(int count) const;
    QString LDecYear(int count) const;
    QString LDecMonth(int count) const;
    QString LDecDay(int count) const;
    QString ConvertDate() const;
    int ConvertYear() const;
    int ConvertMonth() const;
    QString GetRawDate() const;
    QString GetDateWithDiv(const QString &divider) const;
    int DayOfWeek() const;
    // Unlike the overload above, this one works on any date text and kind, not on the selection.
    int DayOfWeek(const QString &date, TDateKind kind) const;
    int GetWeekRemainDays() const;
    int GetMonthRemainDay() const;
    int GetYearRemainDays() const;
    int WeekOfTheYear() const;
    // -1 when a date is missing or either is no date.
    int DaysBetween(const QString &now, const QString &then) const;
    // These use the year, month and day on view, not OutDate, along with the argument.
    QString YearScript(int year, TFormat format) const;
    QString MonthScript(int month) const;
    QString DayScript(int day) const;
    QString YMDScript(TMonthType monthType, const QString &divider) const;

    // What the grid shows, for painting and for tests.
    const Durvan::SolarMonthLayout &monthLayout() const { return FLayout; }
    int shownYear() const { return FCurrYear; }
    int shownMonth() const { return FCurrMonth; }
    int shownDay() const { return FCurrDay; }
    // Both are -1 until a cell has been picked.
    int selectedCol() const { return FSelCol; }
    int selectedRow() const { return FSelRow; }
    // The rectangle of a cell in the grid's own coordinates: solar columns run from the right.
    QRect cellRect(int col, int row) const;
    QWidget *grid() const;
    // The month chooser's texts are the short month names.
    QMenu *monthMenu() const { return FMenu; }
    QComboBox *monthCombo() const { return FMonthCombo; }
    // Shows today's date, as the today link does.
    void GotoToday();
    // The calendar switch button's work.
    void ClickLayout();

    // Virtual so that subclasses can decide through CanSelect whether the cell may be taken.
    virtual void SelectCell(int ACol, int ARow, bool &CanSelect);

signals:
    void OnDayClick();
    void OnNextClick();
    void OnPrevClick();
    void OnNextMonthClick();
    void OnPrevMonthClick();
    void OnLayoutClick();
    // The drop-down accepts the date by these.
    void dayClicked();
    void dayDoubleClicked();
    void gridEnterPressed();

private:
    // The grid and the top panel call private members such as pickCell, gridKey and chooseMonth.
    friend class TSolarGrid;
    friend class TSolarTopPanel;

    void colorsChanged() override;
    void layoutForKind();
    void fillMonth();
    void showParts(int year, int month, int day);
    void pickCell(int col, int row, bool followMonth);
    void chooseMonth(int month);
    void updateYearLabel(bool afterInDate);
    void updateTodayLink();
    void updateMonthChooser();
    void gridKey(QKeyEvent *event);
    // Applies a library move function to OutDate; it is shared by the six L operations.
    QString moved(QString (*op)(const QString &, TDateKind, qint32), int count) const;
    // Displays a non-empty date and returns the resulting OutDate.
    QString show(const QString &date);

    // The year, month and day on view; zero until something is shown.
    int FCurrYear = 0;
    int FCurrMonth = 0;
    int FCurrDay = 0;
    QString FOutDate;
    QString FInDate;
    TDateKind FDateKind = TDateKind::dkSolar;
    int FPrevMenuItem = 0;
    int FTempYear = 0;
    // The last cell handled, -1 when there is none.
    int LastCol = -1;
    int LastRow = -1;
    int FSelCol = -1;
    int FSelRow = -1;
    int FRoundSelect = 8;
    QString FMiladi;
    QString FSolar;
    Durvan::SolarMonthLayout FLayout;
    TMonthObject FMonthObject = TMonthObject::moPopupMenu;
    bool FShowToDay = true;
    bool FVisibleLayoutSwitch = true;
    bool FEnableYearButtons = true;
    bool FEnableYearMonth = true;
    // Every weekday is enabled by default.
    TMonthCaptionSet FEnabledDays = Durvan::ALL_WEEK_DAYS;
    TButtonStyle FButtonStyle = TButtonStyle::bsRound;
    TDataFieldType FDataFieldType = TDataFieldType::dftSolar;
    QVariant FDataValue;
    bool FDayClickAttached = true;

    TSolarTopPanel *FTopPanel = nullptr;
    TSolarGrid *FGrid = nullptr;
    QMenu *FMenu = nullptr;
    QComboBox *FMonthCombo = nullptr;
    QLabel *FToDay = nullptr;
    QLabel *FMonth = nullptr;
    // One label per weekday name, null until created.
    QLabel *FWeekDays[7] = {};
};

// The calendar as placed on forms: adds the parts of the selected date.
class TSolarMonthCalendar final : public TCustomSolarCalendar
{
    Q_OBJECT
    Q_PROPERTY(int Year READ Year WRITE setYear)
    Q_PROPERTY(int Month READ Month WRITE setMonth)
    Q_PROPERTY(int Day READ Day WRITE setDay)
public:
    explicit TSolarMonthCalendar(QWidget *parent = nullptr);

    // Reads the year on view, which may differ from the year of OutDate.
    int Year() const { return shownYear(); }
    void setYear(int value);
    // 0 when no valid date is selected.
    int Month() const;
    void setMonth(int value);
    int Day() const;
    void setDay(int value);
};
