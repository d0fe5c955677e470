#pragma once

#include <QList>
#include <QString>

// The header fields of the tax invoice editor: one row per field with its label, its control and
// how that control is made. The editor builds its pages from this table and finds a field's
// control through it, never by composing widget names.
struct TaxEditorField
{
    enum class Kind
    {
        Text,
        Identifier,
        Decimal,
        List,
        Date
    };
    enum class Party
    {
        None,
        Seller,
        Buyer
    };

    // The tax field's name; "NO" for the invoice number, empty for the credit entry.
    QString field;
    QString caption;
    QString control;
    Kind kind = Kind::Text;
    // 0 invoice data, 1 seller and buyer, 2 totals.
    int page = 0;
    Party party = Party::None;
    // 0: no limit.
    int maxLength = 0;
    bool digitsOnly = false;
    bool readOnly = false;
    bool selectFirst = false;
    QString initial;

    // The label's object name: "lbl" and the control's name without its three-letter prefix.
    QString label() const;
};

namespace TaxEditorFieldTable
{
inline constexpr char16_t NumberField[] = u"NO";
inline constexpr char16_t CreditEntry[] = u"edtInspEnter";

const QList<TaxEditorField> &Fields();
// The row of a field, its name matched ignoring case (validation names "Indatim"); nullptr for a field without a control ("taxid", "inno") or an unknown name.
const TaxEditorField *Find(const QString &field);
// The value a list gives its field: its selected index plus 1, empty while nothing is selected.
QString ListValue(int selectedIndex);
// The selected index a value gives a list: -1 for an empty or non-numeric value.
int ListIndex(const QString &value);
} // namespace TaxEditorFieldTable
