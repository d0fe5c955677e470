/*
 * Scans memo markup tag by tag, from each '<' to the next '>', and counts how deep elements nest,
 * with tables counted apart. A tag's name is its leading letters and digits, lowercased. Passing
 * either limit returns error code 1 at once; otherwise the result is an empty success.
 */
#include "report/ReportMarkup.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// Elements that never hold others, and those the rich-text reader closes by itself when the next
// one of their kind begins: neither makes the markup deeper.
bool addsNoDepth(const QString &name)
{
    static const QSet<QString> names{u"br"_s,  u"hr"_s,     u"img"_s,   u"meta"_s,  u"link"_s,   u"input"_s,
                                     u"col"_s, u"area"_s,   u"base"_s,  u"param"_s, u"source"_s, u"wbr"_s,
                                     u"p"_s,   u"li"_s,     u"dt"_s,    u"dd"_s,    u"tr"_s,     u"td"_s,
                                     u"th"_s,  u"option"_s, u"thead"_s, u"tbody"_s, u"tfoot"_s};
    return names.contains(name);
}
} // namespace

Result<void> checkMarkupDepth(const QString &html)
{
    int depth = 0;
    int tables = 0;
    qsizetype i = html.indexOf(u'<');
    while (i >= 0 && i + 1 < html.size())
    {
        const qsizetype close = html.indexOf(u'>', i + 1);
        // An unclosed '<' ends the scan, so text after it goes unchecked.
        if (close < 0)
            break;
        const QStringView tag = QStringView(html).mid(i + 1, close - i - 1).trimmed();
        const bool closing = tag.startsWith(u'/');
        const QStringView body = closing ? tag.mid(1).trimmed() : tag;
        qsizetype nameEnd = 0;
        while (nameEnd < body.size() && body.at(nameEnd).isLetterOrNumber())
            ++nameEnd;
        // "<!-- x -->" and "<!DOCTYPE>" give an empty name because '!' is no letter, so they are
        // skipped.
        const QString name = body.left(nameEnd).toString().toLower();
        // comments, declarations and self-closed elements open nothing
        if (!name.isEmpty() && !addsNoDepth(name) && !(!closing && tag.endsWith(u'/')))
        {
            const int step = closing ? -1 : 1;
            // Depth is clamped at zero, so stray closing tags cannot offset later openings:
            // "</b></b><b>" leaves depth 1, not -1.
            depth = qMax(0, depth + step);
            if (name == u"table"_s)
                tables = qMax(0, tables + step);
            if (depth > MAX_MARKUP_DEPTH)
                return makeError(1, u"memo markup nested more than %1 elements deep"_s.arg(MAX_MARKUP_DEPTH));
            if (tables > MAX_MARKUP_TABLE_DEPTH)
                return makeError(1, u"memo markup with tables nested more than %1 deep"_s.arg(MAX_MARKUP_TABLE_DEPTH));
        }
        i = html.indexOf(u'<', close + 1);
    }
    return {};
}
} // namespace Durvan::Report
