/*
 * Models one field of a sheet's end calculation as a QObject. An attribute text, parsed into
 * m_info by ApplyAttrib, fixes the field's type, operator and flags. The type then decides which
 * state holds the content: edit text with a list of entries, a checked flag, a time, a colour or a
 * group of check boxes. setText and Text convert between that state and the field's stored text,
 * and Calculate folds the field's number into the running total through FoldECAmount, while
 * setters emit contentChanged after a change. The Durvan helpers at the end derive editor and grey
 * colours and cut times to whole minutes.
 */
#include "sheet/EndCalcField.h"

#include <algorithm>
#include <limits>

#include <QDateTime>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/QVDialogRules.h"
#include "foundation/QVStringTools.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The formats are tried in turn, so "9:05" and "9:5:30" both parse; text matching none gives the
// current time, never an invalid one.
QTime parseTime(const QString &text)
{
    const QString t = Durvan::TrimText(text);
    for (const QString &format : {u"H:mm"_s, u"H:mm:ss"_s, u"H:m"_s, u"H:m:s"_s})
    {
        const QTime time = QTime::fromString(t, format);
        if (time.isValid())
            return time;
    }
    return QTime::currentTime();
}
} // namespace

EndCalcField::EndCalcField(QObject *parent) : QObject(parent), m_visibleExp(std::make_unique<TLogicExps>())
{
}

EndCalcField::~EndCalcField() = default;

void EndCalcField::setAttrib(const QString &attrib)
{
    ApplyAttrib(Durvan::TrimText(attrib));
}

void EndCalcField::ApplyAttrib(const QString &attrib)
{
    // m_info must be parsed before resetContent, which reads its type to set the font default.
    m_attrib = attrib;
    m_info = Durvan::ParseECAttrib(attrib);
    resetContent();
    m_opr = m_info.opr;
    m_defOpr = Durvan::ECOperatorAttribChar(m_opr);
    m_percent = m_info.percent;
    // Percent mode starts as the attribute says, both for a selector and for a check box field;
    // m_defPercent is kept only for fields with a selector.
    m_checked = m_info.percent;
    m_defPercent = HasSelector() && m_info.percent;
    // Set directly, so only contentChanged is emitted here, not visibleChanged.
    m_visible = !m_info.attribs.has(TECATTRIBS::eaHide);
    emit contentChanged();
}

void EndCalcField::resetContent()
{
    m_listItems.clear();
    m_editText.clear();
    m_entries.clear();
    m_itemIndex = -1;
    m_checked = false;
    m_color = 0;
    m_groupItems.clear();
    m_groupChecked.clear();
    // A fresh field holds the current time without seconds.
    m_time = Durvan::WholeMinute(QTime::currentTime());
    if (m_info.type == TECType::etFont)
        m_editText = u"Tahoma"_s;
}

int EndCalcField::EffectiveMaxWidth() const
{
    // An explicit width wins. Otherwise number fields get 190, and date, time and colour fields
    // get 160. Other types keep MaxWidth as it is, even when it is 0 or less.
    if (MaxWidth > 0)
        return MaxWidth;
    switch (m_info.type)
    {
    case TECType::etOpr:
    case TECType::etFloatOnly:
        return 190;
    case TECType::etDate:
    case TECType::etTime:
    case TECType::etColor:
        return 160;
    default:
        return MaxWidth;
    }
}

void EndCalcField::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit visibleChanged(visible);
}

bool EndCalcField::IsNumberKind() const
{
    return m_info.type == TECType::etOpr || m_info.type == TECType::etFloatOnly;
}

bool EndCalcField::IsComboKind() const
{
    switch (m_info.type)
    {
    case TECType::etNormal:
    case TECType::etOpr:
    case TECType::etImageAdr:
    case TECType::etFolderAdr:
    case TECType::etFloatOnly:
        return true;
    default:
        return false;
    }
}

bool EndCalcField::HasItemIndex() const
{
    return IsComboKind() || m_info.type == TECType::etFont || m_info.type == TECType::etCheckBoxGroup;
}

bool EndCalcField::EditorEnabled() const
{
    return Enabled() && !m_info.attribs.has(TECATTRIBS::eaEqual);
}

bool EndCalcField::PercentToggleEnabled() const
{
    return Enabled() && !m_info.disablePercent;
}

bool EndCalcField::CaptionEditable() const
{
    return m_info.attribs.has(TECATTRIBS::eaEditableCaption) && m_info.type != TECType::etCheckBox && Enabled();
}

bool EndCalcField::HasBrowseButton() const
{
    // A field fed a '^' list (m_constList) shows neither a browse nor a clear button.
    return (m_info.type == TECType::etImageAdr || m_info.type == TECType::etFolderAdr) && !m_constList;
}

bool EndCalcField::HasClearButton() const
{
    switch (m_info.type)
    {
    case TECType::etImageAdr:
    case TECType::etFolderAdr:
    case TECType::etDate:
    case TECType::etTime:
        return !m_constList;
    default:
        return false;
    }
}

void EndCalcField::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    emit contentChanged();
}

QString EndCalcField::Text() const
{
    switch (m_info.type)
    {
    case TECType::etOpr:
    case TECType::etFloatOnly:
        // An amount beyond the range is no number to clean, and must not read as none.
        if (Durvan::IsOutOfRangeText(m_editText))
            return Durvan::SheetTexts::AmountOutOfRange;
        return Durvan::CleanNumberText(m_editText, true, true);
    case TECType::etNormal:
    case TECType::etImageAdr:
    case TECType::etFont:
    case TECType::etDate:
    case TECType::etMemo:
    case TECType::etMemoLarg:
    case TECType::etMemoXLarg:
        return m_editText;
    case TECType::etFolderAdr:
        // Folder paths go through SetPathDelimiter with true before being handed out.
        return Durvan::SetPathDelimiter(m_editText, true);
    case TECType::etCheckBox:
        // Gives the lower-cased BoolToText of the flag, which setText reads back by comparing it
        // with "false".
        return Durvan::BoolToText(m_checked).toLower();
    case TECType::etTime:
        return m_time.toString(u"HH:mm"_s);
    case TECType::etColor:
        return QString::number(m_color);
    case TECType::etCheckBoxGroup:
        return QString::number(GroupMask());
    }
    // Reached only for a type value outside the cases above.
    return QString();
}

void EndCalcField::setText(const QString &text)
{
    switch (m_info.type)
    {
    case TECType::etNormal:
    case TECType::etOpr:
    case TECType::etImageAdr:
    case TECType::etFolderAdr:
    case TECType::etFloatOnly:
    case TECType::etCheckBoxGroup:
        // These types store their text through setListItems, which emits contentChanged itself, so
        // this returns instead of breaking.
        setListItems(text);
        return;
    case TECType::etCheckBox:
        // Any text but "false", in any case and with surrounding spaces, checks the box; empty
        // text checks it too.
        m_checked = Durvan::TrimText(text).toLower() != u"false"_s;
        break;
    case TECType::etDate:
    case TECType::etMemo:
    case TECType::etMemoLarg:
    case TECType::etMemoXLarg:
        m_editText = text;
        break;
    case TECType::etTime:
        m_time = Durvan::WholeMinute(parseTime(text));
        break;
    case TECType::etColor:
    {
        bool ok = false;
        const int value = Durvan::TrimText(text).toInt(&ok);
        // Text that is no integer resets the colour to 0.
        m_color = ok ? static_cast<TColor>(value) : 0;
        break;
    }
    case TECType::etFont:
        // An unknown font name is added to the entries so it can be selected, and m_itemIndex then
        // points at it.
        if (!m_entries.contains(text))
            m_entries.append(text);
        m_itemIndex = static_cast<int>(m_entries.indexOf(text));
        m_editText = text;
        break;
    }
    emit contentChanged();
}

void EndCalcField::setListItems(const QString &value)
{
    // The raw value is kept as given; the trimmed copy drives the parsing below.
    m_listItems = value;
    QString t = Durvan::TrimText(value);
    if (HasEditor() && !t.isEmpty())
    {
        // A leading '^' or '#' makes the rest a list, and '^' also marks it constant.
        const bool isList = t.startsWith(u'^') || t.startsWith(u'#');
        if (isList)
        {
            m_constList = t.startsWith(u'^');
            const QStringList items = TQKStrings(t.mid(1)).GetArray();
            if (m_info.type == TECType::etCheckBoxGroup)
            {
                m_groupItems.clear();
                m_groupChecked.clear();
                quint32 mask = 0;
                for (int i = 0; i < items.size(); ++i)
                {
                    QString item = items.at(i);
                    // A '~' anywhere in an item marks it checked and is removed from the caption.
                    // Bit i%32 is set, but only the low 16 bits reach CheckedItemsFromMask, so
                    // marks past the sixteenth item are lost. With no mark the mask 1 is used.
                    // Example: items x~, y, z~ give mask 5.
                    const bool marked = item.contains(u'~');
                    item.remove(u'~');
                    m_groupItems.append(item);
                    if (marked)
                        mask |= 1u << (i % 32);
                }
                const QList<bool> states =
                    Durvan::CheckedItemsFromMask(mask == 0 ? quint16(1) : static_cast<quint16>(mask & 0xFFFF),
                                                 static_cast<int>(items.size()));
                m_groupChecked = states;
            }
            else
            {
                m_entries.clear();
                // The first item is chosen unless some item carries '~'; with several marks the
                // last one wins. Example: items a, b~, c select index 1 with edit text b.
                int chosen = items.isEmpty() ? -1 : 0;
                for (int i = 0; i < items.size(); ++i)
                {
                    QString item = items.at(i);
                    if (item.contains(u'~'))
                    {
                        item.remove(u'~');
                        chosen = i;
                    }
                    m_entries.append(item);
                }
                m_itemIndex = chosen;
                m_editText = chosen >= 0 ? m_entries.at(chosen) : QString();
            }
        }
        else if (m_info.type == TECType::etCheckBoxGroup)
        {
            bool ok = false;
            // Plain text for a group is read as a mask number, and text that is none falls back to
            // 1.
            const int mask = t.toInt(&ok);
            m_groupChecked = Durvan::CheckedItemsFromMask(ok ? static_cast<quint16>(mask) : quint16(1),
                                                          static_cast<int>(m_groupItems.size()));
        }
        else if (m_constList && m_info.attribs.has(TECATTRIBS::eaList))
        {
            // For a constant list with eaList, only text equal to an entry is accepted; any other
            // text clears the selection and the edit text.
            m_itemIndex = static_cast<int>(m_entries.indexOf(t));
            m_editText = m_itemIndex >= 0 ? t : QString();
        }
        else
            setComboText(IsNumberKind() ? Durvan::AutoFormatNumberText(t, Durvan::DecimalsOf(m_money)) : t);
    }
    // An empty or blank value clears the edit text and selection for every type but the check box
    // group.
    if (HasEditor() && t.isEmpty() && m_info.type != TECType::etCheckBoxGroup)
        setComboText(QString());
    emit contentChanged();
}

void EndCalcField::setComboText(const QString &text)
{
    // No signal here; callers emit afterwards. The index is -1 when the text matches no entry.
    m_editText = text;
    m_itemIndex = static_cast<int>(m_entries.indexOf(text));
}

void EndCalcField::setConstList(bool value)
{
    if (m_constList == value)
        return;
    m_constList = value;
    emit contentChanged();
}

int EndCalcField::ItemIndex() const
{
    // A group reports its first checked item, or -1 when none is checked.
    if (m_info.type == TECType::etCheckBoxGroup)
        return static_cast<int>(m_groupChecked.indexOf(true));
    return m_itemIndex;
}

bool EndCalcField::setItemIndex(int index)
{
    if (!HasItemIndex())
        return false;
    if (m_info.type == TECType::etCheckBoxGroup)
    {
        if (m_groupItems.isEmpty())
            return false;
        // Checks only the given item; an index outside the group unchecks all of them.
        for (int i = 0; i < m_groupChecked.size(); ++i)
            m_groupChecked[i] = i == index;
    }
    else
    {
        if (m_entries.isEmpty())
            return false;
        // An index outside the entries clears both the selection and the edit text.
        m_itemIndex = index >= 0 && index < m_entries.size() ? index : -1;
        m_editText = m_itemIndex >= 0 ? m_entries.at(m_itemIndex) : QString();
    }
    emit contentChanged();
    return true;
}

quint16 EndCalcField::GroupMask() const
{
    return Durvan::CheckedItemsMask(m_groupChecked);
}

bool EndCalcField::GroupItemChecked(int index) const
{
    return index >= 0 && index < m_groupChecked.size() && m_groupChecked.at(index);
}

void EndCalcField::setGroupItemChecked(int index, bool checked)
{
    if (index < 0 || index >= m_groupChecked.size())
        return;
    // In single-select mode, checking an item clears the others first; unchecking leaves them
    // alone.
    if (checked && !GroupMultiSelect())
    {
        for (int i = 0; i < m_groupChecked.size(); ++i)
            m_groupChecked[i] = false;
    }
    m_groupChecked[index] = checked;
    emit contentChanged();
}

QString EndCalcField::GroupItemCaption(int index) const
{
    // QList::value gives an empty string for an index outside the list.
    return m_groupItems.value(index);
}

void EndCalcField::setGroupItemCaption(int index, const QString &caption)
{
    if (index < 0 || index >= m_groupItems.size())
        return;
    m_groupItems[index] = caption;
    emit contentChanged();
}

bool EndCalcField::SelectOpr(TOpratorType opr)
{
    if (!HasSelector())
        return false;
    m_opr = opr;
    emit contentChanged();
    return true;
}

bool EndCalcField::SelectOpr(int opr)
{
    // The number is range-checked before it is cast to an operator.
    if (!HasSelector() || opr < 0 || opr >= Durvan::ECOperatorCount)
        return false;
    return SelectOpr(static_cast<TOpratorType>(opr));
}

bool EndCalcField::SelectOprBySymbol(QChar symbol)
{
    TOpratorType opr = TOpratorType::otNone;
    if (!HasSelector() || !Durvan::ECOperatorOfSymbol(symbol, opr))
        return false;
    return SelectOpr(opr);
}

QChar EndCalcField::CurOpr() const
{
    // A field without a selector reports a space.
    return HasSelector() ? Durvan::ECOperatorSymbol(m_opr) : QChar(u' ');
}

bool EndCalcField::Percent() const
{
    if (HasSelector())
        return m_percent;
    // Without a selector, a check box field uses its checked flag as percent mode; other fields
    // are never in percent mode.
    return HasCheckBox() && m_checked;
}

void EndCalcField::setPercent(bool on)
{
    if (HasSelector())
        m_percent = on;
    else if (HasCheckBox())
        m_checked = on;
    else
        return;
    emit contentChanged();
}

ECAmount EndCalcField::Calculate(ECAmount iNum, ECAmount)
{
    // A field without an operator selector passes the total through unchanged.
    if (!HasSelector())
        return iNum;
    // A field a formula gave the out-of-range text counts as beyond the range, not as 0.
    const double x =
        Durvan::IsOutOfRangeText(Text()) ? std::numeric_limits<double>::infinity() : Durvan::StrToFloatLoose(Text(), 0);
    // Infinity becomes the top of the amount range in FoldECAmount, which marks the total out of
    // range for +, -, * and /. Example: a total of 1000 with 10 in percent mode and + gives an
    // amount of 100 and a new total of 1100.
    const Durvan::ECFold fold = Durvan::FoldECAmount(iNum, x, m_percent, m_opr);
    m_valuePercent = fold.valuePercent;
    // The share shown beside the field, as "(p%) " with the money's decimals; empty outside
    // percent mode.
    m_valuePercentStr = m_percent
                            ? u"("_s + Durvan::FloatToMoneyText(m_valuePercent, Durvan::DecimalsOf(m_money)) + u"%) "_s
                            : QString();
    m_value = fold.amount.toDouble();
    // An equal field shows the running total it received as its own text and value, while
    // FoldECAmount leaves the total unchanged for this operator.
    if (m_opr == TOpratorType::otEqual)
    {
        m_value = iNum.toDouble();
        setText(Durvan::ECAmountText(iNum, Durvan::DecimalsOf(m_money)));
    }
    return fold.total;
}

void EndCalcField::setColor(TColor color, TQVTheme theme)
{
    // The requested colour is remembered even when a custom grey replaces it or the call returns
    // early.
    m_rememberedColor = color;
    TColor applied = color;
    if (m_info.haveCustomColor)
    {
        if (theme == TQVTheme::mtWhite)
            applied = m_info.customColor;
        else
        {
            TColor grey = 0;
            // A custom colour that is not a grey has no dark counterpart, so the applied and
            // editor colours stay as they were.
            if (!Durvan::DarkGreyOf(m_info.customColor, grey))
                return;
            m_rememberedColor = grey;
            applied = grey;
        }
    }
    m_appliedColor = applied;
    // The editor colour is shifted by 26 while editing and by 15 otherwise.
    m_editorColorInEdit = Durvan::ShiftECColor(applied, 26);
    m_editorColorNormal = Durvan::ShiftECColor(applied, 15);
    emit contentChanged();
}

TColor EndCalcField::MakeFontColor(TQVTheme theme) const
{
    if (theme == TQVTheme::mtWhite)
        return 0;
    // Light remembered colours get black text and dark ones light grey 0xEFEFEF: 0x202020 has a
    // mean of 32 and gets the light text.
    const int mean =
        (Durvan::redOf(m_rememberedColor) + Durvan::greenOf(m_rememberedColor) + Durvan::blueOf(m_rememberedColor)) / 3;
    return mean >= 128 ? 0 : 0xEFEFEF;
}

namespace Durvan
{
QTime WholeMinute(const QTime &time)
{
    // Seconds and milliseconds are dropped.
    return QTime(time.hour(), time.minute());
}

TColor ShiftECColor(TColor color, int n)
{
    int channels[3] = {redOf(color), greenOf(color), blueOf(color)};
    int raised[3];
    int rise = 0;
    for (int i = 0; i < 3; ++i)
    {
        // Each channel is raised by n, capped at 255, and the actual rise is summed. If clipping
        // kept the rise below 2n, the colour is darkened by n instead. Example: with n 26, white
        // rises 0 and becomes 229,229,229, while 240,240,100 rises 56 and becomes 255,255,126.
        raised[i] = std::min(channels[i] + n, 255);
        rise += raised[i] - channels[i];
    }
    if (rise < 2 * n)
    {
        for (int i = 0; i < 3; ++i)
            raised[i] = std::max(channels[i] - n, 0);
    }
    return makeTColor(raised[0], raised[1], raised[2]);
}

bool DarkGreyOf(TColor color, TColor &out)
{
    const int r = redOf(color);
    // Only pure greys, with equal channels, have a dark counterpart.
    if (r != greenOf(color) || r != blueOf(color))
        return false;
    // Inverts the level, adds 30 below 220 and wraps at 256: level 200 gives 86, 40 gives 246, and
    // 0 gives 256, which wraps to 0.
    int x = 256 - r;
    if (x < 220)
        x += 30;
    x %= 256;
    out = makeTColor(x, x, x);
    return true;
}
} // namespace Durvan
