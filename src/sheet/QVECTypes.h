#pragma once

#include <array>

#include <QChar>
#include <QObject>
#include <QString>

#include "foundation/ColorUtils.h"
#include "sheet/UnitCalculations.h"

// The kinds and flags an end-calculation field takes from its attribute text, and the
// characters and names of its operators.
namespace QVEC
{
Q_NAMESPACE

enum class TECType
{
    etNormal,
    etOpr,
    etCheckBox,
    etImageAdr,
    etFolderAdr,
    etFloatOnly,
    etDate,
    etTime,
    etColor,
    etFont,
    etMemo,
    etMemoLarg,
    etMemoXLarg,
    etCheckBoxGroup
};
Q_ENUM_NS(TECType)

enum class TECATTRIBS
{
    eaHide,
    eaEditableCaption,
    eaDisible,
    eaPlus,
    eaMinus,
    eaMul,
    eaDiv,
    eaEqual,
    eaList,
    eaGroup,
    eaSum
};
Q_ENUM_NS(TECATTRIBS)

enum class TECCalculation
{
    ecRowByRow,
    ecByFormul
};
Q_ENUM_NS(TECCalculation)
} // namespace QVEC

using QVEC::TECATTRIBS;
using QVEC::TECCalculation;
using QVEC::TECType;

// A set of attribute flags, flag n in bit n, as sheets and documents store it.
struct TECATTRIB
{
    quint16 bits = 0;

    bool has(TECATTRIBS flag) const { return (bits & bitOf(flag)) != 0; }
    void include(TECATTRIBS flag) { bits = static_cast<quint16>(bits | bitOf(flag)); }
    static quint16 bitOf(TECATTRIBS flag) { return static_cast<quint16>(1u << static_cast<int>(flag)); }
    bool operator==(const TECATTRIB &) const = default;
};

namespace Durvan
{
constexpr int ECTypeCount = 14;
constexpr int ECAttribCount = 11;
constexpr int ECOperatorCount = 8;

// The letter that selects each kind in an attribute text (none for etOpr), by TECType.
extern const std::array<QChar, ECTypeCount> EC_TYPE_LETTERS;
// The letter of each flag, by TECATTRIBS.
extern const std::array<QChar, ECAttribCount> EC_ATTRIB_LETTERS;
// The character that selects each operator in an attribute text, by TOpratorType.
extern const std::array<QChar, ECOperatorCount> EC_OPERATOR_ATTRIB_CHARS;
// What the operator selector shows for each operator, and the name in its menu.
extern const std::array<QChar, ECOperatorCount> EC_OPERATOR_SYMBOLS;
const QString &ECOperatorMenuName(TOpratorType opr);

QChar ECOperatorSymbol(TOpratorType opr);
QChar ECOperatorAttribChar(TOpratorType opr);
// The operator whose symbol is `symbol`; none when no operator shows it.
bool ECOperatorOfSymbol(QChar symbol, TOpratorType &opr);

// What an attribute text says about a field, read as the field applies it.
struct ECAttribInfo
{
    TECType type = TECType::etOpr;
    TECATTRIB attribs;
    TOpratorType opr = TOpratorType::otPlus;
    bool percent = false;
    bool haveCustomColor = false;
    TColor customColor = 0;
    bool disableOprChoice = false; // "!"
    bool disablePercent = false;   // "?"
};
ECAttribInfo ParseECAttrib(const QString &attrib);
} // namespace Durvan
