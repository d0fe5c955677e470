#pragma once

#include <QList>
#include <QString>

// The one list of the window's controls that sheets, formulas, documents and report values may
// reach by name, besides the invoice's own values (its header, fields, cells and total). What
// is not listed is not reachable; no secret and no tax-send setting is listed.
namespace Durvan
{
enum class SheetAccess
{
    Read,    // the control's text or state is read; writes are ignored
    Caption, // a label: its caption is read and written (".cap"), and it can be hidden
};

struct SheetControlName
{
    QString name;
    SheetAccess access;
};

const QList<SheetControlName> &SheetControlNames();
// The listed entry of that name (letter case ignored), or nullptr.
const SheetControlName *FindSheetControlName(const QString &name);
} // namespace Durvan
