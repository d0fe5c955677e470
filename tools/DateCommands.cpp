#include <QTextStream>

#include <cstdio>

#include "ToolCommand.h"

#include "foundation/SolarCalendarPackage.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The empty text for anything that is not a date of its calendar.
QString convert(const QString &text, bool toGregorian)
{
    return toGregorian ? TPublicUtils::SolarToGregorian(text.trimmed())
                       : TPublicUtils::GregorianToSolar(text.trimmed());
}
} // namespace

int runDateCommand(const QStringList &args, ToolIo &io)
{
    const QString usage = u"usage: durvan-tool date to-gregorian [Y/M/D] | date to-solar [YYYY/MM/DD] | date today\n"_s;
    if (args.size() == 1 && args.at(0) == u"today"_s)
    {
        io.out << TPublicUtils::FillDate(TDateKind::dkSolar) << '\n';
        return 0;
    }
    if (args.isEmpty() || args.size() > 2 || (args.at(0) != u"to-gregorian"_s && args.at(0) != u"to-solar"_s))
    {
        io.err << usage;
        return 2;
    }
    const bool toGregorian = args.at(0) == u"to-gregorian"_s;
    if (args.size() == 2)
    {
        io.out << convert(args.at(1), toGregorian) << '\n';
        return 0;
    }
    // One date per line from standard input, one answer per line.
    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line))
    {
        io.out << convert(line, toGregorian) << '\n';
        io.out.flush();
    }
    return 0;
}
