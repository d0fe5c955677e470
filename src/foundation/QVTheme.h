#pragma once

#include <optional>

#include <QObject>

#include "foundation/ColorUtils.h"

// The two colour themes and the colours every themed form and control draws with.
class QVThemeTypes
{
    Q_GADGET
public:
    enum class TQVTheme
    {
        mtWhite,
        mtDark
    };
    Q_ENUM(TQVTheme)

    // The bar at the bottom of the bordered input controls.
    enum class TQVStateStatus
    {
        ssNone,
        ssError,
        ssWarning,
        ssInfo
    };
    Q_ENUM(TQVStateStatus)
};
using TQVTheme = QVThemeTypes::TQVTheme;
using TQVStateStatus = QVThemeTypes::TQVStateStatus;

namespace Durvan
{
// Colour roles, in the order of the theme table.
enum ThemeRole : int
{
    trForm = 0,
    trPanel = 1,
    trActiveTitle = 2,
    trInactiveTitle = 3,
    trText = 4,
    trSecondaryText = 5,
    trInput = 6,
    trSuccess = 7,
    trFailure = 8,
    trInputBorder = 9,
    trFieldPanel = 10,
    trSplitter = 11,
    trSelectedItem = 12,
};
constexpr int ThemeRoleCount = 13;

// The colour of a role in the current theme; roles outside the table give black.
TColor ThemeColor(int role);
TColor ThemeColorOf(int role, TQVTheme theme);

// The process-wide theme starts light; the widget layer's SetApplicationTheme is its only writer.
TQVTheme CurrentTheme();
void setCurrentTheme(TQVTheme theme);

// The state bar's colour; no colour (and so no bar) for ssNone.
std::optional<TColor> StateStatusColor(TQVStateStatus status);
} // namespace Durvan
