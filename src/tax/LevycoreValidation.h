#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QColor>
#include <QList>
#include <QString>

#include "tax/LevycoreTypes.h"

// The field attributes of the tax system's invoice fields and the log of a validation.

class TaxValidationEnums
{
    Q_GADGET

public:
    enum class TLCLogTypes
    {
        ltError,
        ltWarning,
        ltInfo
    };
    Q_ENUM(TLCLogTypes)

    // The value type of a tax field.
    enum class TLCDataTypes
    {
        tmtString,
        tmtInt,
        tmtDouble,
        tmtNumber,
        tmtEnum,
        tmtUnixDT
    };
    Q_ENUM(TLCDataTypes)

    enum class TLCFieldRequireType
    {
        rtReq,
        rtOpt,
        rtSeq,
        rtIgn
    };
    Q_ENUM(TLCFieldRequireType)
};

using TLCLogTypes = TaxValidationEnums::TLCLogTypes;
using TLCDataTypes = TaxValidationEnums::TLCDataTypes;
using TLCFieldRequireType = TaxValidationEnums::TLCFieldRequireType;

QColor GetLogTypeColor(TLCLogTypes type);

// One tax field: its type, its requirement for each invoice type and pattern, the bounds of its
// text's length (0: none) and its caption.
struct TLCFieldAttrib
{
    QString Name;
    TLCDataTypes DType = TLCDataTypes::tmtString;
    // A1 .. A7 (type 1, patterns 1 to 7), B1, B3 (type 2, patterns 1 and 3), C (type 3).
    std::array<TLCFieldRequireType, 10> Require{};
    int Min = 0;
    int Max = 0;
    bool DefShow = true;
    QString Caption;

    TLCFieldRequireType GetRequireType(int AInty, int AInp) const;
};

const QList<TLCFieldAttrib> &HeaderFieldAttribs();
const QList<TLCFieldAttrib> &BodyFieldAttribs();
const QList<TLCFieldAttrib> &PaymentFieldAttribs();
// The header fields examined for a cancelling invoice.
const QStringList &CancellationFields();

struct TLCLog
{
    TLCLogTypes LogType = TLCLogTypes::ltError;
    QString FieldName;
    QString Caption;
    QString Msg;
    int Index = -1;
};

class TLCLogs
{
public:
    // Without a caption, the caption of the field attribute named AFieldName; throws
    // TLCException for a name that no table has.
    void Add(TLCLogTypes ALogType, const QString &AFieldName, const std::optional<QString> &ACaption,
             const QString &AMsg, int AIndex);
    bool HaveError() const;
    const QList<TLCLog> &Items() const { return m_items; }
    qsizetype Count() const { return m_items.size(); }
    void Clear() { m_items.clear(); }

private:
    QList<TLCLog> m_items;
};

// The finding of an amount beyond what an invoice holds, and whether a field holds an amount.
QString AmountOutOfRangeMessage();
// The finding of a number field whose text is neither a number nor a calculation the invoice's
// grid works out ("(1+2)*2", "2×3"): the text, and what to write instead; for a figure no amount
// holds ("1e400"), the finding of an amount beyond what an invoice holds.
QString NotANumberMessage(const QString &text);
bool IsTaxAmountField(const TLCFieldAttrib &AAttrib);

// Look-ups in the field tables (header, then lines, then payments). Throws TLCException with
// "Filed '<name>' Not Found." when no table has the name.
const TLCFieldAttrib &GetFieldAttribByName(const QString &AName);
int GetAttribIndexByName(const QString &AName, const QList<TLCFieldAttrib> &AArray, int ADefIndex);
