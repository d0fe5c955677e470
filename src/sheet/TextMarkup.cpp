/*
 * Turns the inline markup of sheet texts into HTML memo text. AdvTextToHTML first looks for any
 * marker character and returns the text untouched when there is none. Otherwise it runs the
 * caption, bold, italic, line-break and colour passes in that order, each one through replaceAll
 * with one of the Replace* functions. Bold, italic and colour fill a MarkupTexts format through
 * FormatStrings, which reads only "%s" placeholders with an optional width. EscapeHtmlText stands
 * apart and writes the three HTML-special characters as entities.
 */
#include "sheet/TextMarkup.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

#include "foundation/CurrencyFunctions.h"
#include "sheet/MarkupTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// A width past this is no layout a sheet needs, only a way to make one value huge.
constexpr int MAX_FORMAT_WIDTH = 1000;

// Builds the result from the text between matches, with each match replaced by what the callback
// returns. When no match ends past the start, the original string is returned as it is.
QString replaceAll(const QString &text, const QRegularExpression &expression,
                   const std::function<QString(const QRegularExpressionMatch &)> &replacement)
{
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = expression.globalMatch(text);
    while (it.hasNext())
    {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += replacement(match);
        done = match.capturedEnd();
    }
    if (done == 0)
        return text;
    result += QStringView(text).mid(done);
    return result;
}

// FormatStrings clears the result first and stops at the first placeholder it rejects, so such a
// format gives only the text written before that placeholder.
QString formatOne(const QString &format, const QString &argument)
{
    QString result;
    FormatStrings(format, {argument}, result);
    return result;
}

// Each colour part keeps its low byte, as the colour value holds it.
int colourPart(const QString &digits)
{
    // A part of 300, for example, gives 300 & 0xFF = 44.
    return StrToIntLoose(digits, 0) & 0xFF;
}
} // namespace

QString ReplaceCapValue(const QRegularExpressionMatch &match, const CaptionLookup &captionValue)
{
    // With no capture group or no lookup, the caption and its "==" marks drop out of the text.
    if (match.lastCapturedIndex() < 1 || !captionValue)
        return QString();
    return captionValue(match.captured(1));
}

QString ReplaceHTMLBold(const QRegularExpressionMatch &match)
{
    return formatOne(MarkupTexts::FORMAT_BOLD, match.captured(1));
}

QString ReplaceHTMLItalic(const QRegularExpressionMatch &match)
{
    return formatOne(MarkupTexts::FORMAT_ITALIC, match.captured(1));
}

QString ReplaceHTMLFontColor(const QRegularExpressionMatch &match)
{
    // Packs red, green and blue into one 24-bit integer, so "#1:2:3#" gives 0x010203.
    const int rgb =
        (colourPart(match.captured(1)) << 16) | (colourPart(match.captured(2)) << 8) | colourPart(match.captured(3));
    // Eight upper-case hex digits padded with zeros, so 0x010203 gives "00010203". The top byte is
    // always zero.
    const QString hex = u"%1"_s.arg(rgb, 8, 16, QChar(u'0')).toUpper();
    QString result;
    FormatStrings(MarkupTexts::FORMAT_FONT_COLOR, {hex, match.captured(4)}, result);
    return result;
}

QString AdvTextToHTML(const QString &text, bool onlyPlainText, const CaptionLookup &captionValue)
{
    // Every form of the markup needs one of these characters; most values (amounts, names) have
    // none, and a report reads thousands of them.
    const bool markerless = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'=' || c == u'*' || c == u'_' || c == u':' || c == u'#';
    });
    if (markerless)
        return text;
    static const QRegularExpression caption(MarkupTexts::PATTERN_CAPTION);
    static const QRegularExpression bold(MarkupTexts::PATTERN_BOLD);
    static const QRegularExpression italic(MarkupTexts::PATTERN_ITALIC);
    static const QRegularExpression colour(MarkupTexts::PATTERN_FONT_COLOR);
    // Captions are replaced first, so any bold, italic or colour markup inside a caption's value
    // is turned into HTML by the later passes, unless only plain text is wanted.
    QString result =
        replaceAll(text, caption, [&](const QRegularExpressionMatch &m) { return ReplaceCapValue(m, captionValue); });
    if (onlyPlainText)
        return result;
    result = replaceAll(result, bold, ReplaceHTMLBold);
    result = replaceAll(result, italic, ReplaceHTMLItalic);
    // Only the "::" itself is replaced, with its neighbours looked at but not taken, so the
    // neighbour of one break can stand beside the next ("a::b::c" gives two breaks).
    static const QRegularExpression lineBreak(u"(?<=[^:]):{2}(?=[^:])"_s);
    // A "::" at the very start or end of the text, or within ":::", has no non-colon neighbour on
    // one side and stays as written.
    result.replace(lineBreak, u"\r\n"_s);
    result = replaceAll(result, colour, ReplaceHTMLFontColor);
    return result;
}

QString EscapeHtmlText(const QString &text)
{
    // Most values need no escaping and come back unchanged, without a copy.
    if (!text.contains(u'&') && !text.contains(u'<') && !text.contains(u'>'))
        return text;
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar c : text)
    {
        if (c == u'&')
            result += u"&amp;"_s;
        else if (c == u'<')
            result += u"&lt;"_s;
        else if (c == u'>')
            result += u"&gt;"_s;
        else
            result += c;
    }
    return result;
}

// Each "%s" takes the next argument, padded with spaces to the width. "%5s" with "ab" gives "
// ab", and "%-5s" gives "ab   ". Arguments left after the last placeholder are not looked at.
bool FormatStrings(const QString &pattern, const QStringList &arguments, QString &result)
{
    result.clear();
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i)
    {
        const QChar c = pattern.at(i);
        if (c != u'%')
        {
            result += c;
            continue;
        }
        // A lone "%" at the end of the pattern fails.
        if (++i >= pattern.size())
            return false;
        if (pattern.at(i) == u'%')
        {
            result += u'%';
            continue;
        }
        const bool left = pattern.at(i) == u'-';
        if (left && ++i >= pattern.size())
            return false;
        int width = 0;
        // Only ASCII digits count as width, so digits of other scripts that isDigit accepts end
        // the width here.
        while (i < pattern.size() && pattern.at(i).isDigit() && pattern.at(i) < u'\x80')
        {
            width = width * 10 + (pattern.at(i).unicode() - u'0');
            // The width is checked at each digit, so a long run of digits fails before the int can
            // overflow.
            if (width > MAX_FORMAT_WIDTH)
                return false;
            ++i;
        }
        if (i >= pattern.size() || (pattern.at(i) != u's' && pattern.at(i) != u'S') || next >= arguments.size())
            return false;
        const QString &argument = arguments.at(next++);
        // An argument at least as long as the width is written whole, never cut.
        if (argument.size() >= width)
            result += argument;
        else if (left)
            result += argument + QString(width - argument.size(), u' ');
        else
            result += QString(width - argument.size(), u' ') + argument;
    }
    return true;
}
} // namespace Durvan
