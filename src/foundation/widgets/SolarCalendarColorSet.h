#pragma once

#include <array>

#include <QColor>

#include "foundation/SolarCalendarTypes.h"

// The colours of a month calendar with the preset they come from. The calendar paints with
// them; the date field keeps a copy to hand to each calendar it drops down.
class SolarCalendarColorSet
{
public:
    TColorStyle ColorStyle() const { return m_style; }
    // Every preset but csCustom sets all seven colours and the year label's colour.
    void setColorStyle(TColorStyle value);
    QColor ColorBodyStart() const { return m_colors[0]; }
    void setColorBodyStart(const QColor &value) { setColor(0, value); }
    QColor ColorBodyStop() const { return m_colors[1]; }
    void setColorBodyStop(const QColor &value) { setColor(1, value); }
    QColor ColorTodayLine() const { return m_colors[2]; }
    void setColorTodayLine(const QColor &value) { setColor(2, value); }
    QColor ColorSelectBrush() const { return m_colors[3]; }
    void setColorSelectBrush(const QColor &value) { setColor(3, value); }
    QColor ColorDisableMonth() const { return m_colors[4]; }
    void setColorDisableMonth(const QColor &value) { setColor(4, value); }
    QColor ColorVacationDay() const { return m_colors[5]; }
    void setColorVacationDay(const QColor &value) { setColor(5, value); }
    QColor ColorNormalDay() const { return m_colors[6]; }
    void setColorNormalDay(const QColor &value) { setColor(6, value); }
    QColor yearLabelColor() const { return m_yearLabel; }
    // Hands style and colours on as they are, custom ones included.
    void copyColorsTo(SolarCalendarColorSet &other) const;

protected:
    SolarCalendarColorSet();
    virtual ~SolarCalendarColorSet() = default;
    Q_DISABLE_COPY_MOVE(SolarCalendarColorSet)
    // Called after any change of the colours.
    virtual void colorsChanged() {}

private:
    void setColor(std::size_t index, const QColor &value);
    void applyPreset();

    TColorStyle m_style = TColorStyle::csWhiteGray;
    std::array<QColor, 7> m_colors;
    QColor m_yearLabel = Qt::black;
};
