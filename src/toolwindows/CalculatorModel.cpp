/*
 * Runs the calculator: keys arrive as captions through PressButtonByCaption, which either types
 * into m_curInput or runs a command that moves the input into the history (m_calcList) or into an
 * open parenthesis group (CurSubCalc). Every key path except Accept ends in RefreshDisplay. That
 * call re-evaluates the whole history left to right, updates each item's effective number and the
 * result text, and rebuilds the display lines. Each item's operator joins it to the next item, so
 * the first item is taken as is and the last item's operator waits for the number being typed.
 */
#include "toolwindows/CalculatorModel.h"

#include <cmath>

#include "foundation/CurrencyFunctions.h"
#include "toolwindows/ToolWindowTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// FormatNumber shows up to eight decimals; LINE_GAP separates a line's operator from its number.
constexpr unsigned char SHOWN_DECIMALS = 8;
const QString LINE_GAP = u"  "_s;
} // namespace

TCalcItem TCalcItem::Create(double num, TCalcOprator opr, bool percent)
{
    TCalcItem item;
    item.Num = num;
    item.Opr = opr;
    item.Percent = percent;
    return item;
}

TCalcItem TCalcItem::Create(double num)
{
    return Create(num, TCalcOprator::coNotSet, false);
}

CalculatorModel::CalculatorModel()
{
    RefreshDisplay();
}

QString CalculatorModel::OperatorChar(TCalcOprator opr)
{
    switch (opr)
    {
    case TCalcOprator::coPlus:
        return u"+"_s;
    case TCalcOprator::coMinus:
        return u"-"_s;
    case TCalcOprator::coMultiple:
        return u"×"_s;
    case TCalcOprator::coDiv:
        return u"÷"_s;
    case TCalcOprator::coNotSet:
        break;
    }
    return u" "_s;
}

std::optional<TCalcOprator> CalculatorModel::operatorOf(const QString &caption)
{
    for (TCalcOprator opr :
         {TCalcOprator::coPlus, TCalcOprator::coMinus, TCalcOprator::coMultiple, TCalcOprator::coDiv})
    {
        if (caption == OperatorChar(opr))
            return opr;
    }
    return std::nullopt;
}

QString CalculatorModel::FormatNumber(double value)
{
    // Nothing shows a minus zero: a product of zero and a negative number is zero.
    return Durvan::FormatNumberMask(SHOWN_DECIMALS, value == 0 ? 0.0 : value);
}

double CalculatorModel::ApplyOperator(TCalcOprator opr, bool percent, double result, double &number)
{
    // A percent number is rescaled by the running result before the operator applies: with result
    // 200 and 10%, the number becomes 20, so plus gives 220 and times gives 4000.
    if (percent)
        number = result * number / 100;
    switch (opr)
    {
    // With no operator pending, as for the first item, the number itself becomes the result.
    case TCalcOprator::coNotSet:
        return number;
    case TCalcOprator::coPlus:
        return result + number;
    case TCalcOprator::coMinus:
        return result - number;
    case TCalcOprator::coMultiple:
        return result * number;
    case TCalcOprator::coDiv:
        // Dividing by zero yields 0, not an infinity.
        return number == 0 ? 0 : result / number;
    }
    return result;
}

double CalculatorModel::EvaluateItems(std::vector<TCalcItem> &items)
{
    double result = 0;
    // The pending operator starts unset, so the first item replaces the zero result. For example,
    // [100 +, 10%] gives 100, then 10% of 100 is 10, so the result is 110 and the second item's
    // CNum is 10.
    TCalcOprator pending = TCalcOprator::coNotSet;
    for (TCalcItem &item : items)
    {
        if (item.IsGroup())
            item.Num = EvaluateItems(item.SubItems);
        double number = item.Num;
        result = ApplyOperator(pending, item.Percent, result, number);
        item.CNum = number;
        pending = item.Opr;
    }
    return result;
}

QString CalculatorModel::ItemsText(const std::vector<TCalcItem> &items)
{
    QString text;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (i > 0)
            text += u' ' + OperatorChar(items[i - 1].Opr) + u' ';
        text += FormatNumber(items[i].Num);
        if (items[i].Percent)
            text += u'%';
    }
    return text;
}

void CalculatorModel::TakeText(const QString &text)
{
    m_curInput = Durvan::CleanNumberText(text, true, false);
    RefreshDisplay();
}

CalculatorModel::KeyResult CalculatorModel::PressButtonByCaption(const QString &caption)
{
    // Only a single digit, "000" or "." counts as typing; "CE", "(  )", "%" and the operator signs
    // go to ExecuteCommand.
    const bool typed = caption == KeyThousand || caption == KeyPoint
                       || (caption.size() == 1 && caption.at(0) >= u'0' && caption.at(0) <= u'9');
    if (!typed)
        return ExecuteCommand(caption);
    EnterDigit(caption);
    return KeyResult::Done;
}

void CalculatorModel::EnterDigit(const QString &text)
{
    if (text == KeyPoint)
    {
        // A second point is ignored, and a point on empty input becomes "0."; "000" on empty input
        // is appended as typed and later collapsed to "0" by inputText.
        if (m_curInput.contains(u'.'))
            return;
        if (m_curInput.isEmpty())
            m_curInput = u"0"_s;
    }
    m_curInput += text;
    RefreshDisplay();
}

CalculatorModel::KeyResult CalculatorModel::ExecuteCommand(const QString &caption)
{
    KeyResult result = KeyResult::Done;
    if (caption == KeyClearAll)
    {
        ClearItems();
        m_curInput.clear();
        m_curPercent = false;
        CurSubCalc.reset();
    }
    else if (caption == KeyClearEntry)
    {
        // CE drops the typed number, its percent mark and any open group with its items, but keeps
        // the history.
        m_curInput.clear();
        m_curPercent = false;
        CurSubCalc.reset();
    }
    else if (caption == KeyBackspace)
    {
        // Backspace removes only the last character; the percent mark stays.
        m_curInput.chop(1);
    }
    else if (caption == KeyPercent)
    {
        if (percentAllowed())
            m_curPercent = !m_curPercent;
        else
            result = KeyResult::Beep;
    }
    else if (const std::optional<TCalcOprator> opr = operatorOf(caption))
    {
        applyOperatorKey(*opr);
    }
    else if (caption == KeyGroup)
    {
        toggleGroup();
    }
    else if (caption == KeyEquals)
    {
        // In return-value mode "=" only reports Accept, returning before RefreshDisplay and
        // leaving the state untouched.
        if (FCalculatorMode == TCalculatorMode::cmReturnValue)
            return KeyResult::Accept;
        // The result becomes the first number of a new calculation.
        m_curInput = Durvan::CleanNumberText(m_resultText, true, false);
        // Clearing the history after copying the result leaves that result as the whole
        // calculation.
        ClearItems();
        m_curPercent = false;
        CurSubCalc.reset();
    }
    // A caption that matches no command still reaches this point, repaints and reports Done.
    RefreshDisplay();
    return result;
}

bool CalculatorModel::percentAllowed() const
{
    // Outside a group, a percent needs both a history to take it of and a typed number; inside a
    // group, it needs at least one item already in the group.
    if (!CurSubCalc)
        return !m_calcList.empty() && !m_curInput.isEmpty();
    return !CurSubCalc->empty();
}

void CalculatorModel::applyOperatorKey(TCalcOprator opr)
{
    if (!m_curInput.isEmpty())
    {
        // The typed text is parsed loosely with 0 as the fallback and, with its operator and
        // percent mark, goes into the open group if there is one, otherwise into the history.
        const TCalcItem item = TCalcItem::Create(Durvan::StrToFloatLoose(m_curInput, 0), opr, m_curPercent);
        if (CurSubCalc)
            CurSubCalc->push_back(item);
        else
            m_calcList.push_back(item);
        m_curInput.clear();
        m_curPercent = false;
        return;
    }
    // Without a number typed, the key replaces the operator already there.
    if (CurSubCalc && !CurSubCalc->empty())
    {
        CurSubCalc->back().Opr = opr;
        return;
    }
    // The line picked in the list shows, at its start, the operator of the item above it.
    const int above = m_selectedLine - 1;
    if (above >= 0 && above < static_cast<int>(m_calcList.size()))
        m_calcList[static_cast<std::size_t>(above)].Opr = opr;
}

void CalculatorModel::toggleGroup()
{
    if (!CurSubCalc)
    {
        // The first press opens an empty group, and the numbers entered next go into it.
        CurSubCalc.emplace();
        return;
    }
    // Only an input with nothing typed drops the group; a typed zero closes it like any number.
    if (m_curInput.isEmpty())
    {
        CurSubCalc.reset();
        return;
    }
    const double number = Durvan::StrToFloatLoose(m_curInput, 0);
    TCalcItem closed;
    // A group closed with only the typed number becomes a plain item, and its percent mark is
    // dropped.
    if (CurSubCalc->empty())
    {
        closed = TCalcItem::Create(number);
    }
    else
    {
        CurSubCalc->push_back(TCalcItem::Create(number, TCalcOprator::coNotSet, m_curPercent));
        for (const TCalcItem &item : *CurSubCalc)
            closed.SubItems.push_back(TCalcItem::Create(item.Num, item.Opr, item.Percent));
        closed.Num = EvaluateItems(closed.SubItems);
    }
    // The next number is added unless the user picks another operator.
    closed.Opr = TCalcOprator::coPlus;
    closed.Percent = false;
    m_calcList.push_back(std::move(closed));
    CurSubCalc.reset();
    m_curInput.clear();
    m_curPercent = false;
}

void CalculatorModel::ClearItems()
{
    m_calcList.clear();
}

void CalculatorModel::setSelectedLine(int line)
{
    // Lines out of range are ignored. A pick lasts only until the next RefreshDisplay, which
    // selects the input line again.
    if (line >= 0 && line < m_lines.size())
        m_selectedLine = line;
}

QString CalculatorModel::inputText()
{
    // Input containing a point is shown exactly as typed, such as "1.50" or "3.", without
    // separators.
    if (m_curInput.contains(u'.'))
        return m_curInput;
    const double value = Durvan::StrToFloatLoose(m_curInput, 0);
    if (value != 0)
        return FormatNumber(value);
    // Typed zeros collapse to one; an input with nothing typed stays empty and shows "0".
    if (!m_curInput.isEmpty())
        m_curInput = u"0"_s;
    return u"0"_s;
}

void CalculatorModel::RefreshDisplay()
{
    // inputText runs first because it may collapse the input to "0". ShowResult runs before the
    // lines are built because it refreshes each item's CNum and CurNum, which the lines show as
    // effective numbers.
    const QString input = inputText();
    ShowResult();

    m_lines.clear();
    // The first line has no operator; each later line starts with the operator of the item above
    // it, which is why applyOperatorKey edits the item above the selected line.
    QString prefix = u" "_s;
    for (const TCalcItem &item : m_calcList)
    {
        Line line;
        if (item.IsGroup())
            line.text = prefix + LINE_GAP + u'(' + ItemsText(item.SubItems) + u')';
        else
            line.text = prefix + LINE_GAP + FormatNumber(item.Num) + (item.Percent ? u"%"_s : QString());
        line.showEffective = item.Percent || item.IsGroup();
        line.effective = item.CNum;
        m_lines.append(line);
        prefix = OperatorChar(item.Opr);
    }

    Line last;
    QString text = input + (m_curPercent ? u"%"_s : QString());
    if (CurSubCalc)
    {
        QString group = u'(' + ItemsText(*CurSubCalc);
        // The last group item's operator is shown only when it is set, so the line reads like "(2
        // + " while waiting for the typed number.
        if (!CurSubCalc->empty() && CurSubCalc->back().Opr != TCalcOprator::coNotSet)
            group += u' ' + OperatorChar(CurSubCalc->back().Opr) + u' ';
        text = group + text;
    }
    last.text = prefix + LINE_GAP + text;
    last.showEffective = m_curPercent || (CurSubCalc && !CurSubCalc->empty());
    last.effective = CurNum;
    m_lines.append(last);
    m_selectedLine = static_cast<int>(m_lines.size()) - 1;
}

void CalculatorModel::ShowResult()
{
    double result = EvaluateItems(m_calcList);
    // The operator waiting for the typed number belongs to the last history item; with no history
    // it is unset, so the typed number alone is the result.
    const TCalcOprator pending = m_calcList.empty() ? TCalcOprator::coNotSet : m_calcList.back().Opr;
    if (CurSubCalc && !CurSubCalc->empty())
    {
        // In a group with items, CurNum is the group's value so far, extended by the typed number
        // through the group's last operator; the group's value then joins the history without a
        // percent mark.
        CurNum = EvaluateItems(*CurSubCalc);
        if (!m_curInput.isEmpty())
        {
            double number = Durvan::StrToFloatLoose(m_curInput, 0);
            CurNum = ApplyOperator(CurSubCalc->back().Opr, m_curPercent, CurNum, number);
        }
        double group = CurNum;
        result = ApplyOperator(pending, false, result, group);
    }
    else
    {
        // This branch also covers a group opened with no items yet. The typed number joins the
        // history directly, and CurNum becomes its effective value: history [200 +] with "10%"
        // gives CurNum 20 and a result of 220.
        CurNum = Durvan::StrToFloatLoose(m_curInput, 0);
        if (!m_curInput.isEmpty())
        {
            double number = CurNum;
            result = ApplyOperator(pending, m_curPercent, result, number);
            CurNum = number;
        }
    }
    // A result that is not finite, such as an overflowing product, shows the error text instead of
    // a number.
    m_resultIsNumber = std::isfinite(result);
    m_resultText = m_resultIsNumber ? FormatNumber(result) : Durvan::ToolWindowTexts::CalculatorError();
}
