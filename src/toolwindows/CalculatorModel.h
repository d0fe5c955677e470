#pragma once

#include <optional>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

// What the calculator computes and shows, without a window: the history of entered numbers,
// the number being typed, an optional parenthesis group and the display's lines. It evaluates
// strictly from left to right; a percent mark makes a number that percent of the running result.
class CalculatorTypes
{
    Q_GADGET
public:
    enum class TCalcOprator
    {
        coNotSet,
        coPlus,
        coMinus,
        coMultiple,
        coDiv
    };
    Q_ENUM(TCalcOprator)
    enum class TCalculatorMode
    {
        cmStandAlone,
        cmReturnValue
    };
    Q_ENUM(TCalculatorMode)
};
using TCalcOprator = CalculatorTypes::TCalcOprator;
using TCalculatorMode = CalculatorTypes::TCalculatorMode;

// One history entry. Opr joins it to the next entry; a group keeps its items in SubItems.
struct TCalcItem
{
    double Num = 0;
    double CNum = 0; // the effective number as last evaluated
    TCalcOprator Opr = TCalcOprator::coNotSet;
    bool Percent = false;
    std::vector<TCalcItem> SubItems; // empty for a plain number

    static TCalcItem Create(double num, TCalcOprator opr, bool percent);
    static TCalcItem Create(double num);
    bool IsGroup() const { return !SubItems.empty(); }
};

class CalculatorModel final
{
public:
    // One line of the history display; the effective number is drawn small beside it.
    struct Line
    {
        QString text;
        bool showEffective = false;
        double effective = 0;
    };

    // What a key asks of the window besides repainting.
    enum class KeyResult
    {
        Done,
        Beep,
        Accept
    };

    // The captions of the key pad's buttons.
    static constexpr QStringView KeyClearAll = u"C";
    static constexpr QStringView KeyClearEntry = u"CE";
    static constexpr QStringView KeyBackspace = u"←";
    static constexpr QStringView KeyPercent = u"%";
    static constexpr QStringView KeyGroup = u"(  )";
    static constexpr QStringView KeyEquals = u"=";
    static constexpr QStringView KeyThousand = u"000";
    static constexpr QStringView KeyPoint = u".";

    CalculatorModel();

    TCalculatorMode mode() const { return FCalculatorMode; }
    void setMode(TCalculatorMode mode) { FCalculatorMode = mode; }

    // A control's text as the starting input (its number characters only); an empty text
    // empties the input and keeps the history.
    void TakeText(const QString &text);
    // A button by its caption: digits, "000" and "." type, everything else is a command.
    KeyResult PressButtonByCaption(const QString &caption);
    void EnterDigit(const QString &text);
    KeyResult ExecuteCommand(const QString &caption);
    void ClearItems();
    void RefreshDisplay();

    const QList<Line> &lines() const { return m_lines; }
    // The selected display line; the input line (the last) unless the user picked another.
    int selectedLine() const { return m_selectedLine; }
    void setSelectedLine(int line);
    // The result label: the running result with separators, or the error text.
    const QString &resultText() const { return m_resultText; }
    bool resultIsNumber() const { return m_resultIsNumber; }

    const QString &CurInput() const { return m_curInput; }
    bool CurPercent() const { return m_curPercent; }
    bool groupOpen() const { return CurSubCalc.has_value(); }
    const std::vector<TCalcItem> &CalcList() const { return m_calcList; }

    static QString OperatorChar(TCalcOprator opr);
    // ",0.########": separators, up to eight decimals, no trailing zeros.
    static QString FormatNumber(double value);
    // The new running result; number becomes the effective number.
    static double ApplyOperator(TCalcOprator opr, bool percent, double result, double &number);
    static double EvaluateItems(std::vector<TCalcItem> &items);
    static QString ItemsText(const std::vector<TCalcItem> &items);

private:
    static std::optional<TCalcOprator> operatorOf(const QString &caption);
    void applyOperatorKey(TCalcOprator opr);
    void toggleGroup();
    bool percentAllowed() const;
    void ShowResult();
    QString inputText();

    std::vector<TCalcItem> m_calcList;
    QString m_curInput;
    bool m_curPercent = false;
    std::optional<std::vector<TCalcItem>> CurSubCalc;
    double CurNum = 0;
    TCalculatorMode FCalculatorMode = TCalculatorMode::cmStandAlone;
    QList<Line> m_lines;
    int m_selectedLine = 0;
    QString m_resultText;
    bool m_resultIsNumber = true;
};
