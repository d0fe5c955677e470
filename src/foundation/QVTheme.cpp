/*
 * Maps each colour role to a fixed light and dark colour through one table indexed by role. It
 * also holds the process-wide theme that ThemeColor reads, while ThemeColorOf answers for any
 * theme it is given. StateStatusColor picks a fixed colour for each status whatever the theme.
 */
#include "foundation/QVTheme.h"

#include <array>

namespace Durvan
{
namespace
{
struct RoleColors
{
    TColor light;
    TColor dark;
};

// Rows must follow ThemeRole's order, because the role's number is the row index: trText (4) gives
// 0x000000 in the light theme and 0xE0E0E0 in the dark one.
constexpr std::array<RoleColors, ThemeRoleCount> ROLE_COLORS = {{
    {0xFFFFFF, 0x000000}, // form
    {0xF1F1F1, 0x222222}, // panel
    {0x222222, 0x666666}, // active title
    {0xAAAAAA, 0x777777}, // inactive title
    {0x000000, 0xE0E0E0}, // text
    {0x777777, 0x888888}, // secondary text
    {0xF5F5F5, 0x444444}, // input
    {0x00FF00, 0x118811}, // success
    {0x0000FF, 0x111188}, // failure
    {0xDDDDDD, 0x666666}, // input border
    {0xFCFCFC, 0x222222}, // field panel
    {0xE3E3E3, 0x555555}, // splitter
    {0xF1EAEA, 0x333333}, // selected item
}};

TQVTheme currentTheme = TQVTheme::mtWhite;
} // namespace

TColor ThemeColorOf(int role, TQVTheme theme)
{
    if (role < 0 || role >= ThemeRoleCount)
        return clBlack;
    const RoleColors &colors = ROLE_COLORS[static_cast<std::size_t>(role)];
    // Any theme other than mtDark takes the light colour.
    return theme == TQVTheme::mtDark ? colors.dark : colors.light;
}

TColor ThemeColor(int role)
{
    return ThemeColorOf(role, currentTheme);
}

TQVTheme CurrentTheme()
{
    return currentTheme;
}

void setCurrentTheme(TQVTheme theme)
{
    currentTheme = theme;
}

std::optional<TColor> StateStatusColor(TQVStateStatus status)
{
    switch (status)
    {
    case TQVStateStatus::ssError:
        return TColor(0xA1AAED);
    case TQVStateStatus::ssWarning:
        return TColor(0x99D2ED);
    case TQVStateStatus::ssInfo:
        return TColor(0xEDE6D3);
    case TQVStateStatus::ssNone:
        break;
    }
    return std::nullopt;
}
} // namespace Durvan
