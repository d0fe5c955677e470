#pragma once

class QComboBox;

namespace Durvan
{
// Makes `combo` editable as QComboBox::setEditable(true) does, except that the completer Qt gives
// an editable combo box (case-blind, completing inline from the combo's own items) is made when
// the combo first takes the focus, since nothing can be typed into it before. A completer with its
// proxy model costs about as much to make as a small widget, and a sheet's end fields are
// mostly never typed into. A combo that is editable already is left as it is.
void SetEditableCompletingOnFocus(QComboBox &combo);
} // namespace Durvan
