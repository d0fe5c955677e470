#pragma once

// The cell the user is typing into holds text its table does not have yet: the grid's cells are
// always in edit, and what is typed goes into the table only when the cell is left. Whatever reads,
// writes, prints, sends or leaves the invoice asks for that text first, so it works on what the
// window shows. The invoice's view implements it; the invoice hands the question on.
class IPendingEdit
{
public:
    virtual ~IPendingEdit() = default;
    // Writes the text of the cell being edited into its table, as leaving the cell would, and
    // leaves the cell in edit as it is. True when that text differed from the cell's; the
    // table's change then runs the calculation as any edit does.
    virtual bool TakePendingEdit() = 0;
};
