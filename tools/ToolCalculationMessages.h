#pragma once

#include <QTextStream>

#include "sheet/CalculationDriver.h"

// The calculation's messages in the tool: every one goes to standard error, none waits for an answer.
class ToolCalculationMessages final : public ICalculationMessages
{
public:
    explicit ToolCalculationMessages(QTextStream &err) : m_err(err) {}
    void ShowPlainMessage(const QString &text) override { m_err << text << '\n'; }
    void ShowCodeError(const QString &caption, const QString &text) override
    {
        m_err << caption << ": " << text << '\n';
    }

private:
    QTextStream &m_err;
};
