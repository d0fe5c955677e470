/*
 * Translates an end-calculation field's attribute text into its kind, flags, operator and display
 * options, and maps each operator to its selector symbol, its attribute character and its menu
 * name. Every table is indexed by the numeric value of its enum, so the order of each table must
 * match its enum. Each lookup by operator uses at(), so an operator value outside the table throws
 * std::out_of_range.
 */
#include "sheet/QVECTypes.h"

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
const std::array<QChar, ECTypeCount> EC_TYPE_LETTERS = {u'n', QChar(), u'x', u'i', u'p', u'f', u't',
                                                        u's', u'r',    u'k', u'm', u'v', u'w', u'c'};
const std::array<QChar, ECAttribCount> EC_ATTRIB_LETTERS = {u'h', u'e', u'd', u'+', u'-', u'*',
                                                            u'/', u':', u'l', u'g', u'$'};
const std::array<QChar, ECOperatorCount> EC_OPERATOR_ATTRIB_CHARS = {u' ', u'+', u'-', u'*', u'/', u':', u'|', u'\\'};
const std::array<QChar, ECOperatorCount> EC_OPERATOR_SYMBOLS = {QChar(0x0020), QChar(0x002B), QChar(0x002D),
                                                                QChar(0x0078), QChar(0x00F7), QChar(0x003D),
                                                                QChar(0x01A6), QChar(0x0609)};

// The menu names are in operator order and are built once, on the first call.
const QString &ECOperatorMenuName(TOpratorType opr)
{
    static const std::array<QString, ECOperatorCount> names = {u"هیچ"_s,   u"جمع"_s,   u"تفریق"_s,     u"ضرب"_s,
                                                               u"تقسیم"_s, u"مساوی"_s, u"باقیمانده"_s, u"تقسیم صحیح"_s};
    return names.at(static_cast<std::size_t>(opr));
}

QChar ECOperatorSymbol(TOpratorType opr)
{
    return EC_OPERATOR_SYMBOLS.at(static_cast<std::size_t>(opr));
}

QChar ECOperatorAttribChar(TOpratorType opr)
{
    return EC_OPERATOR_ATTRIB_CHARS.at(static_cast<std::size_t>(opr));
}

// On a miss, opr is left as it was, so the caller's value stands.
bool ECOperatorOfSymbol(QChar symbol, TOpratorType &opr)
{
    for (int i = 0; i < ECOperatorCount; ++i)
    {
        if (EC_OPERATOR_SYMBOLS.at(static_cast<std::size_t>(i)) == symbol)
        {
            opr = static_cast<TOpratorType>(i);
            return true;
        }
    }
    return false;
}

// Case is ignored because the text is lowered before any letter is matched.
ECAttribInfo ParseECAttrib(const QString &attrib)
{
    const QString text = attrib.toLower();
    ECAttribInfo info;
    // Every flag whose letter appears is set, so one text can carry several flags; "+" sets eaPlus
    // and is also read below as an operator character.
    for (int i = 0; i < ECAttribCount; ++i)
    {
        if (text.contains(EC_ATTRIB_LETTERS.at(static_cast<std::size_t>(i))))
            info.attribs.include(static_cast<TECATTRIBS>(i));
    }
    // The first type letter in table order wins, so "xn" gives etNormal. The null letter of etOpr
    // is skipped, so etOpr is only ever the default, kept when no letter matches.
    for (int i = 0; i < ECTypeCount; ++i)
    {
        const QChar letter = EC_TYPE_LETTERS.at(static_cast<std::size_t>(i));
        if (!letter.isNull() && text.contains(letter))
        {
            info.type = static_cast<TECType>(i);
            break;
        }
    }
    // Table order, not text order: a sheet's "-*" means minus.
    for (int i = 0; i < ECOperatorCount; ++i)
    {
        if (text.contains(EC_OPERATOR_ATTRIB_CHARS.at(static_cast<std::size_t>(i))))
        {
            info.opr = static_cast<TOpratorType>(i);
            break;
        }
    }
    // A ":" sets eaEqual, and eaEqual overrides whichever operator was found above.
    if (info.attribs.has(TECATTRIBS::eaEqual))
        info.opr = TOpratorType::otEqual;
    info.percent = text.contains(u'%');
    const QString digits = CleanNumberText(text, false, false);
    // The colour is taken only when the cleaned number text has at least two characters, so a lone
    // digit sets no colour.
    if (digits.size() >= 2)
    {
        info.haveCustomColor = true;
        info.customColor = DigitsToColor(digits);
    }
    // With eaDisible set ("d"), "!" and "?" are ignored and both choices stay enabled.
    if (!info.attribs.has(TECATTRIBS::eaDisible))
    {
        info.disableOprChoice = text.contains(u'!');
        info.disablePercent = text.contains(u'?');
    }
    return info;
}
} // namespace Durvan
