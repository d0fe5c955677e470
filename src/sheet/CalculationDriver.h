#pragma once

#include <QString>

#include "foundation/QVLanguage.h"
#include "sheet/UnitCalculations.h"

class Invoice;
class TQVGrideModel;

// The option values a calculation reads, filled from the options (never from their controls).
struct CalculationOptions
{
    // Decimals of the money texts.
    int decimals = 2;
    // The final amount is rounded to a multiple of this; 0 or less: no rounding.
    qint64 roundUnit = 0;
    // Footer sums and the total shown as whole numbers.
    bool roundSums = false;
    // Written after the total in words.
    QString priceUnit = QStringLiteral("ریال");

    // The options as the options window keeps them: a rounding text that is no whole number gives
    // no rounding.
    static CalculationOptions fromOptions(int decimals, const QString &roundUnit, bool roundSums,
                                          const QString &priceUnit);
    bool operator==(const CalculationOptions &) const = default;
};

// Where a calculation says what went wrong: the window shows it, the command line prints it.
class ICalculationMessages
{
public:
    virtual ~ICalculationMessages() = default;
    // A calculation order that names a table the sheet lacks; the run goes on.
    virtual void ShowPlainMessage(const QString &text) = 0;
    // A failure that stopped the run.
    virtual void ShowCodeError(const QString &caption, const QString &text) = 0;
};

// One run of the whole invoice's calculation, in the order the sheet gives ("+0,e" and the
// like): the sheet's pre-calculations, each table's auto-built rows, pre-calculations, row
// formulas with their IF-calcs, row count, column sums and end sum folded into the running
// total by the entry's operator, the end-calculation fields, then the rounding of the total and
// the total in words. A failure stops the run where it is: what was written stays.
class CalculationDriver
{
public:
    CalculationDriver(Invoice &invoice, const CalculationOptions &options, ICalculationMessages *messages);

    // Runs once; every table sits inside BeginUpdate/EndUpdate for the whole run.
    void CalcAll();

private:
    // Throws DurvanException (and only that) on a failure that stops the run.
    void run();
    void CalcTable(int index);
    void CalcEndCalcs();
    void rebuildAutoTable(int index);
    void writeSums(TQVGrideModel &grid, int index);
    QString sumText(double sum) const;
    // The column's sum over rows 1 to rows; infinite when a cell holds the out-of-range text.
    double columnSum(const TQVGrideModel &grid, int col, int rows) const;
    void finishTotal();
    void showPlain(const QString &text);

    Invoice &m_invoice;
    const CalculationOptions &m_options;
    ICalculationMessages *m_messages;
    double m_total = 0;
    // A table's end sum or a field went beyond the amounts an invoice holds: the total is none.
    bool m_outOfRange = false;
    TOpratorType m_opr = TOpratorType::otPlus;
};

namespace Durvan
{
// The final amount rounded to a multiple of unit, halves of a unit downwards: 12,351 with 100
// gives 12,400, 12,350 gives 12,300, −12,351 gives −12,300. Unit 0 or less: unchanged.
double RoundToUnit(double total, qint64 unit);
// The total in words with the price unit after one blank.
QString TotalInWords(const QString &totalText, TQVLanguageType language, const QString &priceUnit);
} // namespace Durvan
