#include "ToolCommand.h"

#include "books/SmsMessage.h"

using namespace Qt::Literals::StringLiterals;

// "sms count TEXT": the label the send window shows under the preview of that text.
int runSmsCommand(const QStringList &args, ToolIo &io)
{
    if (args.size() != 2 || args.at(0) != u"count")
    {
        io.err << "usage: durvan-tool sms count TEXT\n";
        return 2;
    }
    // The preview's line breaks are single line feeds.
    QString text = args.at(1);
    text.replace(u"\r\n"_s, u"\n"_s);
    io.out << SmsMessage::InfoLabel(text) << '\n';
    return 0;
}
