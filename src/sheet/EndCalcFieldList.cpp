/*
 * Holds a sheet's end-calculation fields in order and runs them. AddItem builds each field from
 * the sheet's set-up, places it in a display row, wires it to the formula context and relays its
 * OnChange. CalculateAll passes the running total through every field, then runs the main formula,
 * the conditional formulas and the after-if formula over the list. GetSetValues is how formulas
 * read and write parts of a field, by sigil and name. Visibility is recomputed after a successful
 * calculation and after each user change. The formula context is borrowed when one is set;
 * otherwise the list makes a private scope on first use.
 */
#include "sheet/EndCalcFieldList.h"

#include "foundation/CurrencyFunctions.h"
#include "foundation/Logging.h"
#include "foundation/QVStringTools.h"
#include "sheet/FormulaValue.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QString boolText(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

bool readsInteger(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}
} // namespace

EndCalcFieldList::EndCalcFieldList(QObject *parent) : QObject(parent)
{
}

EndCalcFieldList::~EndCalcFieldList() = default;

// Fields already in the list get the new resolver; fields added later take it in AddItem.
void EndCalcFieldList::SetFormulaContext(const FormulaContext *context)
{
    m_context = context;
    for (const auto &field : m_items)
        field->setNameResolver(&Context().resolver);
}

const FormulaContext &EndCalcFieldList::Context() const
{
    // Without a borrowed context, the list creates its own scope on first use and keeps it, which
    // requires m_ownScope to be mutable in this const method.
    if (m_context)
        return *m_context;
    if (!m_ownScope)
        m_ownScope = std::make_unique<FormulaScope>();
    return m_ownScope->context();
}

EndCalcField &EndCalcFieldList::AddItem(const QString &iFieldName, const QString &iCaption, const QString &iDefVaue,
                                        const QString &iAttrib, const QString &iVisibleExp, int iCapWidth,
                                        int iMaxWidth)
{
    auto owned = std::make_unique<EndCalcField>();
    EndCalcField &field = *owned;
    // "g" opens a row on one field and closes it on the next that carries it; the fields between
    // join without a letter of their own.
    int row = -1;
    // Any 'g' in the attribute counts, case-sensitive. With attributes "g", "", "g", "" the first
    // three fields share row 0, and the fourth gets -1, meaning it is in no group.
    const bool groupLetter = iAttrib.contains(u'g');
    if (m_inGrouping)
    {
        row = m_rowCount - 1;
        if (groupLetter)
            m_inGrouping = false;
    }
    else if (groupLetter)
    {
        row = m_rowCount++;
        m_inGrouping = true;
    }
    field.CapWidth = iCapWidth;
    field.MaxWidth = iMaxWidth;
    field.FieldName = iFieldName;
    field.VisibleExp().setExpression(iVisibleExp);
    // The attribute is applied first because ApplyAttrib rebuilds the content for its kind, which
    // would wipe a caption or text set before it.
    field.ApplyAttrib(iAttrib);
    field.setCaption(iCaption);
    field.setText(iDefVaue);
    field.DefCaption = iCaption;
    field.DefText = iDefVaue;
    field.setNameResolver(&Context().resolver);
    field.setMoneyFormat(Context().money);
    // The lambda holds the field by reference; the field lives in m_items, and destroying it also
    // drops this connection.
    connect(&field, &EndCalcField::OnChange, this, [this, &field] { fieldChanged(&field); });
    m_items.push_back(std::move(owned));
    // m_rowOf lines up index for index with m_items.
    m_rowOf.push_back(row);
    emit fieldAdded(Count() - 1);
    return field;
}

void EndCalcFieldList::Clear()
{
    // Emitted before the fields are destroyed, so listeners can drop their references to them.
    emit aboutToClear();
    m_items.clear();
    m_rowOf.clear();
    m_rowCount = 0;
    m_inGrouping = false;
}

void EndCalcFieldList::setFormul(const QString &text)
{
    m_formul = text;
    m_calculation.SetFormuls(text);
}

void EndCalcFieldList::setFormulAfterIf(const QString &text)
{
    m_formulAfterIf = text;
    m_calculationAfterIf.SetFormuls(text);
}

void EndCalcFieldList::setFormulaNames(const QStringList &names)
{
    m_calculation.FMapKeys = names;
    m_calculationAfterIf.FMapKeys = names;
    // Both formula sets are set again after the names change, so they are read with the new keys.
    m_calculation.SetFormuls(m_formul);
    m_calculationAfterIf.SetFormuls(m_formulAfterIf);
}

Durvan::Result<ECAmount> EndCalcFieldList::CalculateAll(ECAmount iNum, ECAmount iBaseNum)
{
    ECAmount total = iNum;
    for (const auto &field : m_items)
        total = field->Calculate(total, iBaseNum);
    // When FIS names a field, it receives the chained total as text before any formula runs, so
    // formulas can read it.
    if (FIS >= 0 && FIS < Count())
        Item(FIS).setText(Durvan::ECAmountText(total, Context().moneyDecimals()));

    const FormulaContext &context = Context();
    Durvan::Result<void> step = m_calculation.CalculateECList(context, *this);
    // A formula error returns at once, and visibility is not recomputed.
    if (!step)
        return step.error();
    if (IFCalcs)
    {
        // Each entry whose condition holds runs its formula. With IfBreak set, the first entry
        // that runs ends the loop.
        for (int i = 0; i < IFCalcs->Count(); ++i)
        {
            TIFCalc &entry = IFCalcs->Item(i);
            if (!entry.LogicExp.CalcResult(context.resolver))
                continue;
            step = entry.CalcFormul.CalculateECList(context, *this);
            if (!step)
                return step.error();
            if (IFCalcs->IfBreak)
                break;
        }
    }
    step = m_calculationAfterIf.CalculateECList(context, *this);
    if (!step)
        return step.error();

    // When FES names a field, the result is read back from that field's text, so formulas can
    // override the chained total.
    if (FES >= 0 && FES < Count())
        total = Durvan::AmountOfText(Item(FES).Text());
    UpdateVisiblesByVisibleLogics();
    return total;
}

bool EndCalcFieldList::GetSetValues(const QString &iName, QString &ioRetValue, bool GetSet, const QString &iValue)
{
    QString name = Durvan::TrimText(iName);
    QString key;
    bool hasKey = false;
    // "%Net.cap" splits at the first dot into name "%Net" and key "cap"; a name containing ".." is
    // not split.
    if (name.contains(u'.') && !name.contains(u".."_s))
    {
        const qsizetype dot = name.indexOf(u'.');
        key = name.mid(dot + 1);
        name = name.left(dot);
        hasKey = true;
    }
    const QString value = Durvan::TrimText(iValue);
    // ioRetValue starts as the trimmed value, so a failed lookup returns false with the value
    // echoed back.
    ioRetValue = value;
    if (name.isEmpty())
        return false;
    const QChar sigil = name.at(0);
    const int index = ResolveName(name.mid(1));
    if (index < 0)
        return false;
    EndCalcField &field = Item(index);
    const bool group = field.ECType() == TECType::etCheckBoxGroup;
    int number = 0;
    switch (sigil.unicode())
    {
    case u'%':
        if (hasKey && key.compare(u"cap"_s, Qt::CaseInsensitive) == 0)
        {
            if (GetSet)
                ioRetValue = field.Caption();
            else
                field.setCaption(value);
        }
        else if (GetSet && hasKey && field.ECType() == TECType::etOpr && readsInteger(key, number))
        {
            // For an operator field, key 0 is the amount and 1 the percent amount, both in money
            // format; 2 is the percent text, and any other number reads empty. A key that is not a
            // number falls through to the field text.
            if (number == 0)
                ioRetValue = Durvan::FloatToMoneyText(field.Value(), Context().moneyDecimals());
            else if (number == 1)
                ioRetValue = Durvan::FloatToMoneyText(field.ValuePercent(), Context().moneyDecimals());
            else if (number == 2)
                ioRetValue = field.ValuePercentStr();
            else
                ioRetValue.clear();
        }
        else if (GetSet)
            ioRetValue = field.Text();
        else
            field.setText(value);
        break;
    case u'&':
        // Always readable, but written only where the caption is editable, unlike "%name.cap",
        // which writes regardless.
        if (GetSet)
            ioRetValue = field.Caption();
        else if (field.CaptionEditable())
            field.setCaption(value);
        break;
    case u'~':
        // On a checkbox group with a key, this is that item's checked state. A key that is not a
        // number reads as 0, the first item. Otherwise it is the percent switch. Writes take
        // "true" in any case as true.
        if (group && hasKey)
        {
            readsInteger(key, number);
            if (GetSet)
                ioRetValue = boolText(field.GroupItemChecked(number));
            else
                field.setGroupItemChecked(number, value.toLower() == u"true"_s);
        }
        else if (GetSet)
            ioRetValue = field.HasSelector() || field.HasCheckBox() ? boolText(field.Percent()) : QString();
        else if (field.Enabled())
            field.setPercent(value.toLower() == u"true"_s);
        break;
    case u'^':
        // On a group with a key, this is the item caption; otherwise the operator symbol, where an
        // empty value selects by a blank.
        if (group && hasKey)
        {
            readsInteger(key, number);
            if (GetSet)
                ioRetValue = field.GroupItemCaption(number);
            else
                field.setGroupItemCaption(number, value);
        }
        else if (GetSet)
            ioRetValue = field.HasSelector() ? QString(field.CurOpr()) : QString();
        else if (field.Enabled())
            field.SelectOprBySymbol(value.isEmpty() ? QChar(u' ') : value.at(0));
        break;
    // A written index that is not a number becomes -1.
    case u'?':
        // Only the list editors have an item index; the others read empty and ignore writes.
        if (!field.HasItemIndex())
        {
            if (GetSet)
                ioRetValue.clear();
        }
        else if (GetSet)
            ioRetValue = QString::number(field.ItemIndex());
        else
            field.setItemIndex(readsInteger(value, number) ? number : -1);
        break;
    default:
        // An unknown sigil is not a field reference.
        return false;
    }
    // A write always hands back an empty ioRetValue.
    if (!GetSet)
        ioRetValue.clear();
    return true;
}

int EndCalcFieldList::ResolveName(const QString &iName) const
{
    const QString name = Durvan::TrimText(iName);
    for (int i = 0; i < Count(); ++i)
    {
        // Names are matched trimmed and case-insensitively; with duplicate names the first field
        // wins.
        if (Item(i).FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString EndCalcFieldList::GetValueByCaption(const QString &iCaption) const
{
    for (const auto &field : m_items)
    {
        // The first case-insensitive caption match counts, and no match gives an empty string.
        // Operator and number-only fields come back in money format.
        if (field->Caption().compare(iCaption, Qt::CaseInsensitive) != 0)
            continue;
        const TECType type = field->ECType();
        if (type == TECType::etOpr || type == TECType::etFloatOnly)
            return Durvan::AutoFormatNumberText(field->Text(), Context().moneyDecimals());
        return field->Text();
    }
    return QString();
}

bool EndCalcFieldList::UpdateVisiblesByVisibleLogics()
{
    bool changed = false;
    for (const auto &field : m_items)
    {
        // Fields whose attribute holds an 'h', in either case, are never re-evaluated and keep
        // their visibility.
        if (field->Attrib().toLower().contains(u'h'))
            continue;
        // A condition whose side cannot be worked (a text past the cap) leaves the field as it
        // is: this runs as a sheet loads, outside any recalculation that would report it.
        bool visible = field->Visible();
        try
        {
            visible = field->VisibleExp().CalcResult(Context().resolver);
        }
        catch (const Durvan::FormulaCalcError &error)
        {
            qCWarning(lcSheet) << "visibility of" << field->Caption() << "not worked out:" << error.message();
        }
        if (visible != field->Visible())
        {
            field->setVisible(visible);
            changed = true;
        }
    }
    // One signal covers every field changed in this pass.
    if (changed)
        emit visibilityChanged();
    return changed;
}

bool EndCalcFieldList::RowVisible(int row) const
{
    for (int i = 0; i < Count(); ++i)
    {
        // Any visible field in the row keeps the row shown. Ungrouped fields share row -1.
        if (m_rowOf.at(static_cast<std::size_t>(i)) == row && Item(i).Visible())
            return true;
    }
    return false;
}

QString EndCalcFieldList::FieldText(int index) const
{
    // An out-of-range index reads empty, and SetFieldText writes nothing for one.
    return index >= 0 && index < Count() ? Item(index).Text() : QString();
}

void EndCalcFieldList::SetFieldText(int index, const QString &text)
{
    if (index >= 0 && index < Count())
        Item(index).setText(text);
}

void EndCalcFieldList::fieldChanged(EndCalcField *field)
{
    emit OnChange(field);
    // OnChange is relayed before visibility is recomputed, so listeners see the change before any
    // field hides or shows.
    UpdateVisiblesByVisibleLogics();
}
