#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPointer>

#include "foundation/SolarCalendarPackage.h"
#include "foundation/SolarCalendarTypes.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/SolarCalendarColorSet.h"

class QDataWidgetMapper;
class QToolButton;
class TCustomSolarCalendar;

// An edit with a flat button inside its edge, the program's flat frame and a state bar.
class TCustomButtonEdit : public QLineEdit, public QVBordered
{
    Q_OBJECT
    Q_PROPERTY(QString About READ About WRITE setAbout)
    Q_PROPERTY(bool VisibleLayoutSwitch READ VisibleLayoutSwitch WRITE setVisibleLayoutSwitch)
    Q_PROPERTY(bool ShowBottomBorder READ ShowBottomBorder WRITE setShowBottomBorder)
    Q_PROPERTY(bool ShowBorder READ ShowBorder WRITE setShowBorder)
    Q_PROPERTY(QVThemeTypes::TQVStateStatus StateStatus READ StateStatus WRITE setStateStatus)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE SetEnabled)
    // Settings, sheets and documents address the box's text by this name.
    Q_PROPERTY(QString Text READ text WRITE setText NOTIFY TextChanged)

public:
    explicit TCustomButtonEdit(QWidget *parent = nullptr);

    QString About() const;
    void setAbout(const QString &) {}
    bool VisibleLayoutSwitch() const { return FVisibleLayoutSwitch; }
    void setVisibleLayoutSwitch(bool value) { FVisibleLayoutSwitch = value; }
    // Enables the edit and its button together.
    virtual void SetEnabled(bool value);
    QToolButton *button() const { return FButton; }

signals:
    // Every change of the text, typed or set.
    void TextChanged(const QString &text);

protected:
    virtual void ButtonClick() = 0;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    QToolButton *FButton = nullptr;

private:
    void placeButton();

    bool FVisibleLayoutSwitch = true;
};

// The date field: a solar or Gregorian date text, a button that drops a month calendar down,
// keys for today and for switching the calendar, an optional typing mask and a message for
// dates that do not exist.
class TSolarDatePicker final : public TCustomButtonEdit, public SolarCalendarColorSet
{
    Q_OBJECT
    Q_PROPERTY(SolarCalendarPackage::TDateKind DateKind READ DateKind WRITE setDateKind)
    Q_PROPERTY(bool ShowCalendarWhenReadOnly MEMBER FShowCalendarWhenReadOnly)
    Q_PROPERTY(bool CheckInputOnExit MEMBER FCheckInputOnExit)
    Q_PROPERTY(QString PersianInvalidDateMessage MEMBER FPersianInvalidDateMessage)
    Q_PROPERTY(QString EnglishInvalidDateMessage MEMBER FEnglishInvalidDateMessage)
    Q_PROPERTY(bool ShowDefaultDate READ ShowDefaultDate WRITE setShowDefaultDate)
    Q_PROPERTY(bool AutoCheck READ AutoCheck WRITE setAutoCheck)
    Q_PROPERTY(bool AutoDeleteDelimiter MEMBER FAutoDeleteDelimiter)
    Q_PROPERTY(bool MaskEnabled MEMBER FMaskEnabled)
    Q_PROPERTY(SolarCalendarTypes::TDatePartType SelectPartOnFocus MEMBER FSelectPartOnFocus)
    Q_PROPERTY(SolarCalendarTypes::TGlyphType Glyph READ Glyph WRITE setGlyph)
    Q_PROPERTY(bool ShowToDay MEMBER FShowToDay)
    Q_PROPERTY(SolarCalendarTypes::TMonthObject MonthObject MEMBER FMonthObject)
    Q_PROPERTY(SolarCalendarTypes::TMonthCaptionSet EnabledDays MEMBER FEnabledDays)
    Q_PROPERTY(SolarCalendarTypes::TButtonStyle ButtonStyle MEMBER FButtonStyle)
    Q_PROPERTY(SolarCalendarTypes::TColorStyle ColorStyle READ ColorStyle WRITE setColorStyle)
    Q_PROPERTY(QColor ColorBodyStart READ ColorBodyStart WRITE setColorBodyStart)
    Q_PROPERTY(QColor ColorBodyStop READ ColorBodyStop WRITE setColorBodyStop)
    Q_PROPERTY(QColor ColorTodayLine READ ColorTodayLine WRITE setColorTodayLine)
    Q_PROPERTY(QColor ColorSelectBrush READ ColorSelectBrush WRITE setColorSelectBrush)
    Q_PROPERTY(QColor ColorDisableMonth READ ColorDisableMonth WRITE setColorDisableMonth)
    Q_PROPERTY(QColor ColorVacationDay READ ColorVacationDay WRITE setColorVacationDay)
    Q_PROPERTY(QColor ColorNormalDay READ ColorNormalDay WRITE setColorNormalDay)
    Q_PROPERTY(SolarCalendarTypes::TDataFieldType DataFieldType MEMBER FDataFieldType)
    Q_PROPERTY(bool DataFieldAutoSaveModified MEMBER FDataFieldAutoSaveModified)
    Q_PROPERTY(QString Today READ Today)
    // What the bound data field holds: a Gregorian date for a date field, else a date text.
    Q_PROPERTY(QVariant DataValue READ DataValue WRITE setDataValue)

public:
    explicit TSolarDatePicker(QWidget *parent = nullptr);
    ~TSolarDatePicker() override;

    TDateKind DateKind() const { return FDateKind; }
    void setDateKind(TDateKind value) { FDateKind = value; }
    bool ShowDefaultDate() const { return FShowDefaultDate; }
    void setShowDefaultDate(bool value);
    bool AutoCheck() const { return FAutoCheck; }
    void setAutoCheck(bool value);
    TGlyphType Glyph() const { return FGlyph; }
    void setGlyph(TGlyphType value);
    QString Today() const;
    QVariant DataValue() const;
    void setDataValue(const QVariant &value);
    // A single click on a day of the drop-down picks it, as a double click does.
    bool picksOnDayClick() const { return m_picksOnDayClick; }
    void setPicksOnDayClick(bool value) { m_picksOnDayClick = value; }
    // How every date field of the program is typed: digits only, the separators coming by
    // themselves, the arrow keys stepping the part under the caret, and one click on a day of the
    // calendar picking it. The text is emptied (the typing mask starts blank): call it first.
    void useProgramTyping();
    // Binds the field to one column of a model's current row.
    void setDataSource(QDataWidgetMapper *mapper, int section);

    // The parts of the text; 0 for a blank or incomplete text. Writing one replaces that part.
    int Year() const;
    void setYear(int value);
    int Month() const;
    void setMonth(int value);
    int Day() const;
    void setDay(int value);
    QString MonthName() const;
    QString DayName() const;
    int Len() const { return int(text().size()); }

    // The calendar of the open or last drop-down.
    TCustomSolarCalendar *SolarCalendar() const { return FCustomSolarCalendar; }
    QWidget *DropDownWindow() const;
    void Drop();
    void Close();

    // Date operations on the text; the first nine replace a non-blank text with their result.
    QString IncYear(int count);
    QString IncMonth(int count);
    QString IncDay(int count);
    QString DecYear(int count);
    QString DecMonth(int count);
    QString DecDay(int count);
    QString GotoYear(int value);
    QString GotoMonth(int value);
    QString GotoDay(int value);
    QString ConvertDate() const;
    int ConvertYear() const;
    int ConvertMonth() const;
    QString GetRawDate() const;
    QString GetDateWithDiv(const QString &divider) const;
    int DayOfWeek() const;
    int GetWeekRemainDays() const;
    int GetMonthRemainDay() const;
    int GetYearRemainDays() const;
    int WeekOfTheYear() const;
    // -1 when either date is blank or no date.
    int DaysBetween(const QString &now, const QString &then) const;
    QString YearScript(int year, TFormat format) const;
    QString MonthScript(int month) const;
    QString DayScript(int day) const;
    // Empty unless the text is a date of the field's calendar.
    QString YMDScript(TMonthType monthType, const QString &divider) const;

signals:
    void OnButtonClick();
    void OnNextClick();
    void OnPrevClick();
    void OnNextMonthClick();
    void OnPrevMonthClick();
    void OnLayoutClick();
    void OnEnter();
    // Not sent while CheckInputOnExit keeps the focus for an impossible date.
    void OnExit();

protected:
    void ButtonClick() override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool textIsBlankOrDate() const;
    void showInvalidDate();
    void acceptFromCalendar(bool byDoubleClick);
    void onTextChanged(const QString &text);
    void onDropDownClosed();
    void writeToField();
    QString changed(const QString &date);

    mutable int FCurrYear = 0;
    mutable int FCurrMonth = 0;
    mutable int FCurrDay = 0;
    QPointer<TCustomSolarCalendar> FCustomSolarCalendar;
    QPointer<QWidget> FDropDown;
    TDateKind FDateKind = TDateKind::dkSolar;
    bool FShowCalendarWhenReadOnly = false;
    bool FCheckInputOnExit = false;
    QString FPersianInvalidDateMessage;
    QString FEnglishInvalidDateMessage;
    bool FShowDefaultDate = false;
    bool FAutoCheck = false;
    bool FAutoDeleteDelimiter = false;
    bool FMaskEnabled = false;
    TDatePartType FSelectPartOnFocus = TDatePartType::dptYear;
    TGlyphType FGlyph = TGlyphType::gtCalendar;
    bool FShowToDay = true;
    TMonthObject FMonthObject = TMonthObject::moPopupMenu;
    TMonthCaptionSet FEnabledDays = Durvan::ALL_WEEK_DAYS;
    TButtonStyle FButtonStyle = TButtonStyle::bsRound;
    TDataFieldType FDataFieldType = TDataFieldType::dftSolar;
    bool FDataFieldAutoSaveModified = false;
    QPointer<QDataWidgetMapper> FMapper;
    bool FDateField = false;
    bool FInDataChange = false;
    bool m_picksOnDayClick = false;
};
