#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include "shell/startup/FileTypeHandlers.h"

// What the sheet installer's tests share: the pack the program ships, read whole, and a starter
// that says the program started again without starting anything.
namespace ShellTest
{
class NoStarter final : public IProgramStarter
{
public:
    bool StartAgain(const QStringList &) override { return true; }
};

inline QByteArray shippedSheet()
{
    QFile file(QStringLiteral(DURVAN_SALES_SHEET));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace ShellTest
