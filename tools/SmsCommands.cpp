#include "ToolCommand.h"

#include <QFileInfo>

#include "books/RemoteSmsGateway.h"
#include "books/SmsMessage.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const char *const USAGE = "usage: durvan-tool sms count TEXT | sms request OPTIONS.ini PHONES TEXT [--password P]\n";

// "sms count TEXT": the label the send window shows under the preview of that text.
int countCommand(const QStringList &args, ToolIo &io)
{
    // The preview's line breaks are single line feeds.
    QString text = args.at(1);
    text.replace(u"\r\n"_s, u"\n"_s);
    io.out << SmsMessage::InfoLabel(text) << '\n';
    return 0;
}

// "sms request OPTIONS.ini PHONES TEXT [--password P]": the request the user's own gateway gets
// for a service message, by the SMS page of that settings file. The password never comes from
// the file: the secret store holds it, so it is given on the command line or left out.
int requestCommand(const QStringList &args, ToolIo &io)
{
    QString password;
    const bool withPassword = args.size() == 6 && args.at(4) == u"--password"_s;
    if (args.size() != 4 && !withPassword)
    {
        io.err << USAGE;
        return 2;
    }
    if (!QFileInfo::exists(args.at(1)))
    {
        io.err << "no such settings file: " << args.at(1) << '\n';
        return 1;
    }
    TRemoteSmsSettings settings = TStoredSmsGatewaySettings(args.at(1), nullptr).RemoteSmsSettings();
    settings.UseApi = false;
    if (withPassword)
        settings.Password = args.at(5);
    const Durvan::Result<TSmsUrlData> request =
        RemoteSms::GetSMSUrlData(settings, args.at(2), args.at(3), TSendSMSMode::ssmRemoteSMS, QString());
    if (!request)
    {
        io.err << request.error().message << '\n';
        return 1;
    }
    if (request.value().Method == TQVApiRquestMethod::armGet)
        io.out << "GET " << request.value().Url << '\n';
    else
        io.out << "POST " << request.value().Url << '\n' << request.value().Body << '\n';
    return 0;
}
} // namespace

int runSmsCommand(const QStringList &args, ToolIo &io)
{
    if (args.size() == 2 && args.at(0) == u"count")
        return countCommand(args, io);
    if (!args.isEmpty() && args.at(0) == u"request")
        return requestCommand(args, io);
    io.err << USAGE;
    return 2;
}
