/*
 * Dispatches the "tax" subcommands. Words starting with "queue" go to the queue handler, and
 * runTaxMapCommand gets the next chance, signalling with -1 that it did not claim the words. The
 * local commands then build a tax id, compute a Verhoeff check digit, validate an invoice file and
 * normalize a JSON object. Exit code 1 means unreadable input, 2 means wrong words, and 3 means an
 * invoice with errors.
 */
#include "ToolCommand.h"

#include <QFile>

#include "foundation/CurrencyFunctions.h"
#include "tax/LevycoreDto.h"
#include "tax/LevycoreNormal.h"
#include "tax/LevycoreValidation.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A value outside the three listed kinds gives empty text.
QString kindName(TLCLogTypes kind)
{
    switch (kind)
    {
    case TLCLogTypes::ltError:
        return u"error"_s;
    case TLCLogTypes::ltWarning:
        return u"warning"_s;
    case TLCLogTypes::ltInfo:
        return u"info"_s;
    }
    return QString();
}

QString amount(const std::optional<double> &value)
{
    // An absent amount prints as "-", so every header line has a value after its name.
    return value ? Durvan::FloatToGeneralText(*value) : u"-"_s;
}

int validate(const QString &path, ToolIo &io)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        io.err << "tax validate: cannot read " << path << ": " << file.errorString() << '\n';
        return 1;
    }
    TLCInvoiceDto invoice;
    if (!invoice.FromJson(QString::fromUtf8(file.readAll())))
    {
        io.err << "tax validate: " << path << " is not a tax invoice in JSON\n";
        return 1;
    }
    // The invoice is calculated before it is verified, so both the checks and the printed totals
    // use the recalculated header.
    invoice.Calculate(false);
    TLCLogs logs;
    invoice.Verify(logs, QString());
    // Prints one tab-separated line per log entry: kind, field, message and index.
    for (const TLCLog &log : logs.Items())
        io.out << kindName(log.LogType) << '\t' << log.FieldName << '\t' << log.Msg << '\t' << log.Index << '\n';
    const auto &h = invoice.header;
    io.out << "tprdis " << amount(h.tprdis) << "\ntdis " << amount(h.tdis) << "\ntadis " << amount(h.tadis) << "\ntvam "
           << amount(h.tvam) << "\ntodam " << amount(h.todam) << "\ntbill " << amount(h.tbill) << '\n';
    // Warnings and infos alone still exit with 0; only an error gives 3.
    return logs.HaveError() ? 3 : 0;
}
int normalize(const QString &path, ToolIo &io)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        io.err << "tax normalize: cannot read " << path << ": " << file.errorString() << '\n';
        return 1;
    }
    const std::optional<QJsonObject> object = TQVBaseDto::JsonObjectFromJson(QString::fromUtf8(file.readAll()));
    if (!object)
    {
        io.err << "tax normalize: " << path << " does not hold a JSON object\n";
        return 1;
    }
    io.out << NormalJson(*object, std::nullopt) << '\n';
    return 0;
}
} // namespace

int runTaxCommand(const QStringList &args, ToolIo &io)
{
    if (!args.isEmpty() && args.at(0) == u"queue"_s)
        return runTaxQueueCommand(args.mid(1), io);
    // Any code of 0 or more is the map command's own answer, including its usage error 2.
    if (const int code = runTaxMapCommand(args, io); code >= 0)
        return code;
    if (args.size() == 4 && args.at(0) == u"taxid"_s)
    {
        bool dayOk = false;
        bool serialOk = false;
        const qint64 day = args.at(2).toLongLong(&dayOk);
        const qint64 serial = args.at(3).toLongLong(&serialOk);
        // toLongLong fails on text that is not a number and on values beyond qint64. For example,
        // "12a" or "-3" exits with 2 before any id is built.
        if (!dayOk || !serialOk || day < 0 || serial < 0)
        {
            io.err << "tax taxid: DAYNUMBER and SERIAL are whole numbers\n";
            return 2;
        }
        io.out << TLCUtils::GetTaxId(args.at(1), day, serial) << '\n';
        return 0;
    }
    if (args.size() == 2 && args.at(0) == u"verhoeff"_s)
    {
        // Empty text and any character other than a digit both exit with 2 before the check digit
        // is computed.
        if (args.at(1).isEmpty() || !Durvan::IsDigitsOnly(args.at(1)))
        {
            io.err << "tax verhoeff: DIGITS are the digits 0 to 9\n";
            return 2;
        }
        io.out << TLCUtils::VerhoeffCheckDigit(args.at(1)) << '\n';
        return 0;
    }
    if (args.size() == 2 && args.at(0) == u"validate"_s)
        return validate(args.at(1), io);
    // The object is printed as NormalJson gives it, followed by a line feed.
    if (args.size() == 2 && args.at(0) == u"normalize"_s)
        return normalize(args.at(1), io);
    io.err << "usage: durvan-tool tax taxid MEMORYID DAYNUMBER SERIAL | tax verhoeff DIGITS | tax validate FILE.json"
              " | tax normalize FILE.json | tax map-guess NAME=CAPTION ... | tax calc FILE.json | tax queue ...\n";
    return 2;
}
