#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "foundation/QVDialogRules.h"

class TQVDForm;

// The program's own message, input and choice boxes, shown in place of the system's.
namespace Durvan
{
// A message box with the button set `buttons` (0 to 5); the modal result of the button pressed,
// or mrCancel when the box is closed otherwise.
int ShowMessageDialog(const QString &msg, const QString &caption, int buttons);
// One line of text. `value` holds the edit's text afterwards, whichever way the box was closed.
int ShowInputDialog(const QString &prompt, QString &value, const QString &caption,
                    Qt::LayoutDirection direction = Qt::RightToLeft);
// One choice from a list. `itemIndex` holds the chosen index (-1 for none) afterwards, whichever
// way the box was closed.
enum class ChoiceStyle
{
    csDropDown,
    csDropDownList
};
int ShowChoiceDialog(const QString &prompt, const QStringList &items, int &itemIndex, const QString &caption,
                     ChoiceStyle style = ChoiceStyle::csDropDownList, Qt::LayoutDirection direction = Qt::RightToLeft);

// In place of the modal loop: gets the built box, may fill its edit or combo box and press one
// of its buttons ("btnOk", "btnCancel", "btnYes", ...). A box left unanswered counts as closed.
// Tests install one so that no box ever waits for a click; an empty function restores the loop.
using DialogAnswerer = std::function<void(TQVDForm &box)>;
void setDialogAnswerer(DialogAnswerer answerer);

// The object names of the boxes' parts.
QString DialogButtonName(int modalResult);
inline constexpr char16_t DialogLabelName[] = u"lblMessage";
inline constexpr char16_t DialogEditName[] = u"edtValue";
inline constexpr char16_t DialogComboName[] = u"cmbChoice";
} // namespace Durvan
