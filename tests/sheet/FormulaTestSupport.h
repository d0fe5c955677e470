#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::Literals::StringLiterals;

#include "sheet/FormulaContext.h"
#include "sheet/FormulaFunctions.h"
#include "sheet/FormulaHost.h"
#include "sheet/UnitCalculations.h"
#include "sheet/ValueResolver.h"

// A small fixed-seed generator (xorshift) for tests that sweep many values.
struct TestRandom
{
    std::uint64_t state;
    std::uint64_t operator()()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// Every formula test has a context of its own: an empty value buffer, a resolver over a table
// of names and, when the test gives one, a sheet.
class FormulaTest : public ::testing::Test
{
protected:
    void SetUp() override { Durvan::setFormulaDebugMode(false); }

    void TearDown() override
    {
        Durvan::setFormulaDebugMode(false);
        Durvan::setFormulaErrorReporter(nullptr);
    }

    FormulaContext context() { return FormulaContext{*names, values, host}; }

    // One call of the function library, as a formula without columns makes it.
    QString call(const QString &token, const QString &dest = QString(), int table = 0)
    {
        return Durvan::EvaluateFormulaFunction(context(), token, {}, dest, table).toText();
    }

    struct TokenCase
    {
        QString token;
        QString expected;
    };

    template <std::size_t N>
    void expectCalls(const TokenCase (&cases)[N])
    {
        for (const TokenCase &c : cases)
            EXPECT_EQ(call(c.token), c.expected) << qPrintable(c.token);
    }

    // A row of cells from column 1 on (column 0 empty), calculated with the formulas; gives the
    // grid's row 1 as it stands afterwards.
    QStringList calculateRow(const QString &formulas, const QStringList &cells, int extraColumns = 0)
    {
        MemoryFormulaGrid grid(static_cast<int>(cells.size()) + 1 + extraColumns, 2);
        for (int col = 0; col < cells.size(); ++col)
            grid.SetCell(col + 1, 1, cells.at(col));
        TRowCalculations calculations;
        calculations.SetFormuls(formulas);
        const Durvan::Result<void> result = calculations.CalculateRow(context(), grid, 1, 0);
        EXPECT_TRUE(result.ok()) << qPrintable(formulas);
        QStringList row;
        for (int col = 1; col < grid.ColCount(); ++col)
            row.append(grid.Cell(col, 1));
        return row;
    }

    // The value of one expression, evaluated as the formula "-1:" + expression into memory slot 1.
    QString evaluate(const QString &expression)
    {
        TRowCalculations calculations;
        calculations.SetFormuls(u"_MEM1:"_s + expression);
        const Durvan::Result<void> result = calculations.CalculateBuffer(context(), 0);
        EXPECT_TRUE(result.ok()) << qPrintable(expression);
        return values.Get(-1);
    }

    // One operator between two cells: "3:1" + opr + "2" over the cells left and right.
    struct OperatorCase
    {
        QString left;
        QString opr;
        QString right;
        QString expected;
    };

    template <std::size_t N>
    void expectOperatorCases(const OperatorCase (&cases)[N])
    {
        for (const OperatorCase &c : cases)
        {
            const QStringList row = calculateRow(u"3:1"_s + c.opr + u"2"_s, {c.left, c.right, QString()});
            EXPECT_EQ(row.at(2), c.expected) << qPrintable(c.left + c.opr + c.right);
        }
    }

    Durvan::TCalcValues values;
    MemoryValueResolver resolver{values};
    // The resolver the context reads names through; a test may put its own in.
    ValueResolver *names = &resolver;
    FormulaSheetHost *host = nullptr;
};
