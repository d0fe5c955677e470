#pragma once

#include "foundation/QVTheme.h"

class QPalette;
class QWidget;

// Offered by every form and control that recolours itself for a theme. The theme routines
// find it with a dynamic_cast, so a widget offers it simply by deriving from it.
class IQVTheme
{
public:
    virtual ~IQVTheme() = default;
    virtual bool ApplyTheme(TQVTheme theme) = 0;
};

namespace Durvan
{
// Tag of labels drawn in the secondary text colour; the label's "Tag" property holds it.
constexpr int SecondaryLabelTag = 118;

// Recolours the controls a container holds, at any depth: the plain and the program's own input
// controls by exact class, secondary labels, splitters; then every control that offers IQVTheme.
void ApplyThemeToControls(QWidget *container);
// Background and text of the form, its controls, the form's own ApplyTheme, and in the dark
// theme a grey one-pixel frame round it.
void ApplyThemeToForm(QWidget *form);
// Every top-level window that exists, shown or hidden, but the first-run wizard and the
// calculator, which keep their own look.
void ReapplyThemeToOpenForms();
// Stores the theme, gives the application the theme's palette and recolours every form.
void SetApplicationTheme(TQVTheme theme);

// The palette every control starts from in a theme: the style's own in the light theme, the
// colour roles in the dark one. It is the application's palette, so what no routine recolours
// (plain buttons, headers, menus, Qt's own dialogs, windows made later) follows the theme too.
QPalette ApplicationPalette(TQVTheme theme);

// Sets a widget's background and text colours (both the window and the input roles).
void SetWidgetColors(QWidget *widget, TColor background, TColor text);
// Gives `widget` the style sheet `sheet` unless it has it already. Setting a sheet restyles every
// control below, even when nothing changed, and a theme is most often applied again unchanged.
void SetStyleSheetIfChanged(QWidget *widget, const QString &sheet);
} // namespace Durvan
