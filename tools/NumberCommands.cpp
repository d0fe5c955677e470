/*
 * Runs "number format TEXT [--decimals N]", which shows TEXT through AutoFormatNumberText with
 * DEFAULT_MONEY_DECIMALS or the given count. It also runs "number parse TEXT", which reads TEXT
 * loosely and prints it back in general form. Anything else prints usage with exit code 2.
 */
#include "ToolCommand.h"

#include "foundation/CurrencyFunctions.h"

using namespace Qt::Literals::StringLiterals;

int runNumberCommand(const QStringList &args, ToolIo &io)
{
    if (args.size() >= 2 && args.at(0) == u"format"_s)
    {
        QStringList rest = args.mid(1);
        int shownDecimals = Durvan::DEFAULT_MONEY_DECIMALS;
        // "--decimals" may stand before or after TEXT, and it and its value are removed before the
        // count check. "format --decimals 3 1234" leaves "1234". A missing value reads as empty
        // text, which fails toInt and exits with 2.
        const qsizetype decimalsAt = rest.indexOf(u"--decimals"_s);
        if (decimalsAt >= 0)
        {
            bool ok = false;
            const int decimals = rest.value(decimalsAt + 1).toInt(&ok);
            if (!ok || decimals < 0 || decimals > 18)
            {
                io.err << "number format: --decimals takes a whole number from 0 to 18\n";
                return 2;
            }
            shownDecimals = decimals;
            rest.remove(decimalsAt, 2);
        }
        if (rest.size() != 1)
        {
            io.err << "usage: durvan-tool number format TEXT [--decimals N]\n";
            return 2;
        }
        io.out << Durvan::AutoFormatNumberText(rest.constFirst(), shownDecimals) << '\n';
        return 0;
    }
    // "parse" needs exactly one TEXT; extra arguments fall through to the usage message.
    if (args.size() == 2 && args.at(0) == u"parse"_s)
    {
        io.out << Durvan::FloatToGeneralText(Durvan::StrToFloatLoose(args.at(1), 0)) << '\n';
        return 0;
    }
    io.err << "usage: durvan-tool number format TEXT [--decimals N] | number parse TEXT\n";
    return 2;
}
