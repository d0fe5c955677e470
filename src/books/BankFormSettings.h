#pragma once

#include <QString>

#include "foundation/Result.h"

namespace Durvan
{
// What the warehouse window keeps in the sheet's settings file, section "FormBank".
struct BankFormSettings
{
    bool onlyForThisPage = false;
    QString percentFe;
    QString percentPrice1;
    QString percentPrice2;
    bool onlyStartWith = false;
    int defaultPriceField = 9;
    int selectedWarehouse = 0;
    bool reportShowUnitColumn = true;
    bool reportUseTaxCodeForCode = true;

    bool operator==(const BankFormSettings &) const = default;

    // A missing file or key keeps the default.
    static BankFormSettings Load(const QString &path);
    // Rewrites the section, keeping the rest of the file.
    Result<void> Save(const QString &path) const;
};
} // namespace Durvan
