#pragma once

#include <optional>
#include <variant>

#include <QList>
#include <QString>
#include <QVariant>

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVBaseDto.h"
#include "sheet/NumberReading.h"

// The members of the invoice's header, lines and payments are optional values named by their
// JSON keys. One table per object names them once; it drives the JSON of the data-object base
// and the access by name of the editor, the column map and the bulk add.
template <typename Owner>
struct TaxMember
{
    using Pointer = std::variant<std::optional<QString> Owner::*, std::optional<qint32> Owner::*,
                                 std::optional<qint64> Owner::*, std::optional<double> Owner::*>;
    QString name;
    Pointer pointer;
};

template <typename Owner>
void declareTaxMembers(Owner &owner, const QList<TaxMember<Owner>> &members, TQVDtoFields &fields)
{
    for (const TaxMember<Owner> &member : members)
        std::visit([&](auto pointer) { fields.field(member.name, owner.*pointer); }, member.pointer);
}

template <typename Owner>
const TaxMember<Owner> *findTaxMember(const QList<TaxMember<Owner>> &members, const QString &name)
{
    for (const TaxMember<Owner> &member : members)
    {
        if (member.name.compare(name, Qt::CaseInsensitive) == 0)
            return &member;
    }
    return nullptr;
}

// The value as a variant: its text, integer, 64-bit integer or double; null without value.
template <typename Owner>
bool tryGetTaxMember(const Owner &owner, const QList<TaxMember<Owner>> &members, const QString &name, QVariant &value)
{
    const TaxMember<Owner> *member = findTaxMember(members, name);
    if (!member)
        return false;
    std::visit(
        [&](auto pointer) {
            const auto &held = owner.*pointer;
            value = held ? QVariant::fromValue(*held) : QVariant();
        },
        member->pointer);
    return true;
}

// Sets a member from text, converted by its type; an empty text clears it. A number is read as the
// invoice's grid reads a number cell ("2x3" is 6, "2e3" is 2000); a text that is no number leaves
// it empty, and the editor reports the cell.
template <typename Owner>
bool trySetTaxMember(Owner &owner, const QList<TaxMember<Owner>> &members, const QString &name, const QString &text)
{
    const TaxMember<Owner> *member = findTaxMember(members, name);
    if (!member)
        return false;
    std::visit(
        [&](auto pointer) {
            auto &held = owner.*pointer;
            using Value = typename std::remove_reference_t<decltype(held)>::value_type;
            if (text.isEmpty())
                held.reset();
            else if constexpr (std::is_same_v<Value, QString>)
                held = text;
            else if constexpr (std::is_same_v<Value, qint32>)
                held = Durvan::StrToIntLoose(text, 0);
            else if constexpr (std::is_same_v<Value, qint64>)
                held = Durvan::DigitsToInt64(text, 0);
            else if (const std::optional<double> number = Durvan::TypedNumberValue(text))
                held = *number;
            else
                held.reset();
        },
        member->pointer);
    return true;
}
