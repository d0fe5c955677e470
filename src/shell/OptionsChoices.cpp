/*
 * Turns the options window's index-based choices into the values the exports and colour boxes use,
 * and lists the fixed items those boxes offer. Colours go to and from an eight-digit hexadecimal
 * caption.
 */
#include "shell/OptionsChoices.h"

#include <QRegularExpression>

#include "shell/OptionsTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
QString itemOrFirst(const QStringList &items, int index)
{
    // Clamping to 0 always yields an item with text in the lists used here, so GetCSVConfig's
    // .at(0) has a character to read.
    return items.value(index >= 0 && index < items.size() ? index : 0);
}
} // namespace

QStringList CsvDelimiterItems()
{
    return {u"Tab"_s, u","_s, u"|"_s, u";"_s};
}

QStringList CsvTextIdentItems()
{
    return {u"\""_s, u"'"_s, u"`"_s};
}

QStringList CsvLineEndItems()
{
    return {u"CRLF"_s, u"CR"_s, u"LF"_s};
}

TCSVConfig GetCSVConfig(const CsvChoices &choices)
{
    TCSVConfig config;
    // The first item is the word "Tab", so index 0 and any out-of-range index are turned into a
    // tab character here. Taking a first letter only happens for 1 to 3; index 2, for example,
    // gives '|'.
    config.Delimiter = choices.delimiter <= 0 || choices.delimiter >= CsvDelimiterItems().size()
                           ? QChar(u'\t')
                           : itemOrFirst(CsvDelimiterItems(), choices.delimiter).at(0);
    config.TextIdent = itemOrFirst(CsvTextIdentItems(), choices.textIdent).at(0);
    const QString lineEnd = itemOrFirst(CsvLineEndItems(), choices.lineEnd);
    // Anything other than "CR" or "LF", which here can only be "CRLF", writes "\r\n".
    config.LineBreak = lineEnd == u"CR"_s ? u"\r"_s : lineEnd == u"LF"_s ? u"\n"_s : u"\r\n"_s;
    config.OnlyTable = choices.onlyTable;
    config.ForceText = choices.allIsText;
    config.WithHeaderFooter = choices.headerFooter;
    return config;
}

QStringList DecimalPlacesItems()
{
    QStringList items;
    for (int places = 0; places <= 10; ++places)
        items << QString::number(places);
    return items;
}

QStringList RoundItems()
{
    return {u"0"_s, u"10"_s, u"50"_s, u"100"_s, u"200"_s, u"500"_s, u"1000"_s, u"5000"_s, u"10000"_s};
}

QStringList DefaultFileNameItems()
{
    return QStringList{QString()} + OptionsTexts::FileNamePatterns;
}

QString GetCustRootFolder(const QString &folder)
{
    // For example "/home/cust" becomes "/home/cust/", while "/home/cust/" is returned unchanged.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

TColor ColorOfCaption(const QString &caption)
{
    // Hexadecimal digits only: no sign, no "0x", no blanks, at most eight of them.
    static const QRegularExpression HEX_DIGITS(u"^[0-9A-Fa-f]{1,8}$"_s);
    // "clDefault", a sign, "0x" or nine digits all fail the pattern and give DEFAULT_COLOR_VALUE.
    // "FF" passes and gives 255.
    if (!HEX_DIGITS.match(caption).hasMatch())
        return DEFAULT_COLOR_VALUE;
    return static_cast<TColor>(caption.toUInt(nullptr, 16));
}

QString CaptionOfColor(TColor color)
{
    // The value is zero-padded to eight digits, so 255 becomes "000000FF", which ColorOfCaption
    // reads back as 255.
    return u"%1"_s.arg(static_cast<quint32>(color), 8, 16, QChar(u'0')).toUpper();
}
} // namespace Durvan
