/*
 * Keeps a calendar's seven role colours and its year-label colour in step with its style. Choosing
 * a style fills the colours from that style's preset for the current theme. Setting any single
 * colour switches the style to csCustom. Every change ends with the colorsChanged hook, so a
 * subclass can repaint.
 */
#include "foundation/widgets/SolarCalendarColorSet.h"

#include "foundation/SolarMonthGrid.h"

SolarCalendarColorSet::SolarCalendarColorSet()
{
    applyPreset();
}

void SolarCalendarColorSet::setColorStyle(TColorStyle value)
{
    m_style = value;
    applyPreset();
    colorsChanged();
}

void SolarCalendarColorSet::copyColorsTo(SolarCalendarColorSet &other) const
{
    other.m_style = m_style;
    other.m_colors = m_colors;
    other.m_yearLabel = m_yearLabel;
    // A preset's colours follow the theme the calendar opens in, not the one the field was
    // made in.
    other.applyPreset();
    other.colorsChanged();
}

void SolarCalendarColorSet::setColor(std::size_t index, const QColor &value)
{
    m_colors.at(index) = value;
    m_style = TColorStyle::csCustom;
    colorsChanged();
}

void SolarCalendarColorSet::applyPreset()
{
    const std::optional<Durvan::SolarCalendarColors> preset =
        Durvan::CalendarColorPreset(m_style, Durvan::CurrentTheme());
    // When the style has no preset, the colours stay as they were.
    if (!preset)
        return;
    const std::array<TColor, 7> colors = preset->roles();
    for (std::size_t i = 0; i < colors.size(); ++i)
        m_colors.at(i) = Durvan::colorFromTColor(colors.at(i));
    m_yearLabel = Durvan::colorFromTColor(preset->yearLabel);
}
